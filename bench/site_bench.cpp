// A site of 500 trees (crowns 1 to 15 m across the radii, zones up to 15 m)
// and 50 works (20 areas of 4 to 400 vertices, 10 trench strips, 10 cut
// lines, 10 barriers) on 400 x 300 m:
//  - every tree afresh (opening a site);
//  - one works item moved, with the trees it reaches recomputed (the goal:
//    20 ms or less);
//  - a pointer move while a trench is drawn: the live figures of the trees
//    it reaches (the goal: 2 ms or less).

#include "site/SiteLosses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

Site makeSite()
{
    std::mt19937 random(35);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    Site site;
    for (int t = 0; t < 500; ++t) {
        SiteTree tree;
        TreeDrawing& d = tree.data;
        const double crown = uniform(1, 12);
        d.radiusX1 = crown * uniform(0.8, 1.0);
        d.radiusY1 = crown * uniform(0.8, 1.0);
        d.radiusX2 = crown * uniform(0.8, 1.0);
        d.radiusY2 = crown * uniform(0.8, 1.0);
        d.rootOffset = std::min(uniform(0.5, 3.0), 15.0 - crown);
        d.radiusTrunk = uniform(0.1, 0.6);
        d.pixelSize = 2.0;
        d.margin = 1.25;
        d.initialPoints = 72;
        if (t % 5 == 0) {
            d.zoneRule = RootZoneRule::Bs5837;   // 12 times the stem diameter, up to 15 m
            d.radiusTrunk = uniform(0.1, 0.62);
        }
        d.number = QString::number(t + 1);
        tree.position = PointF{uniform(0, 400), uniform(0, 300)};
        site.trees.push_back(tree);
    }
    for (int w = 0; w < 50; ++w) {
        SiteWorks item;
        const PointF centre{uniform(20, 380), uniform(20, 280)};
        if (w < 20) {
            item.kind = w % 4 == 0 ? WorksKind::HardSurfacing : WorksKind::Building;
            const int n = 4 + w * 396 / 19;
            const double size = uniform(5, 30);
            for (int k = 0; k < n; ++k) {
                const double angle = 2.0 * M_PI * (k + uniform(0.1, 0.9)) / n;
                const double radius = size * uniform(0.7, 1.0);
                item.points.push_back(PointF{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
            }
        } else {
            item.kind = w < 30 ? WorksKind::Trench : (w < 40 ? WorksKind::CutLine : WorksKind::Barrier);
            item.form = w < 30 ? WorksForm::Strip : WorksForm::Line;
            item.width = 0.8;
            for (int k = 0; k < 4; ++k)
                item.points.push_back(PointF{centre.x - 40 + 25 * k, centre.y + uniform(-8, 8)});
        }
        site.works.push_back(item);
    }
    return site;
}

void BM_ComputeAll(benchmark::State& state)
{
    const Site site = makeSite();
    SiteLosses losses;
    for (auto _ : state)
        losses.computeAll(site);
}
BENCHMARK(BM_ComputeAll)->Unit(benchmark::kMillisecond);

// Each works item in turn moved by 0.5 m and back.
void BM_RecomputeAfterOneWorksChange(benchmark::State& state)
{
    Site site = makeSite();
    SiteLosses losses;
    losses.computeAll(site);
    std::size_t item = 0;
    double step = 0.5;
    std::size_t trees = 0;
    std::size_t changes = 0;
    for (auto _ : state) {
        SiteWorks& w = site.works[item];
        const BoundingBox before = worksBox(w);
        for (PointF& p : w.points)
            p.x += step;
        trees += losses.worksChanged(site, before, worksBox(w)).size();
        ++changes;
        item = (item + 1) % site.works.size();
        if (item == 0)
            step = -step;
    }
    state.counters["trees per change"] = static_cast<double>(trees) / static_cast<double>(changes);
}
BENCHMARK(BM_RecomputeAfterOneWorksChange)->Unit(benchmark::kMillisecond);

// The last point of a trench being drawn follows the pointer across a
// tree's zone and beyond.
void BM_PointerMoveLiveFigures(benchmark::State& state)
{
    const Site site = makeSite();
    SiteLosses losses;
    losses.computeAll(site);
    // From 25 m west of the first tree to 15 m east of it, the end moving.
    const PointF at = site.trees[0].position;
    SiteWorks drawn{QStringLiteral("Graben"), WorksKind::Trench, WorksForm::Strip, {{at.x - 25, at.y}, at}, 0.8};
    int move = 0;
    std::size_t trees = 0;
    for (auto _ : state) {
        drawn.points.back() = PointF{at.x + 5.0 + (move % 50) * 0.2, at.y - 2.0 + (move % 37) * 0.1};
        ++move;
        trees += losses.liveFigures(site, drawn).size();
    }
    state.counters["trees per move"] = static_cast<double>(trees) / static_cast<double>(move);
}
BENCHMARK(BM_PointerMoveLiveFigures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

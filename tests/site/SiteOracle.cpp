// Writes random sites with the losses the site computes, one JSON object
// per line, for overlay_oracle.py to recompute with shapely: each tree's
// rule zone and trunk in the site frame, the works (polygons, strips and
// straight cut lines) and the loss.

#include "site/SiteLosses.h"

#include "geometry/TreeOutlines.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string pointsJson(const PolygonF& points)
{
    std::string out = "[";
    char buffer[64];
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s[%.17g,%.17g]", i ? "," : "", points[i].x, points[i].y);
        out += buffer;
    }
    return out + "]";
}

}  // namespace

int main(int argc, char** argv)
{
    const int sites = argc > 1 ? std::stoi(argv[1]) : 40;
    std::mt19937 random(20270104);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int s = 0; s < sites; ++s) {
        Site site;
        const int trees = 1 + static_cast<int>(uniform(0, 8));
        for (int t = 0; t < trees; ++t) {
            SiteTree tree;
            tree.data.radiusX1 = uniform(1, 8);
            tree.data.radiusY1 = uniform(1, 8);
            tree.data.radiusX2 = uniform(1, 8);
            tree.data.radiusY2 = uniform(1, 8);
            tree.data.rootOffset = uniform(0.5, 3);
            tree.data.radiusTrunk = 0.3;
            tree.data.pixelSize = 2.0;
            tree.data.margin = 1.25;
            tree.data.initialPoints = 36 + 12 * static_cast<int>(uniform(0, 10));
            tree.position = PointF{uniform(-30, 30), uniform(-30, 30)};
            site.trees.push_back(tree);
        }
        const int works = 1 + static_cast<int>(uniform(0, 6));
        for (int w = 0; w < works; ++w) {
            SiteWorks item;
            const PointF centre{uniform(-35, 35), uniform(-35, 35)};
            if (uniform(0, 1) < 0.3) {
                item.kind = WorksKind::Trench;
                item.form = WorksForm::Strip;
                item.width = uniform(0.5, 3);
                const int n = 2 + static_cast<int>(uniform(0, 3));
                for (int k = 0; k < n; ++k)
                    item.points.push_back(PointF{centre.x + uniform(-20, 20), centre.y + uniform(-20, 20)});
            } else {
                // A star-shaped polygon: simple by its sorted angles.
                item.kind = uniform(0, 1) < 0.5 ? WorksKind::Building : WorksKind::HardSurfacing;
                const int n = 4 + static_cast<int>(uniform(0, 60));
                for (int k = 0; k < n; ++k) {
                    const double angle = 2.0 * M_PI * (k + uniform(0.05, 0.95)) / n;
                    const double radius = uniform(2, 14);
                    item.points.push_back(
                        PointF{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
                }
            }
            site.works.push_back(item);
        }
        // Half the sites get a straight cut line 200 m long: it crosses the
        // zones it meets from outside to outside.
        if (uniform(0, 1) < 0.5) {
            const double angle = uniform(0, M_PI);
            const PointF through{uniform(-30, 30), uniform(-30, 30)};
            SiteWorks line;
            line.kind = WorksKind::CutLine;
            line.form = WorksForm::Line;
            line.points = {PointF{through.x - 100 * std::cos(angle), through.y - 100 * std::sin(angle)},
                           PointF{through.x + 100 * std::cos(angle), through.y + 100 * std::sin(angle)}};
            site.works.push_back(line);
        }
        SiteLosses losses;
        losses.computeAll(site);
        std::string line = "{\"works\":[";
        for (std::size_t w = 0; w < site.works.size(); ++w) {
            const SiteWorks& item = site.works[w];
            char width[32];
            std::snprintf(width, sizeof width, "%.17g", item.width);
            const char* form = item.form == WorksForm::Strip ? "strip" : (item.form == WorksForm::Line ? "line" : "polygon");
            line += std::string(w ? "," : "") + "{\"form\":\"" + form + "\""
                    + ",\"width\":" + width + ",\"points\":" + pointsJson(item.points) + "}";
        }
        line += "],\"trees\":[";
        for (std::size_t t = 0; t < site.trees.size(); ++t) {
            TreeDrawing d = site.trees[t].data;
            buildTreeOutlines(d);
            char loss[160];
            std::snprintf(loss, sizeof loss, "%.17g,\"trunk\":[%.17g,%.17g]", losses.tree(t).figures.rootLoss,
                          site.trees[t].position.x, site.trees[t].position.y);
            line += std::string(t ? "," : "") + "{\"zone\":"
                    + pointsJson(shifted(d.rootPolygon, site.trees[t].position.x, site.trees[t].position.y))
                    + ",\"loss\":" + loss + "}";
        }
        std::printf("%s]}\n", line.c_str());
    }
    return 0;
}

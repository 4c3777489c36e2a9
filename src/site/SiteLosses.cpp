#include "SiteLosses.h"

#include "Geos.h"

#include "lng/Messages.h"

#include "geometry/DamageList.h"
#include "geometry/LineCuts.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <algorithm>
#include <cmath>

namespace {

bool boxesMeet(const BoundingBox& a, const BoundingBox& b)
{
    return a.usable && b.usable && a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

BoundingBox joined(BoundingBox a, const BoundingBox& b)
{
    if (!a.usable)
        return b;
    if (!b.usable)
        return a;
    a.widen(PointF{b.minX, b.minY});
    a.widen(PointF{b.maxX, b.maxY});
    return a;
}

BoundingBox moved(BoundingBox box, PointF by)
{
    box.minX += by.x;
    box.maxX += by.x;
    box.minY += by.y;
    box.maxY += by.y;
    return box;
}

// The base of a tree: its data with the outlines of its rule.
TreeDrawing baseOf(const SiteTree& tree)
{
    TreeDrawing d = tree.data;
    d.rootCut = false;
    d.rootBarriers.clear();
    d.areaShortfall = 0.0;
    deleteAllDamageAreas(d);
    d.damageKinds.clear();
    buildTreeOutlines(d);
    return d;
}

void appendArea(TreeDrawing& d, const PolygonF& area, DamageKind kind)
{
    appendDamageSlot(d);
    d.damageAreas.back() = area;
    d.damageBoxes.back() = boundingBox(area);
    d.damageKinds.resize(d.damageAreas.size(), DamageKind::Unspecified);
    d.damageKinds.back() = kind;
}

// The stretch of a site's cut line that crosses this zone, for the
// drawing's cut, which finds the entry on the line's first segment and the
// exit on its last (a line of two points split at its middle): from the
// vertex before the first crossing to the vertex after the last. A stretch
// of one segment whose middle lies outside the zone gets a point between
// its first two crossings. Empty when the line does not cross the zone.
PolygonF stretchAcross(const PolygonF& line, const PolygonF& zone)
{
    auto crossings = [&](std::size_t i) {
        std::vector<double> along;
        const Segment s{line[i], line[i + 1]};
        const double dx = s.p2.x - s.p1.x;
        const double dy = s.p2.y - s.p1.y;
        const double length = dx * dx + dy * dy;
        for (std::size_t k = 0; k < zone.size(); ++k) {
            PointF x;
            if (segmentIntersection(s, Segment{zone[k], zone[(k + 1) % zone.size()]}, x))
                along.push_back(length > 0.0 ? ((x.x - s.p1.x) * dx + (x.y - s.p1.y) * dy) / length : 0.0);
        }
        std::sort(along.begin(), along.end());
        return along;
    };
    std::size_t first = line.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (!crossings(i).empty()) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first == line.size())
        return {};
    PolygonF stretch(line.begin() + static_cast<std::ptrdiff_t>(first),
                     line.begin() + static_cast<std::ptrdiff_t>(last) + 2);
    if (stretch.size() == 2) {
        const PointF a = stretch[0];
        const PointF b = stretch[1];
        if (!insidePolygon(PointF{(a.x + b.x) / 2, (a.y + b.y) / 2}, zone)) {
            const std::vector<double> along = crossings(first);
            if (along.size() >= 2) {
                const double t = (along[0] + along[1]) / 2.0;
                stretch.insert(stretch.begin() + 1, PointF{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            }
        }
    }
    return stretch;
}

}  // namespace

TreeDrawing treeAsDrawing(const GeosContext& geos, const SiteTree& tree, const TreeDrawing& base,
                          const std::vector<const SiteWorks*>& works, TreeLosses* losses, const ZoneTierLimits& tiers)
{
    TreeDrawing d = base;
    const double dx = -tree.position.x;
    const double dy = -tree.position.y;
    TreeLosses result;
    result.zoneBox = moved(boundingBox(d.rootPolygon), tree.position);

    // 1. The barriers, in the order of the site's works.
    for (const SiteWorks* w : works) {
        if (w->kind != WorksKind::Barrier)
            continue;
        TreeDrawing trimmed = d;
        const LineCutResult cut = trimRootZoneAlong(trimmed, shifted(w->points, dx, dy), w->keepArea, {});
        if (!cut.cutFailed && trimmed.rootPolygon.size() >= 3)
            d = std::move(trimmed);
    }
    result.zoneBox = joined(result.zoneBox, moved(boundingBox(d.rootPolygon), tree.position));

    // 2. The cut lines, the damage tool's cut.
    for (std::size_t k = 0; k < works.size(); ++k) {
        const SiteWorks* w = works[k];
        if (w->kind != WorksKind::CutLine || w->points.size() < 2)
            continue;
        const PolygonF line = shifted(w->points, dx, dy);
        if (!boxesMeet(boundingBox(line), boundingBox(d.rootPolygon)))
            continue;
        if (insidePolygon(line.front(), d.rootPolygon) || insidePolygon(line.back(), d.rootPolygon)) {
            result.cutLinesEndingInside.push_back(k);
            continue;
        }
        const PolygonF stretch = stretchAcross(line, d.rootPolygon);
        if (stretch.empty())
            continue;
        TreeDrawing cut = d;
        cutDamageAreaAlong(cut, stretch, {});
        while (!cut.damageAreas.empty() && cut.damageAreas.back().size() < 3)
            deleteLastDamageArea(cut);
        if (cut.damageAreas.size() != d.damageAreas.size())
            d = std::move(cut);
    }
    const double cutLineLoss = [&] {
        double sum = 0.0;
        for (const PolygonF& area : d.damageAreas)
            sum += polygonArea(area);
        return sum;
    }();

    // 3. The area works.
    std::vector<GeosGeometry> shapes;
    std::vector<WorksKind> kinds;
    for (const SiteWorks* w : works) {
        if (!isAreaWorks(w->kind) || w->selfCrossing)
            continue;
        const PolygonF points = shifted(w->points, dx, dy);
        GeosGeometry shape = w->form == WorksForm::Strip ? geos::strip(geos, points, w->width) : geos::polygon(geos, points);
        if (shape && !GEOSisEmpty_r(geos.handle(), shape.get())) {
            shapes.push_back(std::move(shape));
            kinds.push_back(w->kind);
        }
    }
    if (!shapes.empty()) {
        const GeosGeometry zone = geos::polygon(geos, d.rootPolygon);
        std::vector<const GEOSGeometry*> parts;
        for (const GeosGeometry& s : shapes)
            parts.push_back(s.get());
        const GeosGeometry allWorks = geos::unionOf(geos, parts);
        const GeosGeometry inside = geos::intersection(geos, zone.get(), allWorks.get());
        std::vector<const GEOSGeometry*> cutParts;
        std::vector<GeosGeometry> cutShapes;
        for (const PolygonF& area : d.damageAreas)
            cutShapes.push_back(geos::polygon(geos, area));
        for (const GeosGeometry& s : cutShapes)
            cutParts.push_back(s.get());
        const GeosGeometry cutPieces = geos::unionOf(geos, cutParts);
        const GeosGeometry trunk = geos::point(geos, PointF{0.0, 0.0});
        result.trunkWithinWorks = GEOSCovers_r(geos.handle(), allWorks.get(), trunk.get()) == 1;

        GeosGeometry lost;
        if (result.trunkWithinWorks) {
            lost = geos::own(geos, GEOSGeom_clone_r(geos.handle(), zone.get()));
        } else {
            // What is left falls apart; the piece holding the trunk (or the
            // nearest, for a trunk on a piece's edge) stays.
            const GeosGeometry rest = geos::difference(geos, geos::difference(geos, zone.get(), allWorks.get()).get(),
                                                       cutPieces.get());
            std::vector<GeosGeometry> pieces = geos::components(geos, rest.get());
            std::size_t keptIndex = pieces.size();
            double nearest = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                double distance = 0.0;
                GEOSDistance_r(geos.handle(), pieces[i].get(), trunk.get(), &distance);
                if (distance < nearest) {
                    nearest = distance;
                    keptIndex = i;
                }
            }
            lost = keptIndex < pieces.size() ? geos::difference(geos, zone.get(), pieces[keptIndex].get())
                                             : geos::own(geos, GEOSGeom_clone_r(geos.handle(), zone.get()));
        }
        // What the cut lines have not taken already becomes damage areas:
        // new hard surfacing apart, for the standards' reading.
        const GeosGeometry extra = geos::difference(geos, lost.get(), cutPieces.get());
        std::vector<const GEOSGeometry*> hardParts;
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (kinds[i] == WorksKind::HardSurfacing)
                hardParts.push_back(shapes[i].get());
        const GeosGeometry hard = geos::intersection(geos, extra.get(), geos::unionOf(geos, hardParts).get());
        const GeosGeometry other = geos::difference(geos, extra.get(), hard.get());
        for (const PolygonF& area : geos::polygonsWithoutHoles(geos, hard.get()))
            appendArea(d, area, DamageKind::NewHardSurfacing);
        for (const PolygonF& area : geos::polygonsWithoutHoles(geos, other.get()))
            appendArea(d, area, DamageKind::Unspecified);

        result.withinWorks = geos::area(geos, inside.get());
        for (std::size_t i = 0; i < shapes.size(); ++i)
            result.byKind[static_cast<std::size_t>(kinds[i])] +=
                geos::area(geos, geos::intersection(geos, zone.get(), shapes[i].get()).get());
        result.byKind[static_cast<std::size_t>(WorksKind::CutLine)] =
            geos::area(geos, geos::difference(geos, cutPieces.get(), allWorks.get()).get());
    } else {
        result.byKind[static_cast<std::size_t>(WorksKind::CutLine)] = cutLineLoss;
    }
    d.activeDamage = static_cast<int>(d.damageAreas.size()) - 1;
    updateDamageBoxes(d);

    if (losses) {
        result.figures = computeReportFigures(d);
        result.assessment = assessRootZone(d, tiers);
        result.cutOff = std::max(0.0, result.figures.rootLoss - result.withinWorks);
        *losses = std::move(result);
    }
    return d;
}

TreeDrawing exportTreeAsDrawing(const Site& site, std::size_t tree, const ZoneTierLimits& tiers)
{
    const GeosContext geos;
    const SiteTree& t = site.trees.at(tree);
    const TreeDrawing base = baseOf(t);
    // Barriers first by the rule zone's box, the rest by the trimmed zone's.
    const BoundingBox ruleBox = moved(boundingBox(base.rootPolygon), t.position);
    std::vector<const SiteWorks*> works;
    for (const SiteWorks& w : site.works)
        if (w.kind == WorksKind::Barrier && boxesMeet(worksBox(w), ruleBox))
            works.push_back(&w);
    TreeLosses trimmed;
    treeAsDrawing(geos, t, base, works, &trimmed, tiers);
    works.clear();
    for (const SiteWorks& w : site.works)
        if (boxesMeet(worksBox(w), w.kind == WorksKind::Barrier ? ruleBox : trimmed.zoneBox))
            works.push_back(&w);
    TreeDrawing d = treeAsDrawing(geos, t, base, works, nullptr, tiers);
    // The drawing's own frame: a trunk position on the earth when the site
    // is georeferenced.
    if (site.origin)
        d.site = SitePosition{site.origin->easting + t.position.x, site.origin->northing + t.position.y,
                              site.origin->epsg};
    return d;
}

SiteLosses::SiteLosses() : m_geos(std::make_unique<GeosContext>()) {}

SiteLosses::~SiteLosses() = default;

void SiteLosses::computeAll(const Site& site)
{
    m_grid.clear();
    m_base.clear();
    m_losses.assign(site.trees.size(), {});
    m_entered.assign(site.trees.size(), {});
    m_base.reserve(site.trees.size());
    for (const SiteTree& t : site.trees)
        m_base.push_back(baseOf(t));
    for (std::size_t i = 0; i < site.trees.size(); ++i)
        compute(site, i);
}

void SiteLosses::treeChanged(const Site& site, std::size_t tree)
{
    m_base[tree] = baseOf(site.trees[tree]);
    compute(site, tree);
}

std::vector<std::size_t> SiteLosses::worksChanged(const Site& site, const BoundingBox& before, const BoundingBox& after)
{
    std::vector<std::size_t> trees = treesReaching(before);
    for (std::size_t t : treesReaching(after))
        trees.push_back(t);
    std::sort(trees.begin(), trees.end());
    trees.erase(std::unique(trees.begin(), trees.end()), trees.end());
    for (std::size_t t : trees)
        compute(site, t);
    return trees;
}

std::vector<std::size_t> SiteLosses::worksRemoved(const Site& site, std::size_t index, const BoundingBox& box)
{
    for (TreeLosses& losses : m_losses) {
        for (std::vector<std::size_t>* list : {&losses.works, &losses.cutLinesEndingInside}) {
            std::erase(*list, index);
            for (std::size_t& k : *list)
                if (k > index)
                    --k;
        }
    }
    return worksChanged(site, box, BoundingBox{});
}

std::vector<std::pair<std::size_t, TreeLosses>> SiteLosses::liveFigures(const Site& site, const SiteWorks& drawn) const
{
    std::vector<std::pair<std::size_t, TreeLosses>> out;
    for (std::size_t t : treesReaching(worksBox(drawn))) {
        TreeLosses losses;
        treeAsDrawing(*m_geos, site.trees[t], m_base[t], worksReaching(site, m_losses[t].zoneBox, &drawn), &losses,
                      m_tiers);
        out.emplace_back(t, std::move(losses));
    }
    return out;
}

std::vector<std::size_t> SiteLosses::treesReaching(const BoundingBox& box) const
{
    std::vector<std::size_t> trees;
    if (!box.usable)
        return trees;
    const auto x0 = static_cast<std::int64_t>(std::floor(box.minX / gridCell));
    const auto x1 = static_cast<std::int64_t>(std::floor(box.maxX / gridCell));
    const auto y0 = static_cast<std::int64_t>(std::floor(box.minY / gridCell));
    const auto y1 = static_cast<std::int64_t>(std::floor(box.maxY / gridCell));
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t y = y0; y <= y1; ++y) {
            const auto cell = m_grid.find((x << 32) ^ (y & 0xffffffff));
            if (cell == m_grid.end())
                continue;
            for (std::size_t t : cell->second)
                if (boxesMeet(m_entered[t], box))
                    trees.push_back(t);
        }
    }
    std::sort(trees.begin(), trees.end());
    trees.erase(std::unique(trees.begin(), trees.end()), trees.end());
    return trees;
}

void SiteLosses::enter(std::size_t tree, const BoundingBox& box, bool add)
{
    if (!box.usable)
        return;
    const auto x0 = static_cast<std::int64_t>(std::floor(box.minX / gridCell));
    const auto x1 = static_cast<std::int64_t>(std::floor(box.maxX / gridCell));
    const auto y0 = static_cast<std::int64_t>(std::floor(box.minY / gridCell));
    const auto y1 = static_cast<std::int64_t>(std::floor(box.maxY / gridCell));
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t y = y0; y <= y1; ++y) {
            std::vector<std::size_t>& cell = m_grid[(x << 32) ^ (y & 0xffffffff)];
            if (add)
                cell.push_back(tree);
            else
                std::erase(cell, tree);
        }
    }
}

std::vector<const SiteWorks*> SiteLosses::worksReaching(const Site& site, const BoundingBox& box,
                                                        const SiteWorks* extra) const
{
    std::vector<const SiteWorks*> works;
    for (const SiteWorks& w : site.works)
        if (boxesMeet(worksBox(w), box))
            works.push_back(&w);
    if (extra && boxesMeet(worksBox(*extra), box))
        works.push_back(extra);
    return works;
}

void SiteLosses::compute(const Site& site, std::size_t tree)
{
    const SiteTree& t = site.trees[tree];
    const TreeDrawing& base = m_base[tree];
    const BoundingBox ruleBox = moved(boundingBox(base.rootPolygon), t.position);
    // The barriers by the rule zone's box; then every works item by the box
    // of the zone they leave (an area kept may reach beyond the rule's).
    std::vector<const SiteWorks*> barriers;
    for (const SiteWorks& w : site.works)
        if (w.kind == WorksKind::Barrier && boxesMeet(worksBox(w), ruleBox))
            barriers.push_back(&w);
    TreeLosses losses;
    if (!barriers.empty())
        treeAsDrawing(*m_geos, t, base, barriers, &losses, m_tiers);
    const BoundingBox zoneBox = joined(ruleBox, losses.zoneBox);
    std::vector<const SiteWorks*> works;
    std::vector<std::size_t> indices;
    for (std::size_t k = 0; k < site.works.size(); ++k) {
        const SiteWorks& w = site.works[k];
        if (boxesMeet(worksBox(w), w.kind == WorksKind::Barrier ? ruleBox : zoneBox)) {
            works.push_back(&w);
            indices.push_back(k);
        }
    }
    treeAsDrawing(*m_geos, t, base, works, &losses, m_tiers);
    // The works by their index in the site, not in the list given.
    for (std::size_t& k : losses.cutLinesEndingInside)
        k = indices[k];
    losses.works = std::move(indices);
    losses.zoneBox = joined(zoneBox, losses.zoneBox);
    enter(tree, m_entered[tree], false);
    m_entered[tree] = losses.zoneBox;
    enter(tree, m_entered[tree], true);
    m_losses[tree] = std::move(losses);
}

QStringList lossNotes(const Site& site, std::size_t tree, const TreeLosses& losses)
{
    QStringList notes;
    const QString number = site.trees.at(tree).data.number;
    if (losses.trunkWithinWorks)
        notes << lngFormat("MSG_SITE_TRUNK_WITHIN_WORKS",
                           {number});
    for (std::size_t k : losses.cutLinesEndingInside) {
        const SiteWorks& w = site.works.at(k);
        const QString name = w.name.isEmpty() ? QStringLiteral("[%1]").arg(w.section) : w.name;
        notes << lngFormat("MSG_SITE_CUT_LINE_ENDS_INSIDE", {name, number});
    }
    return notes;
}

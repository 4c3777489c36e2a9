#include "BarrierEnlargement.h"

#include "ExpandPolygon.h"
#include "IntersectPolygon.h"
#include "Primitives.h"
#include "RootZoneRules.h"
#include "ScreenMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// No tree's zone needs an offset of this size; an area not reached by then
// is not reached at all (an outline that cannot grow).
constexpr double maxDistance = 10'000.0;
// The bisection stops once the area lies this close above the target.
constexpr double areaTolerance = 1e-6;
// A point this close to a barrier's line lies on it (metres): the crossings
// and the points on a barrier's continuation are computed, not typed.
constexpr double onBarrier = 1e-7;
// A point this close to a line counts as on it when judging whether a moved
// edge crosses a barrier, so that an edge that starts on the barrier does
// not cross it by rounding (metres).
constexpr double onLine = 1e-9;
// Bisection steps at most; the doubles between two distances run out first.
constexpr int maxSteps = 200;

bool samePoint(PointF a, PointF b)
{
    return a.x == b.x && a.y == b.y;
}

bool isFinite(PointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double cross(PointF a, PointF b, PointF c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The orientation offsetPolygon grows the polygon by: the sign of the
// shoelace sum (positive for a clockwise polygon in the y-up frame).
bool runsClockwise(const PolygonF& poly)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        sum += (poly[j].x + poly[i].x) * (poly[j].y - poly[i].y);
    return sum > 0.0;
}

bool onSegment(PointF p, PointF a, PointF b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
        && p.y <= std::max(a.y, b.y);
}

// Whether the segments a-b and c-d have a point in common (touching counts).
bool segmentsTouch(PointF a, PointF b, PointF c, PointF d)
{
    const double o1 = cross(a, b, c);
    const double o2 = cross(a, b, d);
    const double o3 = cross(c, d, a);
    const double o4 = cross(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return (o1 == 0 && onSegment(c, a, b)) || (o2 == 0 && onSegment(d, a, b)) || (o3 == 0 && onSegment(a, c, d))
        || (o4 == 0 && onSegment(b, c, d));
}

// Signed distance of p from the line through a and b; 0 for a == b.
double sideOf(PointF a, PointF b, PointF p)
{
    const double length = vectorLength(b - a);
    return length > 0.0 ? cross(a, b, p) / length : 0.0;
}

// Whether a-b and c-d cross each other properly: each one's ends lie on
// both sides of the other's line, clear of it by more than onLine.
bool segmentsCross(PointF a, PointF b, PointF c, PointF d)
{
    const double o1 = sideOf(a, b, c);
    const double o2 = sideOf(a, b, d);
    const double o3 = sideOf(c, d, a);
    const double o4 = sideOf(c, d, b);
    return ((o1 > onLine && o2 < -onLine) || (o1 < -onLine && o2 > onLine))
        && ((o3 > onLine && o4 < -onLine) || (o3 < -onLine && o4 > onLine));
}

// Distance from p to the part of the line a + t (b - a) with t in
// [tMin, tMax] (infinite bounds for a barrier's continuation).
double distanceToPart(PointF p, PointF a, PointF b, double tMin, double tMax)
{
    const PointF d = b - a;
    const double lengthSquared = dotProduct(d, d);
    if (!(lengthSquared > 0.0))
        return vectorLength(p - a);
    const double t = std::clamp(dotProduct(p - a, d) / lengthSquared, tMin, tMax);
    return vectorLength(p - (a + scaleVector(d, t)));
}

// The zone without vertices that repeat the one before them (the closing
// vertex included), with the edge flags that go with the kept vertices.
void mergeRepeats(const PolygonF& zone, const std::vector<bool>& fixed, PolygonF& points, std::vector<bool>& flags)
{
    points.clear();
    flags.clear();
    for (std::size_t i = 0; i < zone.size(); ++i) {
        const bool flag = i < fixed.size() && fixed[i];
        if (!points.empty() && samePoint(points.back(), zone[i])) {
            flags.back() = flag;   // the zero edge gives way to the one after it
            continue;
        }
        points.push_back(zone[i]);
        flags.push_back(flag);
    }
    while (points.size() > 1 && samePoint(points.back(), points.front())) {
        points.pop_back();
        flags.pop_back();
    }
}

// Whether a moved edge of the zone crosses a barrier: the edges that lie on
// a barrier touch it only, so every edge can be tested.
bool crossesBarriers(const PolygonF& zone, const std::vector<PolygonF>& barriers)
{
    for (std::size_t i = 0; i < zone.size(); ++i) {
        const PointF a = zone[i];
        const PointF b = zone[(i + 1) % zone.size()];
        for (const PolygonF& barrier : barriers)
            for (std::size_t k = 0; k + 1 < barrier.size(); ++k)
                if (segmentsCross(a, b, barrier[k], barrier[k + 1]))
                    return true;
    }
    return false;
}

const PointF trunkCentre{0.0, 0.0};

// The zone without the spikes of no width that a line folding back on
// itself leaves in a cut: a vertex where the outline turns straight back
// (within onLine of the line through its neighbours), and a vertex within
// onLine of the one before it, both removed until none is left.
PolygonF withoutSpikes(PolygonF zone)
{
    bool removed = true;
    while (removed && zone.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < zone.size() && zone.size() >= 3;) {
            const PointF a = zone[(i + zone.size() - 1) % zone.size()];
            const PointF b = zone[i];
            const PointF c = zone[(i + 1) % zone.size()];
            const bool repeat = vectorLength(b - a) <= onLine;
            const bool turnsBack = std::fabs(sideOf(a, c, b)) <= onLine && dotProduct(b - a, c - b) < 0.0;
            if (repeat || turnsBack) {
                // The vertex that moves into place i is judged next.
                zone.erase(zone.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            } else {
                ++i;
            }
        }
    }
    return zone;
}

} // namespace

bool isSimplePolygon(const PolygonF& poly)
{
    const std::size_t n = poly.size();
    if (n < 3)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const PointF a = poly[i];
        const PointF b = poly[(i + 1) % n];
        const PointF c = poly[(i + 2) % n];
        if (!isFinite(a) || samePoint(a, b))
            return false;
        // An edge that turns straight back runs along the one before it.
        if (cross(a, b, c) == 0.0 && dotProduct(b - a, c - b) < 0.0)
            return false;
    }
    // The edges in the order of their left ends; each is compared with those
    // that start before it ends.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto minX = [&](std::size_t i) { return std::min(poly[i].x, poly[(i + 1) % n].x); };
    std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return minX(l) < minX(r); });
    for (std::size_t u = 0; u < n; ++u) {
        const std::size_t i = order[u];
        const PointF a = poly[i];
        const PointF b = poly[(i + 1) % n];
        const double maxX = std::max(a.x, b.x);
        const double lowY = std::min(a.y, b.y);
        const double highY = std::max(a.y, b.y);
        for (std::size_t w = u + 1; w < n && minX(order[w]) <= maxX; ++w) {
            const std::size_t j = order[w];
            if (j == (i + 1) % n || i == (j + 1) % n)
                continue;   // neighbours share a vertex, and their fold was judged above
            const PointF c = poly[j];
            const PointF d = poly[(j + 1) % n];
            if (std::max(c.y, d.y) < lowY || std::min(c.y, d.y) > highY)
                continue;
            if (segmentsTouch(a, b, c, d))
                return false;
        }
    }
    return true;
}

std::vector<bool> barrierEdges(const PolygonF& zone, const std::vector<PolygonF>& barriers)
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    std::vector<bool> fixed(zone.size(), false);
    for (std::size_t i = 0; i < zone.size(); ++i) {
        const PointF p = zone[i];
        const PointF q = zone[(i + 1) % zone.size()];
        for (const PolygonF& barrier : barriers) {
            for (std::size_t k = 0; k + 1 < barrier.size() && !fixed[i]; ++k) {
                const double tMin = k == 0 ? -unbounded : 0.0;
                const double tMax = k + 2 == barrier.size() ? unbounded : 1.0;
                fixed[i] = distanceToPart(p, barrier[k], barrier[k + 1], tMin, tMax) <= onBarrier
                        && distanceToPart(q, barrier[k], barrier[k + 1], tMin, tMax) <= onBarrier;
            }
            if (fixed[i])
                break;
        }
    }
    return fixed;
}

PolygonF offsetFreeOutline(const PolygonF& zone, const std::vector<bool>& fixedEdges, double distance)
{
    PolygonF v;
    std::vector<bool> fixed;
    mergeRepeats(zone, fixedEdges, v, fixed);
    const std::size_t n = v.size();
    const auto fixedCount = static_cast<std::size_t>(std::count(fixed.begin(), fixed.end(), true));
    if (n < 3 || fixedCount == 0 || fixedCount == n)
        return v;

    PolygonF offset;
    offsetPolygon(v, distance, offset, -1);
    auto outward = runsClockwise(v) ? leftNormal : rightNormal;
    auto moved = [&](PointF a, PointF b) { return scaleVector(normalizeVector(outward(b - a)), distance); };
    auto at = [&](std::size_t i) { return v[i % n]; };

    // Where the edge a-b, moved outward, meets the barrier's line beyond
    // `crossing` (the barrier arriving there from `from`): for an offset run
    // that stays short of the barrier's continuation.
    auto extended = [&](PointF crossing, PointF from, PointF a, PointF b) {
        const PointF shift = moved(a, b);
        const PointF x = lineIntersection(from, crossing, a + shift, b + shift);
        if (isFinite(x) && dotProduct(x - crossing, crossing - from) > 0.0)
            return x;
        return crossing + shift;
    };

    // Start with a cut edge whose predecessor is free.
    std::size_t r = 0;
    while (!(fixed[r] && !fixed[(r + n - 1) % n]))
        ++r;

    PolygonF result;
    result.reserve(n + 2 * fixedCount);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t a = r + done;   // unreduced index; at() wraps
        if (fixed[a % n]) {
            result.push_back(at(a));
            ++done;
            continue;
        }
        // The free run of edges a .. b - 1, from the end of the cut edge
        // before it (at vertex a) to the start of the one after (vertex b).
        std::size_t b = a;
        while (!fixed[b % n])
            ++b;
        const PointF exit = at(a);
        const PointF beforeExit = at(a + n - 1);
        const PointF entry = at(b);
        const PointF afterEntry = at(b + 1);

        PolygonF chain;
        chain.reserve(b - a + 1);
        chain.push_back(exit + moved(exit, at(a + 1)));
        for (std::size_t j = a + 1; j < b; ++j)
            chain.push_back(offset[j % n]);
        chain.push_back(entry + moved(at(b + n - 1), entry));

        // The cut edges run on beyond the run's ends as rays; the offset run
        // is cut off where it meets them, so that it never reaches round a
        // barrier. Rays as segments long enough to reach every chain point.
        double reach = 1.0;
        for (const PointF& p : chain)
            reach = std::max({reach, vectorLength(p - exit), vectorLength(p - entry)});
        reach *= 2.0;
        auto ray = [&](PointF crossing, PointF from) {
            return Segment{crossing, crossing + scaleVector(normalizeVector(crossing - from), reach)};
        };

        const std::size_t last = chain.size() - 1;
        PointF start = extended(exit, beforeExit, exit, at(a + 1));
        std::size_t first = 1;   // the first chain vertex kept
        const Segment exitRay = ray(exit, beforeExit);
        for (std::size_t j = 0; j < last; ++j) {
            PointF x;
            if (segmentIntersection(Segment{chain[j], chain[j + 1]}, exitRay, x)) {
                start = x;
                first = j + 1;
                break;
            }
        }
        PointF end = extended(entry, afterEntry, at(b + n - 1), entry);
        std::size_t stop = last;   // one past the last chain vertex kept
        const Segment entryRay = ray(entry, afterEntry);
        for (std::size_t j = last; j-- > first - 1;) {
            PointF x;
            if (segmentIntersection(Segment{chain[j], chain[j + 1]}, entryRay, x)) {
                end = x;
                stop = std::max(j + 1, first);
                break;
            }
        }

        result.push_back(exit);
        result.push_back(start);
        result.insert(result.end(), chain.begin() + static_cast<std::ptrdiff_t>(first),
                      chain.begin() + static_cast<std::ptrdiff_t>(stop));
        result.push_back(end);
        done += b - a;
    }
    return result;
}

PolygonF offsetBeyondBarrier(const PolygonF& zone, std::size_t barrierPoints, double distance)
{
    if (barrierPoints < 2 || zone.size() < barrierPoints || zone.size() < 3)
        return zone;
    std::vector<bool> fixed(zone.size(), false);
    std::fill(fixed.begin(), fixed.begin() + static_cast<std::ptrdiff_t>(barrierPoints - 1), true);
    return offsetFreeOutline(zone, fixed, distance);
}

AreaKeeping enlargeWithinBarriers(PolygonF& zone, const std::vector<bool>& fixedEdges,
                                  const std::vector<PolygonF>& barriers, double targetArea)
{
    AreaKeeping keeping;
    if (!std::isfinite(targetArea))
        return keeping;
    const double startArea = polygonArea(zone);
    if (startArea >= targetArea) {
        keeping.reached = true;
        return keeping;
    }
    keeping.shortfall = targetArea - startArea;
    const bool freeEdges = std::find(fixedEdges.begin(), fixedEdges.end(), false) != fixedEdges.end();
    const bool cutEdges = std::find(fixedEdges.begin(), fixedEdges.end(), true) != fixedEdges.end();
    if (!freeEdges || !cutEdges || fixedEdges.size() != zone.size() || !isSimplePolygon(zone)
        || !pointInPolygon(trunkCentre, zone))
        return keeping;
    // A zone that crosses a barrier already (read so from a file) is held
    // to the other rules only.
    const bool barriersHold = !crossesBarriers(zone, barriers);

    struct Trial {
        PolygonF zone;
        double area = 0.0;
        bool usable = false;
    };
    auto trial = [&](double distance) {
        Trial t;
        t.zone = offsetFreeOutline(zone, fixedEdges, distance);
        t.area = polygonArea(t.zone);
        t.usable = std::isfinite(t.area) && isSimplePolygon(t.zone) && pointInPolygon(trunkCentre, t.zone)
                && (!barriersHold || !crossesBarriers(t.zone, barriers));
        return t;
    };

    // First guess: the missing area spread along the outline that moves.
    double length = 0.0;
    for (std::size_t i = 0; i < zone.size(); ++i)
        if (!fixedEdges[i])
            length += vectorLength(zone[(i + 1) % zone.size()] - zone[i]);
    double high = length > 0.0 ? (targetArea - startArea) / length : 1.0;
    if (!(high > 0.0) || !std::isfinite(high))
        high = 1.0;
    high = std::min(high, maxDistance);

    // low: the furthest offset known to be usable and short of the target;
    // high: the nearest known to be unusable or to reach it.
    double low = 0.0;
    Trial lowTrial{zone, startArea, true};
    Trial best;   // usable and reaching the target
    for (;;) {
        Trial t = trial(high);
        if (t.usable && t.area < targetArea) {
            low = high;
            lowTrial = std::move(t);
            if (high >= maxDistance)
                break;
            high = std::min(2.0 * high, maxDistance);
            continue;
        }
        if (t.usable)
            best = std::move(t);
        break;
    }
    if (low < high) {
        for (int step = 0; step < maxSteps; ++step) {
            if (best.usable && best.area - targetArea <= areaTolerance * targetArea)
                break;
            const double middle = (low + high) / 2.0;
            if (!(middle > low && middle < high))
                break;   // the doubles between them are used up
            Trial t = trial(middle);
            if (t.usable && t.area < targetArea) {
                low = middle;
                lowTrial = std::move(t);
            } else {
                high = middle;
                if (t.usable)
                    best = std::move(t);
            }
        }
    }
    if (best.usable) {
        zone = std::move(best.zone);
        keeping.reached = true;
        keeping.shortfall = 0.0;
        keeping.enlarged = true;
        return keeping;
    }
    keeping.enlarged = low > 0.0;
    zone = std::move(lowTrial.zone);
    keeping.shortfall = targetArea - lowTrial.area;
    keeping.reached = keeping.shortfall <= areaTolerance * targetArea;
    if (keeping.reached)
        keeping.shortfall = 0.0;
    return keeping;
}

bool enlargeToArea(PolygonF& zone, std::size_t barrierPoints, double targetArea)
{
    if (barrierPoints < 2 || zone.size() < barrierPoints || zone.size() < 3 || !std::isfinite(targetArea))
        return false;
    std::vector<bool> fixed(zone.size(), false);
    std::fill(fixed.begin(), fixed.begin() + static_cast<std::ptrdiff_t>(barrierPoints - 1), true);
    const std::vector<PolygonF> barriers{PolygonF(zone.begin(), zone.begin() + static_cast<std::ptrdiff_t>(barrierPoints))};
    PolygonF enlarged = zone;
    if (!enlargeWithinBarriers(enlarged, fixed, barriers, targetArea).reached)
        return false;
    zone = std::move(enlarged);
    return true;
}

double zoneReach(const PolygonF& zone)
{
    double reach = 0.0;
    for (const PointF& p : zone)
        reach = std::max(reach, vectorLength(p - trunkCentre));
    return reach;
}

double ruleZoneReach(const TreeGeometry& drawing)
{
    return zoneReach(ruleZoneOutline(drawing));
}

bool cutRootZoneKeepingArea(TreeGeometry& drawing, const PolygonF& linePoints, const TraceSink& trace,
                            KeptArea* kept)
{
    if (kept)
        *kept = KeptArea{};
    const double areaBefore = polygonArea(drawing.rootPolygon);
    if (!trimRootZone(drawing, linePoints, trace))
        return false;
    PolygonF zone = withoutSpikes(drawing.rootPolygon);
    const AreaKeeping keeping =
        enlargeWithinBarriers(zone, barrierEdges(zone, drawing.rootBarriers), drawing.rootBarriers, areaBefore);
    drawing.areaShortfall += keeping.shortfall;
    drawing.rootPolygon = std::move(zone);
    if (kept) {
        kept->reached = keeping.reached;
        kept->shortfall = keeping.shortfall;
        kept->enlarged = keeping.enlarged;
        kept->reach = zoneReach(drawing.rootPolygon);
        kept->ruleReach = ruleZoneReach(drawing);
    }
    return true;
}

bool trimRootZone(TreeGeometry& drawing, const PolygonF& linePoints, const TraceSink& trace)
{
    if (!cutRootZone(drawing, linePoints, drawing.rootPolygon, trace))
        return false;
    drawing.rootBarriers.push_back(linePoints);
    return true;
}

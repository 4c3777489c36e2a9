#include "Geos.h"

#include <cmath>
#include <limits>

GeosContext::GeosContext() : m_handle(GEOS_init_r()) {}

GeosContext::~GeosContext()
{
    GEOS_finish_r(m_handle);
}

namespace geos {

namespace {

GEOSCoordSequence* sequence(const GeosContext& c, const PolygonF& points, bool close)
{
    const auto n = static_cast<unsigned>(points.size() + (close ? 1 : 0));
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(c.handle(), n, 2);
    for (unsigned i = 0; i < n; ++i) {
        const PointF& p = points[i % points.size()];
        GEOSCoordSeq_setXY_r(c.handle(), seq, i, p.x, p.y);
    }
    return seq;
}

PolygonF ringPoints(const GeosContext& c, const GEOSGeometry* ring)
{
    PolygonF points;
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(c.handle(), ring);
    unsigned n = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(c.handle(), seq, &n))
        return points;
    points.reserve(n);
    for (unsigned i = 0; i + 1 < n; ++i) {
        double x = 0.0;
        double y = 0.0;
        GEOSCoordSeq_getXY_r(c.handle(), seq, i, &x, &y);
        points.push_back(PointF{x, y});
    }
    return points;
}

void collectPolygons(const GeosContext& c, const GEOSGeometry* g, std::vector<PolygonF>& out)
{
    if (!g || GEOSisEmpty_r(c.handle(), g))
        return;
    const int type = GEOSGeomTypeId_r(c.handle(), g);
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(c.handle(), g);
        for (int i = 0; i < n; ++i)
            collectPolygons(c, GEOSGetGeometryN_r(c.handle(), g, i), out);
        return;
    }
    if (type != GEOS_POLYGON)
        return;   // lines and points of an overlay have no area
    if (GEOSGetNumInteriorRings_r(c.handle(), g) == 0) {
        out.push_back(ringPoints(c, GEOSGetExteriorRing_r(c.handle(), g)));
        return;
    }
    // Split across the first hole, left and right of a vertical line
    // through its middle: each half holds fewer holes.
    const GEOSGeometry* hole = GEOSGetInteriorRingN_r(c.handle(), g, 0);
    double holeMinX = 0.0;
    double holeMaxX = 0.0;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    GEOSGeom_getXMin_r(c.handle(), hole, &holeMinX);
    GEOSGeom_getXMax_r(c.handle(), hole, &holeMaxX);
    GEOSGeom_getXMin_r(c.handle(), g, &minX);
    GEOSGeom_getYMin_r(c.handle(), g, &minY);
    GEOSGeom_getXMax_r(c.handle(), g, &maxX);
    GEOSGeom_getYMax_r(c.handle(), g, &maxY);
    const double middle = (holeMinX + holeMaxX) / 2.0;
    for (const auto& [left, right] : {std::pair{minX - 1.0, middle}, std::pair{middle, maxX + 1.0}}) {
        GeosGeometry half = own(c, GEOSClipByRect_r(c.handle(), g, left, minY - 1.0, right, maxY + 1.0));
        collectPolygons(c, half.get(), out);
    }
}

}  // namespace

GeosGeometry own(const GeosContext& c, GEOSGeometry* g)
{
    return GeosGeometry(g, GeosDeleter{c.handle()});
}

GeosGeometry polygon(const GeosContext& c, const PolygonF& points)
{
    if (points.size() < 3)
        return emptyPolygon(c);
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(c.handle(), sequence(c, points, true));
    GeosGeometry result = own(c, GEOSGeom_createPolygon_r(c.handle(), shell, nullptr, 0));
    if (result && GEOSisValid_r(c.handle(), result.get()) != 1)
        result = own(c, GEOSMakeValid_r(c.handle(), result.get()));
    return result;
}

GeosGeometry polyline(const GeosContext& c, const PolygonF& points)
{
    return own(c, GEOSGeom_createLineString_r(c.handle(), sequence(c, points, false)));
}

GeosGeometry strip(const GeosContext& c, const PolygonF& centreLine, double width)
{
    const GeosGeometry line = polyline(c, centreLine);
    return own(c, GEOSBufferWithStyle_r(c.handle(), line.get(), width / 2.0, 8, GEOSBUF_CAP_FLAT,
                                        GEOSBUF_JOIN_MITRE, 5.0));
}

GeosGeometry point(const GeosContext& c, PointF p)
{
    return own(c, GEOSGeom_createPointFromXY_r(c.handle(), p.x, p.y));
}

GeosGeometry emptyPolygon(const GeosContext& c)
{
    return own(c, GEOSGeom_createEmptyPolygon_r(c.handle()));
}

GeosGeometry intersection(const GeosContext& c, const GEOSGeometry* a, const GEOSGeometry* b)
{
    return own(c, GEOSIntersection_r(c.handle(), a, b));
}

GeosGeometry difference(const GeosContext& c, const GEOSGeometry* a, const GEOSGeometry* b)
{
    return own(c, GEOSDifference_r(c.handle(), a, b));
}

GeosGeometry unionOf(const GeosContext& c, const std::vector<const GEOSGeometry*>& parts)
{
    if (parts.empty())
        return emptyPolygon(c);
    std::vector<GEOSGeometry*> clones;
    clones.reserve(parts.size());
    for (const GEOSGeometry* g : parts)
        clones.push_back(GEOSGeom_clone_r(c.handle(), g));
    const GeosGeometry collection = own(c, GEOSGeom_createCollection_r(c.handle(), GEOS_GEOMETRYCOLLECTION,
                                                                      clones.data(),
                                                                      static_cast<unsigned>(clones.size())));
    return own(c, GEOSUnaryUnion_r(c.handle(), collection.get()));
}

double area(const GeosContext& c, const GEOSGeometry* g)
{
    double value = 0.0;
    if (!g || !GEOSArea_r(c.handle(), g, &value))
        return 0.0;
    return value;
}

std::vector<PolygonF> polygonsWithoutHoles(const GeosContext& c, const GEOSGeometry* g)
{
    std::vector<PolygonF> out;
    collectPolygons(c, g, out);
    std::erase_if(out, [](const PolygonF& p) { return p.size() < 3; });
    return out;
}

std::vector<GeosGeometry> components(const GeosContext& c, const GEOSGeometry* g)
{
    std::vector<GeosGeometry> out;
    if (!g || GEOSisEmpty_r(c.handle(), g))
        return out;
    const int type = GEOSGeomTypeId_r(c.handle(), g);
    if (type == GEOS_POLYGON) {
        out.push_back(own(c, GEOSGeom_clone_r(c.handle(), g)));
        return out;
    }
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(c.handle(), g);
        for (int i = 0; i < n; ++i) {
            auto parts = components(c, GEOSGetGeometryN_r(c.handle(), g, i));
            for (auto& p : parts)
                out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace geos

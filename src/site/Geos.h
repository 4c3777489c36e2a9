#pragma once
// A thin hold on GEOS's reentrant C API: one context handle per user (it is
// not shared between threads) and geometries owned by unique pointers that
// give them back to their context. Coordinates are metres; the functions
// return null geometries where GEOS fails.

#include "geometry/GeometryTypes.h"

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <memory>
#include <vector>

class GeosContext {
public:
    GeosContext();
    ~GeosContext();
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;

    GEOSContextHandle_t handle() const { return m_handle; }

private:
    GEOSContextHandle_t m_handle;
};

struct GeosDeleter {
    GEOSContextHandle_t context = nullptr;
    void operator()(GEOSGeometry* g) const
    {
        if (g)
            GEOSGeom_destroy_r(context, g);
    }
};
using GeosGeometry = std::unique_ptr<GEOSGeometry, GeosDeleter>;

namespace geos {

GeosGeometry own(const GeosContext& c, GEOSGeometry* g);
// The closed polygon of points (without its closing point); a polygon GEOS
// finds invalid (a bow tie, a spike) is made valid first.
GeosGeometry polygon(const GeosContext& c, const PolygonF& points);
GeosGeometry polyline(const GeosContext& c, const PolygonF& points);
// The strip of `width` about the centre line: flat ends, mitred corners.
GeosGeometry strip(const GeosContext& c, const PolygonF& centreLine, double width);
GeosGeometry point(const GeosContext& c, PointF p);
GeosGeometry emptyPolygon(const GeosContext& c);

GeosGeometry intersection(const GeosContext& c, const GEOSGeometry* a, const GEOSGeometry* b);
GeosGeometry difference(const GeosContext& c, const GEOSGeometry* a, const GEOSGeometry* b);
// The union of all of them (an empty polygon for none).
GeosGeometry unionOf(const GeosContext& c, const std::vector<const GEOSGeometry*>& parts);
double area(const GeosContext& c, const GEOSGeometry* g);

// The polygons of a polygon or collection, each without holes: a polygon
// with a hole is split across it until none is left. Rings without their
// closing point.
std::vector<PolygonF> polygonsWithoutHoles(const GeosContext& c, const GEOSGeometry* g);
// The components (polygons) of g, copies.
std::vector<GeosGeometry> components(const GeosContext& c, const GEOSGeometry* g);

}  // namespace geos

#include "Site.h"

#include "geometry/Primitives.h"

BoundingBox worksBox(const SiteWorks& works)
{
    BoundingBox box = boundingBox(works.points);
    if (works.form == WorksForm::Strip && box.usable) {
        // A mitred corner reaches up to the mitre limit (5) times half
        // the width from the centre line (geos::strip).
        const double half = 5.0 * works.width / 2.0;
        box.minX -= half;
        box.maxX += half;
        box.minY -= half;
        box.maxY += half;
    }
    return box;
}

PolygonF shifted(const PolygonF& points, double dx, double dy)
{
    PolygonF moved;
    moved.reserve(points.size());
    for (const PointF& p : points)
        moved.push_back(PointF{p.x + dx, p.y + dy});
    return moved;
}

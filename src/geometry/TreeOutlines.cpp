#include "TreeOutlines.h"

#include "DamageList.h"
#include "Primitives.h"
#include "RootZoneRules.h"
#include "ScreenMapping.h"

#include <cmath>

void buildTreeOutlines(TreeGeometry& d)
{
    const int count = d.initialPoints > 0 ? d.initialPoints : 0;
    const auto size = static_cast<std::size_t>(count);
    const double step = count > 0 ? 360.0 / count : 0.0;

    d.crownPolygon.resize(size);
    d.trunkPolygon.resize(size);
    d.rootPolygon.resize(size);
    deleteAllDamageAreas(d);

    for (std::size_t i = 0; i < size; ++i) {
        const double a = static_cast<double>(i) * step;
        const double r = degToRad(a);
        double radiusX = d.radiusX1;
        double radiusY = d.radiusY1;
        if (a >= 90.0 && a < 180.0) {
            radiusX = d.radiusX2;
        } else if (a >= 180.0 && a < 270.0) {
            radiusX = d.radiusX2;
            radiusY = d.radiusY2;
        } else if (a >= 270.0) {
            radiusY = d.radiusY2;
        }
        d.crownPolygon[i] = PointF{std::cos(r) * radiusX, std::sin(r) * radiusY};
        d.trunkPolygon[i] = PointF{std::cos(r) * d.radiusTrunk, std::sin(r) * d.radiusTrunk};
    }

    d.rootPolygon = ruleZoneOutline(d);
    d.rootBarriers.clear();
    d.areaShortfall = 0.0;
}

#include "TreeOutlines.h"

#include "DamageList.h"
#include "ExpandPolygon.h"
#include "Primitives.h"
#include "ScreenMapping.h"

#include <cmath>

void BuildTreeOutlines(TTreeGeometry& d)
{
    const int count = d.InitialPoints > 0 ? d.InitialPoints : 0;
    const auto size = static_cast<std::size_t>(count);
    const double step = count > 0 ? 360.0 / count : 0.0;

    d.CrownPolygon.resize(size);
    d.CrownPixels.resize(size);
    d.TrunkPolygon.resize(size);
    d.TrunkPixels.resize(size);
    d.RootPolygon.resize(size);
    d.RootPixels.resize(size);
    DeleteAllDamageAreas(d);

    const TScreenMapping mapping = ScreenMappingOf(d);
    for (std::size_t i = 0; i < size; ++i) {
        const double a = static_cast<double>(i) * step;
        const double r = DegToRad(a);
        double radiusX = d.RadiusX1;
        double radiusY = d.RadiusY1;
        if (a >= 90.0 && a < 180.0) {
            radiusX = d.RadiusX2;
        } else if (a >= 180.0 && a < 270.0) {
            radiusX = d.RadiusX2;
            radiusY = d.RadiusY2;
        } else if (a >= 270.0) {
            radiusY = d.RadiusY2;
        }
        d.CrownPolygon[i] = TPointDouble{std::cos(r) * radiusX, std::sin(r) * radiusY};
        d.CrownPixels[i] = WorldToScreen(mapping, d.CrownPolygon[i]);
        d.TrunkPolygon[i] = TPointDouble{std::cos(r) * d.RadiusTrunk, std::sin(r) * d.RadiusTrunk};
        d.TrunkPixels[i] = WorldToScreen(mapping, d.TrunkPolygon[i]);
    }

    OffsetPolygon(d.CrownPolygon, d.RootOffset, d.RootPolygon, -1);
    for (std::size_t i = 0; i < size; ++i)
        d.RootPixels[i] = WorldToScreen(mapping, d.RootPolygon[i]);
}

// The report's notes on a zone trimmed with the area kept: the area the
// barriers left no room for, and a zone that reaches far along a gap.

#include "report/HtmlReport.h"

#include "geometry/BarrierEnlargement.h"
#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"
#include "lng/Messages.h"
#include "lng/DecimalSeparator.h"
#include "report/ReportFigures.h"

#include <gtest/gtest.h>

namespace {

PolygonF line(std::initializer_list<PointF> points)
{
    return PolygonF(points);
}

TEST(KeptAreaReport, NamesWhatIsMissingAndAFarReach)
{
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    setUserDecimalSeparator(u',');
    const struct {
        const char* name;
        PolygonF barrier;
        bool missing;
        bool far;
    } cases[] = {
        {"wall", line({{3, -50}, {3, 50}}), false, false},
        {"island", line({{-1, -7}, {-4, -1}, {-4, 3}, {4, 3}, {4, -1}, {1, -7}}), true, false},
        {"gap of 1 m", line({{-0.5, 20}, {-0.5, -0.5}, {0.5, -0.5}, {0.5, 20}}), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A BS 5837 tree with a 50 cm stem: a circle of 6 m.
        TreeDrawing d;
        d.zoneRule = RootZoneRule::Bs5837;
        d.radiusX1 = d.radiusX2 = d.radiusY1 = d.radiusY2 = 4;
        d.rootOffset = 1.5;
        d.radiusTrunk = 0.25;
        d.initialPoints = 180;
        d.pixelSize = 2;
        d.margin = 1.25;
        buildTreeOutlines(d);
        ASSERT_TRUE(cutRootZoneKeepingArea(d, c.barrier, {}));
        d.rootCut = true;

        ReportInput input;
        input.drawing = &d;
        input.figures = computeReportFigures(d);
        input.paths = reportPathsFor(QStringLiteral("/tmp/Eiche.qlf"));
        input.bitmapWidth = 1024;
        input.bitmapHeight = 768;
        const QString page = buildReportLines(input).join(u'\n');

        const QString missing = htmlEscape(areaNotKeptMessage() + QLatin1Char(' ') + areaShortfallMessage(d.areaShortfall));
        EXPECT_EQ(page.contains(missing), c.missing);
        EXPECT_EQ(page.contains(QStringLiteral("Die Barrieren lassen für")), c.missing);
        const QString far = htmlEscape(areaReachesFarMessage(zoneReach(d.rootPolygon), 6.0));
        EXPECT_EQ(page.contains(far), c.far);
        EXPECT_EQ(page.contains(QStringLiteral("mehr als das Dreifache")), c.far);
        if (c.far) {
            EXPECT_TRUE(page.contains(QStringLiteral("der 6,0 m der Wurzelzone ohne Barrieren")));
        }
    }
    setUserDecimalSeparator(QChar());
}

} // namespace

// The zone rule's section of the report and its reading for the status bar.

#include "report/HtmlReport.h"
#include "report/ZoneReport.h"

#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"

#include <gtest/gtest.h>

namespace {

// A tree with a crown of 4 m and a stem of 50 cm: an RPA of 6 m after
// BS 5837:2012, a TPZ of 6 m after AS 4970-2009. One damage area of 5 m2
// south-east of the trunk, 2.5 m wide, from `damageLeft` metres out.
class ZoneReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        setUserDecimalSeparator(u',');
        m_drawing.radiusX1 = m_drawing.radiusX2 = m_drawing.radiusY1 = m_drawing.radiusY2 = 4;
        m_drawing.rootOffset = 1.5;
        m_drawing.radiusTrunk = 0.25;
        m_drawing.trunkPerimeter = 157;
        m_drawing.initialPoints = 180;
        m_drawing.pixelSize = 2;
        m_drawing.margin = 1.25;
    }
    void TearDown() override { setUserDecimalSeparator(QChar()); }

    void build(RootZoneRule rule, double damageLeft = 2.0)
    {
        m_drawing.zoneRule = rule;
        buildTreeOutlines(m_drawing);
        m_drawing.damageAreas = {{{damageLeft, -2}, {damageLeft + 2.5, -2}, {damageLeft + 2.5, 0}, {damageLeft, 0}}};
        m_drawing.activeDamage = 0;
    }

    QStringList reportLines()
    {
        ReportInput input;
        input.drawing = &m_drawing;
        input.figures = computeReportFigures(m_drawing);
        input.paths = reportPathsFor(QStringLiteral("/tmp/Eiche.qlf"));
        input.bitmapWidth = 1024;
        input.bitmapHeight = 768;
        return buildReportLines(input);
    }

    // The value cell of the section's row with this caption.
    static QString valueOf(const QStringList& lines, const QString& caption)
    {
        const QString s = QStringLiteral("</TD><TD WIDTH=\"70%\"  style=\"border-left:0px; border-top:0px; border-bottom:0px;\">");
        for (const QString& line : lines)
            if (line.contains(QStringLiteral(">") + caption + s))
                return line.mid(line.indexOf(s) + s.size()).chopped(5);
        return QStringLiteral("<missing>");
    }

    TreeDrawing m_drawing;
};

TEST_F(ZoneReportTest, Bs5837SectionFollowsTheResult)
{
    build(RootZoneRule::Bs5837);
    const QStringList lines = reportLines();
    // After the result table (which ends at line 77) and before the drawing.
    ASSERT_GE(lines.size(), 80);
    EXPECT_EQ(lines.at(77), QStringLiteral("<TABLE WIDTH=\"100%\">"));
    EXPECT_TRUE(lines.at(78).contains(QStringLiteral("<B>Schutzzone nach Norm</B>")));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Regel:")), QStringLiteral(u"BS 5837:2012, Wurzelschutzfläche (RPA)"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Stammdurchmesser nach der Norm:")), QStringLiteral("50 cm"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Radius nach der Norm:")), QStringLiteral("6,0 m"));
    // The circle's area, and in the same line what the rootable area above is.
    EXPECT_EQ(valueOf(lines, QStringLiteral(u"Fläche nach der Norm:")),
              QStringLiteral(u"113,1 m&sup2; (der Kreis der Norm; die durchwurzelbare Fläche oben, 113,1 m&sup2;, ist "
                             u"derselbe Kreis als Vieleck aus 180 Punkten)"));
    // 5 m2 of the RPA's 113.1 m2, with its base.
    EXPECT_EQ(valueOf(lines, QStringLiteral("Anteil der Zone verloren:")),
              QStringLiteral("<B>4,4 %</B> der RPA wie berechnet (Bezug der Einordnung)"));
    // No area is marked as new hard surfacing: the 20 % is not named.
    const QString reading = valueOf(lines, QStringLiteral("Einordnung nach der Norm:"));
    EXPECT_TRUE(reading.startsWith(QStringLiteral("Keine Schadensfläche ist als neue dauerhafte Versiegelung")));
    EXPECT_FALSE(reading.contains(QStringLiteral("20 %")));
    EXPECT_TRUE(reading.endsWith(QStringLiteral(u"Information für den Sachverständigen, keine Bewertung.")));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Strukturwurzelzone (SRZ):")), QStringLiteral("<missing>"));
    // The radius row of the root zone carries the circle's radius.
    EXPECT_TRUE(lines.at(59).startsWith(QStringLiteral("<TD WIDTH=\"20%\">Wurzelraum:</TD><TD WIDTH=\"20%\">6,0 m")))
        << lines.at(59).toStdString();

    EXPECT_EQ(zoneStatusText(m_drawing), QStringLiteral("BS 5837: 4,4 % der RPA wie berechnet verloren"));

    // Marked as new hard surfacing, the area is set beside the 20 %.
    m_drawing.damageKinds = {DamageKind::NewHardSurfacing};
    EXPECT_TRUE(valueOf(reportLines(), QStringLiteral("Einordnung nach der Norm:"))
                    .startsWith(QStringLiteral("Die neue dauerhafte Versiegelung liegt unter 20 %")));
    EXPECT_EQ(valueOf(reportLines(), QStringLiteral("Davon neue dauerhafte Versiegelung:")),
              QStringLiteral("4,4 % der RPA wie berechnet"));
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral("BS 5837: neue Versiegelung unter den 20 % in der RPA (4,4 % der RPA wie berechnet)"));
}

TEST_F(ZoneReportTest, As4970NamesTheStructuralRootZone)
{
    // The damage area from 1 m out reaches into an SRZ of 2.47 m.
    m_drawing.buttressDiameter = 0.5;
    build(RootZoneRule::As4970, 1.0);
    QStringList lines = reportLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Strukturwurzelzone (SRZ):")),
              QStringLiteral(u"2,5 m, Schadensflächen reichen in die SRZ"));
    EXPECT_TRUE(valueOf(lines, QStringLiteral("Einordnung nach der Norm:")).startsWith(QStringLiteral("10 % der TPZ oder mehr")));
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral(u"AS 4970-2009: erheblicher Eingriff (4,4 % der TPZ wie berechnet, in der SRZ)"));

    // Outside the SRZ and below 10 %: minor, in English too.
    build(RootZoneRule::As4970, 3.0);
    lines = reportLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Strukturwurzelzone (SRZ):")),
              QStringLiteral(u"2,5 m, keine Schadensfläche reicht in die SRZ"));
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral("AS 4970-2009: minor encroachment (4,4 % of the TPZ as calculated, outside the SRZ)"));
    EXPECT_TRUE(zoneReportLines(m_drawing).join(QString()).contains(QStringLiteral("describes this as a minor encroachment")));

    // Without the diameter above the root buttress the SRZ is not
    // determined, and the reading says so instead of calling it minor.
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    m_drawing.buttressDiameter = 0.0;
    lines = reportLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Strukturwurzelzone (SRZ):")),
              QStringLiteral(u"nicht bestimmt, der Durchmesser über dem Wurzelanlauf fehlt: die SRZ wurde nicht geprüft"));
    const QString reading = valueOf(lines, QStringLiteral("Einordnung nach der Norm:"));
    EXPECT_TRUE(reading.contains(QStringLiteral(u"die SRZ wurde nicht geprüft"))) << reading.toStdString();
    EXPECT_FALSE(reading.contains(QStringLiteral(u"beschreibt dies als geringfügigen Eingriff")));
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral(u"AS 4970-2009: nicht als geringfügig einzuordnen, SRZ nicht geprüft (4,4 % der TPZ wie "
                             u"berechnet)"));
}

TEST_F(ZoneReportTest, DefaultRuleAddsNothing)
{
    build(RootZoneRule::CrownMargin);
    EXPECT_TRUE(zoneReportLines(m_drawing).isEmpty());
    EXPECT_TRUE(zoneStatusText(m_drawing).isEmpty());
    const QStringList lines = reportLines();
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("Schutzzone nach Norm")));
    // The drawing's table follows the result table at once.
    EXPECT_EQ(lines.at(77), QStringLiteral("<TABLE WIDTH=\"100%\">"));
    EXPECT_EQ(lines.at(78), QStringLiteral("<TD>"));
}

// A share beside a limit is never rounded onto it.
TEST(ShareFormat, MoreDecimalsWhereOneWouldShowTheLimit)
{
    const struct {
        double share;
        std::vector<double> limits;
        const char* text;
    } cases[] = {
        {9.96, {10.0}, "9,96"},
        {9.994, {10.0}, "9,99"},
        {9.9999999, {10.0}, "9,999999"},
        {10.0, {10.0}, "10,0"},
        {10.04, {10.0}, "10,04"},
        {19.96, {20.0}, "19,96"},
        {19.94, {20.0}, "19,9"},
        {20.0001, {20.0}, "20,0001"},
        {15.0, {10.0}, "15,0"},
        {9.96, {}, "10,0"},
        {24.97, {10.0, 25.0}, "24,97"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatShare(c.share, c.limits, u','), QString::fromLatin1(c.text));
    }
}

// After a barrier the report gives the share of the TPZ as calculated (the
// reading's base) and that of the TPZ after the barrier; the area row says
// what the rootable area above is.
TEST_F(ZoneReportTest, TrimmedZoneShowsBothSharesWithTheirBases)
{
    m_drawing.buttressDiameter = 0.5;
    build(RootZoneRule::As4970, 3.0);
    m_drawing.rootCut = true;
    m_drawing.rootPolygon = {{4, -6}, {4, 6}, {-6, 6}, {-6, -6}};   // 120 m² of the TPZ's square, cut at x = 4
    QStringList lines = reportLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Anteil der Zone verloren:")),
              QStringLiteral("<B>4,4 %</B> der TPZ wie berechnet (Bezug der Einordnung); 4,2 % der TPZ nach der "
                             "Barriere"));
    EXPECT_EQ(valueOf(lines, QStringLiteral(u"Fläche nach der Norm:")),
              QStringLiteral(u"113,1 m&sup2; (der Kreis der Norm; die durchwurzelbare Fläche oben, 120,0 m&sup2;, ist "
                             u"die Zone, wie sie gezeichnet ist)"));
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral(u"AS 4970-2009: geringfügiger Eingriff (4,4 % der TPZ wie berechnet, außerhalb der SRZ)"));
    m_drawing.shareBase = ShareBase::ZoneAsDrawn;
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral(u"AS 4970-2009: geringfügiger Eingriff (4,2 % der TPZ nach der Barriere, außerhalb der "
                             u"SRZ)"));
    // No damage area: no encroachment, nothing to compensate.
    m_drawing.damageAreas.clear();
    m_drawing.activeDamage = -1;
    EXPECT_EQ(zoneStatusText(m_drawing), QStringLiteral("AS 4970-2009: kein Eingriff"));
    EXPECT_TRUE(zoneReportLines(m_drawing).join(QString()).contains(QStringLiteral("kein Eingriff in die TPZ")));
    EXPECT_FALSE(zoneReportLines(m_drawing).join(QString()).contains(QStringLiteral("ausgeglichen")));
}

// AS 4970:2025: the NRZ and the TPZ both named, the tier limits from the
// settings, and "not set" while there are none.
TEST_F(ZoneReportTest, As4970Of2025NamesTheNrzTheTpzAndTheTierLimits)
{
    m_drawing.buttressDiameter = 0.5;
    build(RootZoneRule::As4970Of2025, 3.0);
    QStringList lines = reportLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Regel:")),
              QStringLiteral("AS 4970:2025, rechnerische Wurzelzone (NRZ) und Baumschutzzone (TPZ)"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Radius der NRZ nach der Norm:")), QStringLiteral("6,0 m"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Baumschutzzone (TPZ):")),
              QStringLiteral(u"gleich der NRZ (vom Sachverständigen nicht geändert)"));
    QString reading = valueOf(lines, QStringLiteral("Einordnung nach der Norm:"));
    EXPECT_TRUE(reading.startsWith(QStringLiteral(u"4,4 % der NRZ wie berechnet verloren, keine Schadensfläche reicht in die SRZ. Die "
                                                  u"Grenzen der Stufen")))
        << reading.toStdString();
    EXPECT_TRUE(reading.contains(QStringLiteral("nicht gesetzt")));
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral(u"AS 4970 (2025): Stufengrenzen nicht gesetzt (4,4 % der NRZ wie berechnet, außerhalb der "
                             u"SRZ)"));

    // With the expert's limits: a tier; into the SRZ: major whatever they are.
    const ZoneTierLimits limits{3.0, 20.0};
    EXPECT_EQ(zoneStatusText(m_drawing, limits),
              QStringLiteral(u"AS 4970 (2025): mittlerer Eingriff (4,4 % der NRZ wie berechnet, außerhalb der SRZ)"));
    EXPECT_TRUE(zoneReportLines(m_drawing, limits).join(QString()).contains(
        QStringLiteral("3,0 % oder mehr und weniger als 20,0 %, außerhalb der SRZ: nach AS 4970:2025 ein mittlerer "
                       "Eingriff")));
    build(RootZoneRule::As4970Of2025, 1.0);
    EXPECT_EQ(zoneStatusText(m_drawing),
              QStringLiteral(u"AS 4970 (2025): erheblicher Eingriff (4,4 % der NRZ wie berechnet, in der SRZ)"));
    reading = valueOf(reportLines(), QStringLiteral("Einordnung nach der Norm:"));
    EXPECT_TRUE(reading.startsWith(QStringLiteral("Ein Eingriff in die SRZ")));
    EXPECT_TRUE(reading.endsWith(QStringLiteral(u"Information für den Sachverständigen, keine Bewertung.")));

    // The expert's own TPZ radius is named beside the NRZ.
    m_drawing.tpzRadius = 5.0;
    buildTreeOutlines(m_drawing);
    EXPECT_TRUE(valueOf(reportLines(), QStringLiteral("Baumschutzzone (TPZ):"))
                    .startsWith(QStringLiteral(u"Radius 5,0 m, vom Sachverständigen festgelegt")));
}

} // namespace

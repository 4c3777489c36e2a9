// The plan dialog says whether the drawing fits and names the largest scale
// that does; the site position fields take all three values or none and
// look the EPSG code up; the dialog of points on the plan zooms about the
// middle or the pointer.

#include "ui/ExportDialog.h"
#include "ui/SheetDialog.h"
#include "ui/SitePlanPointsDialog.h"
#include "ui/SitePositionFields.h"

#include "ui/TreeDataDialog.h"

#include "export/GisExport.h"
#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"
#include "view/SitePlanSource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>

namespace {

TreeDrawing oak()
{
    TreeDrawing d;
    d.radiusX1 = d.radiusX2 = d.radiusY1 = d.radiusY2 = 5.0;
    d.rootOffset = 1.5;
    d.radiusTrunk = 0.5;
    d.initialPoints = 36;
    d.pixelSize = 1.0;
    d.margin = 1.25;
    buildTreeOutlines(d);
    return d;
}

}  // namespace

TEST(SheetDialog, OkOnlyWhenTheDrawingFitsAndTheLargestScaleNamed)
{
    const QString savedLanguage = currentLanguage();
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    const TreeDrawing d = oak();   // 13 m across
    const AppSettings settings;
    SheetDialog dialog(d, settings);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
    auto* status = dialog.findChild<QLabel*>(QStringLiteral("planStatus"));

    SheetRequest request;
    request.paper = PaperSize::A4;
    request.orientation = PaperOrientation::Portrait;
    request.scale = 50;
    dialog.setChoice(request, SheetDialog::Output::Svg);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(status->text(), QStringLiteral("At 1:50 the drawing does not fit A4 Portrait. The largest scale at which "
                                             "it fits is 1:100."));
    EXPECT_FALSE(dialog.sheet().has_value());

    // The largest that fits, chosen in the box.
    auto* scale = dialog.findChild<QComboBox*>(QStringLiteral("scaleBox"));
    scale->setCurrentIndex(scale->findData(0));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(status->text(), QStringLiteral("The drawing fits at 1:100 on A4."));
    ASSERT_TRUE(dialog.sheet().has_value());
    EXPECT_EQ(dialog.sheet()->scale, 100);
    EXPECT_EQ(dialog.output(), SheetDialog::Output::Svg);
    EXPECT_EQ(dialog.request().paper, PaperSize::A4);
    setCurrentLanguage(savedLanguage);
    reloadLanguageTable();
}

TEST(SitePositionFields, AllThreeOrNone)
{
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SitePositionFields fields;
    EXPECT_TRUE(fields.isValid());
    EXPECT_FALSE(fields.site().has_value());

    const struct {
        const char* easting;
        const char* northing;
        const char* epsg;
        bool valid;
    } cases[] = {
        {"412345,5", "5312345,25", "25832", true},
        {"412345,5", "", "25832", false},
        {"412345.5", "5312345,25", "25832", false},   // not the German separator
        {"412345,5", "5312345,25", "0", false},
        {"412345,5", "5312345,25", "1000000", false},
        {"2000000000", "5312345,25", "25832", false},
        {"", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.easting) + " " + c.northing + " " + c.epsg);
        fields.eastingEdit()->setText(QString::fromUtf8(c.easting));
        fields.northingEdit()->setText(QString::fromUtf8(c.northing));
        fields.epsgEdit()->setText(QString::fromUtf8(c.epsg));
        EXPECT_EQ(fields.isValid(), c.valid);
    }
    fields.eastingEdit()->setText(QStringLiteral("412345,5"));
    fields.northingEdit()->setText(QStringLiteral("5312345,25"));
    fields.epsgEdit()->setText(QStringLiteral("25832"));
    ASSERT_TRUE(fields.site().has_value());
    EXPECT_EQ(fields.site()->easting, 412345.5);
    EXPECT_EQ(fields.site()->northing, 5312345.25);
    EXPECT_EQ(fields.site()->epsg, 25832);

    // A position shown and left alone comes back exactly, digits beyond the
    // millimetres shown included.
    fields.setSite(SitePosition{412345.123456, 5312345.0, 4647});
    EXPECT_EQ(fields.eastingEdit()->text(), QStringLiteral("412345,123"));
    EXPECT_EQ(fields.northingEdit()->text(), QStringLiteral("5312345"));
    EXPECT_EQ(fields.site()->easting, 412345.123456);
    QLocale::setDefault(savedLocale);
}

namespace {

// The export's module as far as the fields use it: two codes it knows.
CrsCheck fakeCheckCrs(int epsg, QString* name)
{
    if (epsg == 25832) {
        *name = QStringLiteral("ETRS89 / UTM zone 32N");
        return CrsCheck::ProjectedInMetres;
    }
    if (epsg == 4326) {
        *name = QStringLiteral("WGS 84");
        return CrsCheck::NotProjectedInMetres;
    }
    return CrsCheck::Unknown;
}
const GisExportFunctions fakeModule{nullptr, fakeCheckCrs};

}  // namespace

// The EPSG code is looked up where it is typed, in the export dialog and in
// the tree data dialog: a projected CRS in metres is named, an unknown code
// and a geographic CRS are refused at once with the reason, and OK waits
// for a usable code.
TEST(SitePositionFields, CodeIsLookedUpWhereItIsTyped)
{
    const QString savedLanguage = currentLanguage();
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    registerGisExport(&fakeModule);
    TreeDrawing drawing = oak();
    const struct {
        const char* epsg;
        const char* shown;
        bool usable;
    } cases[] = {
        {"25832", "ETRS89 / UTM zone 32N", true},
        {"4326", "EPSG:4326 (WGS 84) is not a projected coordinate system in metres.", false},
        {"999998", "EPSG:999998 is not a known coordinate system.", false},
        {"25832", "ETRS89 / UTM zone 32N", true},   // known from before: at once
    };
    for (const bool treeData : {false, true}) {
        SCOPED_TRACE(treeData ? "tree data dialog" : "export dialog");
        std::unique_ptr<QDialog> dialog;
        if (treeData) {
            auto tree = std::make_unique<TreeDataDialog>(drawing);
            tree->setNewDrawing(false);
            dialog = std::move(tree);
        } else {
            dialog = std::make_unique<ExportDialog>(std::nullopt);
        }
        dialog->show();
        auto* fields = dialog->findChild<SitePositionFields*>(QStringLiteral("siteFields"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("siteCrsLabel"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_TRUE(fields && label && ok);
        fields->eastingEdit()->setText(QStringLiteral("412345.5"));
        fields->northingEdit()->setText(QStringLiteral("5312345.25"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.epsg);
            fields->epsgEdit()->clear();
            EXPECT_TRUE(label->text().isEmpty());
            fields->epsgEdit()->setText(QString::fromUtf8(c.epsg));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !label->text().isEmpty(); }, 5000));
            EXPECT_EQ(label->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(fields->isValid(), c.usable);
            EXPECT_EQ(ok->isEnabled(), c.usable);
            EXPECT_EQ(fields->epsgEdit()->accessibleDescription(), label->text());
        }
    }
    registerGisExport(nullptr);
    setCurrentLanguage(savedLanguage);
    reloadLanguageTable();
}

// The dialog where points are clicked on the plan zooms as the main window
// does: "+" and "−" about the middle of the view, Ctrl+wheel about the
// pointer, keeping the plan point there where it is.
TEST(SitePlanPointsDialog, ZoomKeepsThePlanPointAtTheMiddleOrUnderThePointer)
{
    QTemporaryDir dir;
    const QString scan = dir.filePath(QStringLiteral("scan.png"));
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(scan));
    SitePlanOpenResult plan = openPlanSource(scan);
    ASSERT_TRUE(plan.source);
    SitePlanPointsDialog dialog(*plan.source, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* area = dialog.findChild<QScrollArea*>(QStringLiteral("planScrollArea"));
    auto* page = dialog.findChild<QWidget*>(QStringLiteral("planPage"));
    ASSERT_TRUE(area && page);
    QWidget* viewport = area->viewport();

    // The plan point at a viewport position: a click there marks it.
    auto planAt = [&](QPoint pos) {
        QApplication::processEvents();
        const QPoint onPage = page->mapFrom(viewport, pos);
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, onPage);
        return dialog.points().back();
    };
    auto wheel = [&](QPoint pos, int notches, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(pos), QPointF(viewport->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // Within a screen pixel and a half at the coarser of two zooms.
    auto near = [](PointF a, PointF b, double tolerance) {
        return std::hypot(a.x - b.x, a.y - b.y) <= tolerance;
    };
    const double fitted = 3000.0 / page->width();   // plan pixels a screen pixel at zoom 1

    auto* zoomIn = dialog.findChild<QPushButton*>(QStringLiteral("zoomInButton"));
    auto* zoomOut = dialog.findChild<QPushButton*>(QStringLiteral("zoomOutButton"));
    for (QPushButton* button : {zoomIn, zoomIn, zoomOut}) {
        SCOPED_TRACE(button->objectName().toStdString() + " at zoom " + std::to_string(dialog.zoom()));
        // The middle as it is now: scroll bars that come take their room.
        const QPoint middle = viewport->rect().center();
        const PointF before = planAt(middle);
        const int zoom = dialog.zoom();
        button->click();
        ASSERT_NE(dialog.zoom(), zoom);
        EXPECT_TRUE(near(planAt(middle), before, 1.5 * fitted / std::min(zoom, dialog.zoom())));
    }
    EXPECT_EQ(dialog.zoom(), 2);

    // Ctrl+wheel about the pointer, in and out (the plan is at most 16
    // megapixels: 4 is the largest zoom here); the plain wheel only scrolls.
    const QPoint pointer(viewport->width() / 4, viewport->height() / 3);
    for (const int notches : {1, -2, 1}) {
        SCOPED_TRACE(notches);
        const PointF before = planAt(pointer);
        const int zoom = dialog.zoom();
        wheel(pointer, notches, Qt::ControlModifier);
        ASSERT_NE(dialog.zoom(), zoom);
        EXPECT_TRUE(near(planAt(pointer), before, 1.5 * fitted / std::min(zoom, dialog.zoom())));
    }
    EXPECT_EQ(dialog.zoom(), 2);
    const int zoom = dialog.zoom();
    wheel(pointer, -1, Qt::NoModifier);
    EXPECT_EQ(dialog.zoom(), zoom);
}

// The site plan in the main window: chosen, scaled, placed and turned through
// the View menu's plan commands and their dialogs, each an undo step that
// gives back the picture and the file before it; a plan whose file is
// missing; the plan in the exported and the report picture; plans made to
// crash, hang or exhaust the program, named in a message with the drawing
// unchanged.

#include "MainWindowFixture.h"
#include "../support/HostilePlans.h"

#include "ui/SitePlanController.h"
#include "ui/SheetDialog.h"
#include "ui/SitePlanOpacityDialog.h"
#include "ui/SitePlanPdfDialog.h"
#include "ui/SitePlanPointsDialog.h"
#include "ui/SitePlanTurnDialog.h"

#include "geometry/SitePlanPlacement.h"
#include "model/DrawingFile.h"
#include "model/OutputMark.h"
#include "report/ReportWriter.h"
#include "view/SitePlanHelper.h"

#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QInputDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUndoStack>

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// An A4 page at 1:100 with a 4 m square (40 mm on paper) whose corners carry
// black disks 0.4 m across; its lower-left corner lies at plan point
// (100, 400).
void writeSquarePlan(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double side = 40 * kPointsPerMillimetre;
    for (const QPointF c : {QPointF(0, 0), QPointF(side, 0), QPointF(side, -side), QPointF(0, -side)})
        painter.drawEllipse(QPointF(100, 400) + c, 2 * kPointsPerMillimetre, 2 * kPointsPerMillimetre);
}
const PointF corner{100, 400};
const double side = 40 * kPointsPerMillimetre;

class MainWindowPlanTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_planFile = m_temp.filePath(QStringLiteral("site.pdf"));
        writeSquarePlan(m_planFile);
    }

    // What Save would write now.
    QByteArray savedBytes() const
    {
        QFile file(m_knownFile);
        const QByteArray existing = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return drawingFileBytes(existing, m_drawing, m_temp.path());
    }

    // Ansicht > Lageplan > Lageplan wählen: the PDF at 1:scale, the trunk on
    // the plan point given.
    void choosePlan(int scale, PointF trunk)
    {
        m_window->setFileDialogRunner([this](QFileDialog&) { return m_planFile; });
        onNextModal<SitePlanPdfDialog>([scale](SitePlanPdfDialog* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("scaleSpin"))->setValue(scale);
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        answerPoints({trunk});
        action("choosePlanAction")->trigger();
    }

    static void answerPoints(std::vector<PointF> points)
    {
        onNextModal<SitePlanPointsDialog>([points](SitePlanPointsDialog* dialog) {
            for (const PointF p : points)
                dialog->clickPlanPoint(p);
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    }

    // The darkest of the pixels within one pixel of world point p.
    int darkestNear(const QImage& image, PointF p) const
    {
        const PixelPoint at = worldToScreen(m_window->pictureMapping(), p);
        int darkest = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::max(darkest, 255 - qGray(image.pixel(at.x + dx, at.y + dy)));
        return darkest;
    }

    QString m_planFile;
};

// Each plan step through the menu is one step of the history; its undo gives
// back the picture and the file content of before, its redo those after.
TEST_F(MainWindowPlanTest, EachPlanStepIsUndoneWithItsPictureAndFile)
{
    openKnownDrawing();
    const QUndoStack* history = m_document.undoStack();
    struct Step {
        const char* name;
        std::function<void()> run;
        bool changesPicture;
    };
    const Step steps[] = {
        {"choose", [&] { choosePlan(100, corner); }, true},
        {"PDF scale",
         [&] {
             onNextModal<SitePlanPdfDialog>([](SitePlanPdfDialog* dialog) {
                 dialog->findChild<QSpinBox*>(QStringLiteral("scaleSpin"))->setValue(50);
                 dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
             });
             action("planPdfScaleAction")->trigger();
         },
         true},
        {"calibrated by two points",
         [&] {
             answerPoints({corner, {corner.x + side, corner.y}});
             onNextModal<QInputDialog>([](QInputDialog* dialog) {
                 dialog->setDoubleValue(4.0);
                 dialog->accept();
             });
             action("calibratePlanAction")->trigger();
         },
         true},
        {"placed", [&] { answerPoints({{corner.x + side, corner.y}}); action("placePlanAction")->trigger(); }, true},
        {"turned by a typed north",
         [&] {
             onNextModal<SitePlanTurnDialog>([](SitePlanTurnDialog* dialog) {
                 dialog->findChild<QDoubleSpinBox*>(QStringLiteral("planNorthSpin"))->setValue(-37.0);
                 dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
             });
             action("turnPlanAction")->trigger();
         },
         true},
        {"turned by a line",
         [&] {
             onNextModal<SitePlanTurnDialog>([](SitePlanTurnDialog* dialog) {
                 dialog->findChild<QPushButton*>(QStringLiteral("lineButton"))->click();
             });
             // The square's left side, bottom to top, runs north.
             answerPoints({corner, {corner.x, corner.y - side}});
             onNextModal<QInputDialog>([](QInputDialog* dialog) {
                 dialog->setDoubleValue(0.0);
                 dialog->accept();
             });
             action("turnPlanAction")->trigger();
         },
         true},
        {"faded",
         [&] {
             onNextModal<SitePlanOpacityDialog>([](SitePlanOpacityDialog* dialog) {
                 dialog->findChild<QSpinBox*>(QStringLiteral("opacitySpin"))->setValue(100);
                 dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
             });
             action("planOpacityAction")->trigger();
         },
         true},
        {"locked", [&] { action("lockPlanAction")->trigger(); }, false},
        {"hidden", [&] { action("showPlanAction")->trigger(); }, true},
        {"removed", [&] { action("removePlanAction")->trigger(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QImage picture = m_window->picture().copy();
        const QByteArray file = savedBytes();
        const int count = history->count();
        step.run();
        ASSERT_EQ(history->count(), count + 1);
        EXPECT_TRUE(m_window->isDrawingModified());
        EXPECT_NE(savedBytes(), file);
        EXPECT_EQ(m_window->picture() != picture, step.changesPicture);
        const QImage after = m_window->picture().copy();
        const QByteArray afterFile = savedBytes();

        action("undoAction")->trigger();
        EXPECT_EQ(m_window->picture(), picture);
        EXPECT_EQ(savedBytes(), file);
        action("redoAction")->trigger();
        EXPECT_EQ(m_window->picture(), after);
        EXPECT_EQ(savedBytes(), afterFile);
    }
}

// Chosen at 1:100 with the trunk on the square's corner, the plan's disks lie
// on the square's corners in the picture; turned by the square's left side
// as north, the square stands as it did.
TEST_F(MainWindowPlanTest, PlanLiesWhereItsScaleAndTrunkPutIt)
{
    openKnownDrawing();
    choosePlan(100, corner);
    const SitePlanUnderlay& plan = m_drawing.underlay;
    EXPECT_EQ(plan.file, m_planFile);
    EXPECT_DOUBLE_EQ(plan.placement.metresPerUnit, metresPerPdfPoint(100));
    EXPECT_EQ(plan.opacity, 50);
    EXPECT_EQ(m_document.undoStack()->undoText(), QStringLiteral("Lageplan wählen"));
    // Half as dark as the black disks at 50 %, over white.
    for (const PointF world : {PointF{0, 4}, PointF{4, 4}, PointF{4, 0}})
        EXPECT_GE(darkestNear(m_window->picture(), world), 100) << world.x << ", " << world.y;
    EXPECT_TRUE(child<QLabel>("planStatusLabel")->text().contains(QStringLiteral("1:100")));
    EXPECT_TRUE(child<QLabel>("planStatusLabel")->isVisible());
}

// A plan whose file is missing: the drawing loads, the status panel and a
// message name the file, and saving writes its section back byte for byte.
// Found again, the plan keeps its scale, place and north.
TEST_F(MainWindowPlanTest, MissingPlanIsNamedKeptAndFoundAgain)
{
    const QByteArray section = "[Underlay]\r\nFile = plans/gone.pdf\r\nPage=1\r\nMetresPerUnit=0.0352777777777778\r\n"
                               "TrunkX=100\r\nTrunkY=400.00\r\nRotation=0\r\nOpacity=60\r\nShown=1\r\nLocked=0\r\n";
    openWindow();
    m_knownFile = m_temp.filePath(QStringLiteral("known.qlf"));
    QFile source(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile file(m_knownFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(source.readAll() + section);
    file.close();

    QString message;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(m_window->openDrawing(m_knownFile));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }, 10000));
    EXPECT_TRUE(message.contains(QStringLiteral("gone.pdf"))) << message.toStdString();
    // The panel says it is missing; its tool tip names the file.
    EXPECT_TRUE(child<QLabel>("planStatusLabel")->toolTip().contains(QStringLiteral("gone.pdf")));
    EXPECT_FALSE(action("turnPlanAction")->isEnabled());

    keys(Qt::Key_S, Qt::ControlModifier);
    QFile saved(m_knownFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().endsWith(section));
    saved.close();

    // Found again through the message: the new file, the old placement.
    m_window->setFileDialogRunner([this](QFileDialog&) { return m_planFile; });
    onNextModal<QMessageBox>([](QMessageBox* box) { box->findChild<QPushButton*>(QStringLiteral("findPlanButton"))->click(); });
    ASSERT_TRUE(m_window->openDrawing(m_knownFile));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_drawing.underlay.file == m_planFile; }, 10000));
    EXPECT_EQ(m_drawing.underlay.placement.trunk.y, 400.0);
    EXPECT_EQ(m_drawing.underlay.opacity, 60);
    EXPECT_TRUE(child<QLabel>("planStatusLabel")->text().contains(QStringLiteral("1:100")));
    EXPECT_GE(darkestNear(m_window->picture(), {4, 4}), 100);
}

// The exported picture is the picture shown, plan included; the report
// picture shows the plan too, and without it is what it was.
TEST_F(MainWindowPlanTest, ExportedAndReportPicturesShowThePlan)
{
    openKnownDrawing();
    const QImage reportWithout = makeReportPicture(m_drawing, m_settings);
    choosePlan(100, corner);

    const QString bitmap = m_temp.filePath(QStringLiteral("export.bmp"));
    m_window->setFileDialogRunner([&](QFileDialog&) { return bitmap; });
    m_window->exportPicture();
    const QImage exported(bitmap);
    ASSERT_FALSE(exported.isNull());
    EXPECT_EQ(exported.convertToFormat(QImage::Format_RGB32), m_window->picture().convertToFormat(QImage::Format_RGB32));

    const QImage report = makeReportPicture(m_drawing, m_settings, nullptr, &m_window->planController()->sources());
    ASSERT_EQ(report.size(), reportWithout.size());
    EXPECT_NE(report, reportWithout);
    action("showPlanAction")->trigger();
    EXPECT_EQ(makeReportPicture(m_drawing, m_settings), reportWithout);
}

// With a plan shown, the figures in the status bar are never cut for the
// plan's panel, in each language, at the window's first size: the panel is
// short and gives way, its tool tip has the whole state.
TEST_F(MainWindowPlanTest, StatusBarShowsTheFiguresWholeBesideThePlan)
{
    for (const char* language : {"DE", "EN", "FR"}) {
        useLanguage(QLatin1String(language));
        m_window.reset();
        m_document.close();
        openKnownDrawing();
        choosePlan(100, corner);
        drawDamageLine(2.0);
        {
            SCOPED_TRACE(language);
            m_window->resize(832, 606);
            QApplication::processEvents();
            const auto* figures = child<QLabel>("liveFiguresLabel");
            ASSERT_FALSE(figures->text().isEmpty());
            EXPECT_GE(figures->contentsRect().width(), figures->fontMetrics().horizontalAdvance(figures->text()))
                << figures->text().toStdString();
            const auto* plan = child<QLabel>("planStatusLabel");
            EXPECT_TRUE(plan->isVisible());
            EXPECT_TRUE(plan->toolTip().contains(QStringLiteral("1:100"))) << plan->toolTip().toStdString();
        }
    }
}

// A zoom shows the plan at once, scaled from the picture before, and at the
// new scale's own resolution a moment later.
TEST_F(MainWindowPlanTest, ZoomShowsThePlanAtOnceAndSharpSoonAfter)
{
    openKnownDrawing();
    choosePlan(100, corner);
    action("zoom200Action")->trigger();
    ASSERT_EQ(m_window->picture().size(), QSize(2 * kKnownSide, 2 * kKnownSide));
    const QImage standIn = m_window->picture().copy();
    EXPECT_GE(darkestNear(standIn, {4, 4}), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->picture() != standIn; }, 5000));
    EXPECT_GE(darkestNear(m_window->picture(), {4, 4}), 100);
    // Nothing more comes: the plan is up to date.
    const QImage sharp = m_window->picture().copy();
    QTest::qWait(400);
    EXPECT_EQ(m_window->picture(), sharp);
}

// A scan has no scale of its own: two points clicked on it and their
// distance typed give it one, then the trunk is clicked; one step.
TEST_F(MainWindowPlanTest, ScanIsScaledByTwoPointsAndTheirDistance)
{
    openKnownDrawing();
    const QString scan = m_temp.filePath(QStringLiteral("scan.png"));
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(scan));
    m_window->setFileDialogRunner([&](QFileDialog&) { return scan; });
    // Two points 400 pixels apart are 10 m: 2.5 cm per pixel.
    answerPoints({{100, 800}, {500, 800}});
    onNextModal<QInputDialog>([](QInputDialog* dialog) {
        dialog->setDoubleValue(10.0);
        dialog->accept();
    });
    answerPoints({{600, 450}});
    action("choosePlanAction")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_document.undoStack()->count() == 1; }, 10000));
    const SitePlanUnderlay& plan = m_drawing.underlay;
    EXPECT_EQ(plan.file, scan);
    EXPECT_DOUBLE_EQ(plan.placement.metresPerUnit, 0.025);
    EXPECT_EQ(plan.placement.trunk.x, 600.0);
    EXPECT_EQ(plan.placement.trunk.y, 450.0);
    EXPECT_TRUE(child<QLabel>("planStatusLabel")->text().contains(QStringLiteral("2,5 cm"))
                || child<QLabel>("planStatusLabel")->text().contains(QStringLiteral("2.5 cm")))
        << child<QLabel>("planStatusLabel")->text().toStdString();
    EXPECT_FALSE(action("planPdfScaleAction")->isEnabled());
}

// Cancel at any step of choosing a plan leaves the drawing as it was: no
// plan, no step, not changed. A scan names no scale before its two points
// and their distance give it one.
TEST_F(MainWindowPlanTest, CancelAtAnyStepOfChoosingLeavesTheDrawing)
{
    openKnownDrawing();
    const QString scan = m_temp.filePath(QStringLiteral("scan.png"));
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(scan));

    auto cancelPoints = [] {
        onNextModal<SitePlanPointsDialog>([](SitePlanPointsDialog* dialog) {
            dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        });
    };
    auto typeDistance = [](bool accept) {
        onNextModal<QInputDialog>([accept](QInputDialog* dialog) {
            dialog->setDoubleValue(10.0);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    };
    struct Case {
        const char* name;
        bool pdf;
        std::function<void()> answers;
    };
    const Case cases[] = {
        {"scan, the two points", false, [&] { cancelPoints(); }},
        {"scan, their distance", false,
         [&] {
             answerPoints({{100, 800}, {500, 800}});
             typeDistance(false);
         }},
        {"scan, the trunk", false,
         [&] {
             answerPoints({{100, 800}, {500, 800}});
             typeDistance(true);
             cancelPoints();
         }},
        {"PDF, its page and scale", true,
         [] {
             onNextModal<SitePlanPdfDialog>([](SitePlanPdfDialog* dialog) {
                 dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
             });
         }},
        {"PDF, the trunk", true,
         [&] {
             onNextModal<SitePlanPdfDialog>([](SitePlanPdfDialog* dialog) {
                 dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
             });
             cancelPoints();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = m_window->picture().copy();
        m_window->setFileDialogRunner([&](QFileDialog&) { return c.pdf ? m_planFile : scan; });
        c.answers();
        action("choosePlanAction")->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(m_drawing.underlay.present());
        EXPECT_EQ(m_document.undoStack()->count(), 0);
        EXPECT_FALSE(m_window->isDrawingModified());
        EXPECT_EQ(m_window->picture(), picture);
        EXPECT_FALSE(child<QLabel>("planStatusLabel")->isVisible());
    }

    // The scale shown at each step of a scan: none before the points, the
    // one they gave at the trunk.
    QStringList scales;
    auto noteScaleAndAnswer = [&](std::vector<PointF> points, std::function<void()> next) {
        onNextModal<SitePlanPointsDialog>([&scales, points, next](SitePlanPointsDialog* dialog) {
            scales << dialog->findChild<QLabel*>(QStringLiteral("planScale"))->text();
            for (const PointF p : points)
                dialog->clickPlanPoint(p);
            if (next)
                next();
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    };
    m_window->setFileDialogRunner([&](QFileDialog&) { return scan; });
    noteScaleAndAnswer({{100, 800}, {500, 800}}, [&] {
        typeDistance(true);
        noteScaleAndAnswer({{600, 450}}, nullptr);
    });
    action("choosePlanAction")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_document.undoStack()->count() == 1; }, 10000));
    ASSERT_EQ(scales.size(), 2);
    EXPECT_EQ(scales[0], QString());
    EXPECT_TRUE(scales[1].contains(QStringLiteral("2,5 cm")) || scales[1].contains(QStringLiteral("2.5 cm")))
        << scales[1].toStdString();
}

// Plans that the plan helper gives up on, named by the drawing file or
// chosen through the menu on a drawing with unsaved changes: a message names
// the file, the panel claims no scale, the calibration and trunk dialogs say
// so instead of a blank plan, the drawing stays as it was, and a good plan
// can be chosen after.
TEST_F(MainWindowPlanTest, PlansThatCannotBeDrawnCostAMessageAndChangeNothing)
{
    const struct {
        const char* file;
        std::function<bool(const QString&)> write;
        int openTimeoutMs;
        int renderTimeoutMs;
    } cases[] = {
        {"truncated.png", hostile::writeTruncatedPng, 10000, 5000},
        {"page-tree-holding-itself.pdf", hostile::writePageTreeHoldingItself, 1000, 5000},
        {"forms-nested-2-to-the-40.pdf", hostile::writeFormsNestedWithoutEnd, 10000, 1000},
    };
    const std::shared_ptr<void> restoreLimits(nullptr, [](void*) { setPlanHelperLimits(SitePlanHelperLimits()); });
    // Each case's drawing is left with its changes.
    answerSaveQuestion(QMessageBox::Discard);
    // Answers every dialog that shows: OK on the PDF's page and scale, and
    // what the others say, closed.
    QStringList said;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* pdf = qobject_cast<SitePlanPdfDialog*>(modal)) {
            pdf->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        } else if (auto* points = qobject_cast<SitePlanPointsDialog*>(modal)) {
            said << QStringLiteral("points: ") + points->problem();
            EXPECT_FALSE(points->findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
            points->reject();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            said << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    answer.start();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString plan = m_temp.filePath(QLatin1String(c.file));
        ASSERT_TRUE(c.write(plan));
        SitePlanHelperLimits limits;
        limits.openTimeoutMs = c.openTimeoutMs;
        limits.renderTimeoutMs = c.renderTimeoutMs;
        setPlanHelperLimits(limits);

        // Named in the drawing's [Underlay].
        said.clear();
        openWindow();
        m_knownFile = m_temp.filePath(QStringLiteral("known.qlf"));
        QFile source(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll() + "[Underlay]\r\nFile=" + QByteArray(c.file)
                                 + "\r\nMetresPerUnit=0.05\r\nTrunkX=100\r\nTrunkY=100\r\nShown=1\r\n";
        QFile file(m_knownFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(m_window->openDrawing(m_knownFile));
        m_window->grab();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 30000));
        EXPECT_TRUE(said.first().contains(QLatin1String(c.file))) << said.join('|').toStdString();
        const QString status = child<QLabel>("planStatusLabel")->text();
        EXPECT_TRUE(status.contains(QLatin1String(c.file))) << status.toStdString();
        EXPECT_FALSE(status.contains(QStringLiteral("1:")) || status.contains(QStringLiteral("Pixel ="))) << status.toStdString();
        EXPECT_EQ(savedBytes(), bytes);

        // Chosen on a drawing with unsaved changes.
        openKnownDrawing();
        drawDamageLine(2.0);
        const int steps = m_document.undoStack()->count();
        ASSERT_GT(steps, 0);
        const QByteArray before = savedBytes();
        said.clear();
        m_window->setFileDialogRunner([&](QFileDialog&) { return plan; });
        action("choosePlanAction")->trigger();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_TRUE(said.first().contains(QLatin1String(c.file))) << said.join('|').toStdString();
        EXPECT_EQ(m_document.undoStack()->count(), steps);
        EXPECT_EQ(savedBytes(), before);
        EXPECT_TRUE(m_drawing.underlay.file.isEmpty());

        // A good plan is chosen after it.
        answer.stop();
        choosePlan(100, corner);
        answer.start();
        EXPECT_EQ(m_document.undoStack()->count(), steps + 1);
        EXPECT_EQ(m_drawing.underlay.file, m_planFile);
        EXPECT_TRUE(child<QLabel>("planStatusLabel")->text().contains(QStringLiteral("1:100")));
    }
}

}  // namespace

namespace {

QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Every message box shown while it lives, answered with OK.
class MessageRecorder {
public:
    MessageRecorder()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};

}  // namespace

// Guards the faults: the plan's PDF was proposed under the report PDF's name
// and replaced it; a plan was written over the drawing itself; plan and
// export showed figures the report refuses. The plan is proposed as
// "<drawing> plan 1-N A3.pdf" and marked as the plan's; the drawing's own
// file is refused with its name; a drawing with impossible damage areas
// gets the report's message before any dialog, for the plan and the export.
TEST_F(MainWindowPlanTest, PlanHasItsOwnNameNeverTheDrawingsAndNoImpossibleFigures)
{
    openWindow();
    const QString drawingFile = m_temp.filePath(QStringLiteral("Eiche 12.pdf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), drawingFile));
    ASSERT_TRUE(m_window->openDrawing(drawingFile));
    const QByteArray before = bytesOf(drawingFile);

    QStringList proposed;
    QString answer;
    m_window->setFileDialogRunner([&](QFileDialog& dialog) {
        proposed << dialog.selectedFiles().value(0);
        return answer.isEmpty() ? dialog.selectedFiles().value(0) : answer;
    });
    auto makePlan = [&] {
        onNextModal<SheetDialog>([](SheetDialog* dialog) {
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        emit menu("fileMenu")->aboutToShow();
        action("planAction")->trigger();
    };
    {
        MessageRecorder messages;
        makePlan();
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    }
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Eiche 12 plan 1-\\d+ A3\\.pdf$"))
                    .match(QFileInfo(proposed.constFirst()).fileName())
                    .hasMatch())
        << proposed.constFirst().toStdString();
    EXPECT_EQ(outputKindOf(proposed.constFirst()), OutputKind::SheetPdf);

    // The drawing itself, chosen in the file dialog: refused, kept.
    answer = drawingFile;
    {
        MessageRecorder messages;
        makePlan();
        QTest::qWait(50);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("%1 wird nicht geschrieben: Das ist die Zeichnung selbst.")
                                                  .arg(QDir::toNativeSeparators(drawingFile))});
    }
    EXPECT_EQ(bytesOf(drawingFile), before);

    // Impossible damage areas: the report's message at once.
    const QString impossible = m_temp.filePath(QStringLiteral("overlapping-areas.qlf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/overlapping-areas.qlf"), impossible));
    {
        MessageRecorder messages;
        ASSERT_TRUE(m_window->openDrawing(impossible));
        QTest::qWait(50);
        messages.texts.clear();
        TreeDrawing loaded;
        const LoadResult result = loadDrawing(impossible, loaded);
        ASSERT_FALSE(result.warning.isEmpty());
        proposed.clear();
        for (const char* name : {"planAction", "exportAction"}) {
            SCOPED_TRACE(name);
            messages.texts.clear();
            emit menu("fileMenu")->aboutToShow();
            action(name)->trigger();
            QTest::qWait(50);
            EXPECT_EQ(messages.texts, QStringList{result.warning});
        }
        EXPECT_TRUE(proposed.isEmpty());
    }
}

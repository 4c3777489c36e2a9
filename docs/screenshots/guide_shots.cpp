// Makes the screenshots of docs/user-guide.md: runs the main window on a
// real display (Xvfb), goes through the guide's job step by step - a new
// drawing of an oak, a root zone trimmed along a house wall, a trench cut
// off, points typed in metres, undo, zoom, Save As, the report, the drawing
// laid on the site plan, the plan at scale and the CAD and GIS export - and
// writes one PNG per step into the folder given as the first argument.
//
//   guide_shots OUT_FOLDER
//
// The language follows the locale (LANG), as in the program. Settings and
// drawings go to a temporary folder; nothing of the user's is touched.
// scripts/guide-screenshots builds and runs it.
//
// The steps run from a timer, so that they go on while a modal dialog of an
// earlier step is open. Screenshots are taken from the screen, so open
// menus and dialogs show; without a window manager there is no title bar,
// so each picture gets one painted with the window's own title.

#include "app/FileVersionInfo.h"
#include "app/QtTranslation.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "document/Document.h"
#include "ui/MainWindow.h"
#include "ui/PictureWidget.h"
#include "ui/ExportDialog.h"
#include "ui/SheetDialog.h"
#include "ui/SitePlanPdfDialog.h"
#include "ui/SitePlanPointsDialog.h"
#include "ui/TreeDataDialog.h"
#include "reportview/WebEngineStart.h"
#include "geometry/ScreenMapping.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTitleBarHeight = 26;

// The script: steps run one after another from a timer. An action step
// counts as done before it runs, so a modal dialog it opens does not stop
// the script; a wait step is asked again until it holds. Actions must not
// take longer than the timer's interval before they return or open a
// dialog.
class Script : public QObject {
public:
    void act(std::function<void()> action) { m_steps.push_back({std::move(action), {}}); }
    void waitFor(std::function<bool()> condition) { m_steps.push_back({{}, std::move(condition)}); }
    void pause(int ms)
    {
        auto until = std::make_shared<qint64>(-1);
        waitFor([ms, until] {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (*until < 0)
                *until = now + ms;
            return now >= *until;
        });
    }

    void start()
    {
        connect(&m_timer, &QTimer::timeout, this, &Script::advance);
        m_timer.start(40);
    }

private:
    void advance()
    {
        if (m_index >= m_steps.size()) {
            m_timer.stop();
            QApplication::exit(0);
            return;
        }
        Step& step = m_steps[m_index];
        if (qEnvironmentVariableIsSet("GUIDE_SHOTS_TRACE"))
            std::fprintf(stderr, "step %zu\n", m_index);
        if (step.condition) {
            if (step.condition())
                ++m_index;
            return;
        }
        ++m_index;
        // From a timer of its own: the script's timer is not run again while
        // its own handler waits in a dialog's event loop.
        QTimer::singleShot(0, this, step.action);
    }

    struct Step {
        std::function<void()> action;
        std::function<bool()> condition;
    };
    std::vector<Step> m_steps;
    std::size_t m_index = 0;
    QTimer m_timer;
};

// The title as the window manager would show it.
QString shownTitle(const QWidget* window)
{
    QString title = window->windowTitle();
    title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

// The screen within `area` with a title bar on top, saved as PNG.
void shoot(const QString& file, const QRect& area, const QString& title)
{
    QApplication::processEvents();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QPixmap shot(area.width(), area.height() + kTitleBarHeight);
    shot.fill(QColor(0x3c, 0x3f, 0x41));
    QPainter painter(&shot);
    QFont font = QApplication::font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, area.width(), kTitleBarHeight), Qt::AlignCenter, title);
    painter.drawPixmap(0, kTitleBarHeight, screen);
    painter.end();
    if (!shot.save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

// The site plan of the guide's oak: A3 landscape at 1:200 (1 m is 5 mm),
// north up, the oak at `tree` with the house wall 6 m west of it, the
// planned trench 5 m east and the excavation south-west that the guide
// draws, the road to the south, a scale bar and a north arrow.
void writeGuidePlan(const QString& path, QPointF tree)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A3));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    const double m = 5.0 * 72.0 / 25.4;
    auto at = [&](double x, double y) { return tree + QPointF(x * m, -y * m); };
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRect(QRectF(at(-20, 11), at(-6, -9.5)));
    painter.drawRect(QRectF(at(14, 16), at(30, 6)));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0.8));
    painter.drawLine(at(-60, -14), at(60, -14));
    painter.drawLine(at(-60, -21), at(60, -21));
    painter.setPen(QPen(QColor(140, 140, 140), 0.3));
    for (int i = -8; i <= 8; ++i)
        painter.drawLine(at(7.5 * i, 30), at(7.5 * i + 4, 22));
    QPen works(QColor(200, 0, 0), 1.4, Qt::DashLine);
    painter.setPen(works);
    painter.drawLine(at(5, 12), at(5, -12));
    painter.drawPolyline(QPolygonF({at(-11, -3.8), at(-9, -4), at(0, -5), at(3, -9.5), at(3.5, -12)}));
    painter.setPen(QPen(QColor(0, 120, 0), 0.8));
    painter.drawEllipse(tree, 7 * m, 7 * m);
    painter.drawLine(at(-0.8, 0), at(0.8, 0));
    painter.drawLine(at(0, -0.8), at(0, 0.8));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    const QPointF arrow = at(36, 24);
    painter.drawPolygon(QPolygonF({arrow + QPointF(0, -3 * m), arrow + QPointF(-m, m), arrow + QPointF(0, 0.3 * m),
                                   arrow + QPointF(m, m)}));
    painter.drawText(arrow + QPointF(-0.3 * m, -3.4 * m), QStringLiteral("N"));
    painter.setBrush(Qt::NoBrush);
    const QPointF bar = at(-38, -26);
    painter.drawRect(QRectF(bar, QSizeF(10 * m, 0.6 * m)));
    painter.fillRect(QRectF(bar, QSizeF(5 * m, 0.6 * m)), Qt::black);
    painter.drawText(bar + QPointF(0, -0.5 * m), QStringLiteral("0"));
    painter.drawText(bar + QPointF(9.5 * m, -0.5 * m), QStringLiteral("10 m"));
    painter.drawText(at(25, -27), QStringLiteral("Am Graben 4      1:200"));
}

// Types text (ASCII: the key simulation knows no other letters) into a
// dialog's field, replacing what it holds.
void typeInto(QWidget* dialog, const char* field, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field));
    if (!edit) {
        std::fprintf(stderr, "no field %s\n", field);
        return;
    }
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

int main(int argc, char* argv[])
{
    setWebEngineApplicationAttributes();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: guide_shots OUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.absolutePath());
    auto path = [&out](const char* name) { return out.filePath(QLatin1String(name)); };

    const FileVersionInfo& version = programVersionInfo();
    QCoreApplication::setOrganizationName(QStringLiteral("Tannwell"));
    QCoreApplication::setApplicationName(version.productName);
    QCoreApplication::setApplicationVersion(version.fileVersion);
    chooseLanguageFromSystemLocale();
    installQtTranslation(app);
    const QString language = currentLanguage().toUpper();

    QTemporaryDir work;
    QSettings store(work.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AppSettings settings;
    loadAppSettings(store, settings, QStringLiteral(QUERCULA_SOURCE_DIR "/data/splash.bmp"));
    Document document;
    TreeDrawing& drawing = document.drawing();
    drawing.showNorthArrow = settings.showNorthArrow;

    MainWindow window(document, settings, store);
    window.setFirstActivationPending(false);
    window.move(0, 0);
    window.resize(1100, 760);
    window.show();

    auto picture = [&window] { return window.findChild<PictureWidget*>(QStringLiteral("picture")); };
    auto action = [&window](const char* name) { return window.findChild<QAction*>(QLatin1String(name)); };
    auto menu = [&window](const char* name) { return window.findChild<QMenu*>(QLatin1String(name)); };
    auto windowArea = [&window] { return window.frameGeometry(); };
    auto shootWindow = [&](const char* name) { shoot(path(name), windowArea(), shownTitle(&window)); };
    // A world point (metres) on the picture, and the pointer moved or
    // clicked there.
    auto at = [&window](double x, double y) {
        const PixelPoint p = worldToScreen(window.pictureMapping(), PointF{x, y});
        return QPoint(p.x, p.y);
    };
    auto moveTo = [&](double x, double y) {
        QMouseEvent move(QEvent::MouseMove, at(x, y), picture()->mapToGlobal(at(x, y)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture(), &move);
    };
    auto clickAt = [&](double x, double y) {
        moveTo(x, y);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, at(x, y));
    };
    auto openMenu = [&](const char* name) {
        QMenu* m = menu(name);
        const QRect item = window.menuBar()->actionGeometry(m->menuAction());
        m->popup(window.menuBar()->mapToGlobal(item.bottomLeft()));
    };
    auto closeMenus = [&] {
        for (QMenu* m : window.findChildren<QMenu*>())
            m->close();
    };

    Script script;
    script.waitFor([&] { return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed(); });
    script.pause(500);

    // 1. An empty window; File > New.
    script.act([&] { openMenu("fileMenu"); });
    script.pause(400);
    script.act([&] { shootWindow("01-file-new.png"); closeMenus(); });

    // 2. The tree data.
    script.act([&] { action("newAction")->trigger(); });   // opens the dialog, modal
    script.waitFor([] { return qobject_cast<TreeDataDialog*>(QApplication::activeModalWidget()) != nullptr; });
    script.pause(300);
    script.act([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        typeInto(dialog, "customerLine1Edit", language == QLatin1String("DE") ? QStringLiteral("Stadt Eichenau, Tiefbauamt")
                                                                              : QStringLiteral("Eichenau town council"));
        typeInto(dialog, "locationLine1Edit", QStringLiteral("Am Graben 4"));
        typeInto(dialog, "botanicalNameEdit", QStringLiteral("Quercus robur"));
        typeInto(dialog, "commonNameEdit", language == QLatin1String("DE") ? QStringLiteral("Stieleiche")
                                                                           : QStringLiteral("English oak"));
        typeInto(dialog, "treeNumberEdit", QStringLiteral("E-17"));
        typeInto(dialog, "heightEdit", QStringLiteral("22"));
        const QString decimal = QLocale().decimalPoint();
        typeInto(dialog, "crownBaseEdit", QStringLiteral("4") + decimal + QStringLiteral("5"));
        typeInto(dialog, "radiusX1Edit", QStringLiteral("7"));
        typeInto(dialog, "radiusY1Edit", QStringLiteral("7") + decimal + QStringLiteral("5"));
        typeInto(dialog, "radiusX2Edit", QStringLiteral("6") + decimal + QStringLiteral("5"));
        typeInto(dialog, "radiusY2Edit", QStringLiteral("6"));
        typeInto(dialog, "trunkDiameterEdit", QStringLiteral("80"));
    });
    script.pause(300);
    script.act([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        shoot(path("02-tree-data.png"), windowArea().united(dialog->frameGeometry()), dialog->windowTitle());
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    script.pause(600);

    // 3. The drawing.
    script.act([&] { moveTo(2.0, 3.0); });
    script.pause(300);
    script.act([&] { shootWindow("03-drawing.png"); });

    // 4. The root zone trimmed along a house wall 6 m west of the trunk.
    script.act([&] {
        action("rootZoneAction")->trigger();
        clickAt(-6.0, 10.5);
        moveTo(-6.0, -2.0);
    });
    script.pause(300);
    script.act([&] { shootWindow("04-root-zone.png"); });
    script.act([&] { clickAt(-6.0, -9.5); });
    script.pause(300);

    // 5. A trench 5 m east of the trunk: the loss shows before the last click.
    script.act([&] {
        action("damageAction")->trigger();
        clickAt(5.0, 10.5);
        moveTo(5.0, -9.5);
    });
    script.pause(300);
    script.act([&] { shootWindow("05-damage-line.png"); });
    script.act([&] { clickAt(5.0, -9.5); });
    script.pause(300);

    // 6. A second area from typed points: an excavation south-west.
    auto field = [&window](const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name)); };
    auto typePoint = [&](double x, double y, bool enter) {
        const QLocale locale;
        field("pointXEdit")->setText(locale.toString(x, 'g', 6));
        field("pointYEdit")->setText(locale.toString(y, 'g', 6));
        if (enter)
            QTest::keyClick(field("pointYEdit"), Qt::Key_Return);
    };
    // The pointer is off the picture: typed points show no loss before the
    // last one is set (only the pointer does).
    auto leavePicture = [&] {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(picture(), &leave);
    };
    script.act([&] {
        leavePicture();
        field("pointXEdit")->setFocus();
        typePoint(-9.0, -4.0, true);
        typePoint(0.0, -5.0, true);
        typePoint(3.0, -9.5, false);
    });
    script.pause(300);
    script.act([&] { shootWindow("06-typed-points.png"); });
    script.act([&] { QTest::keyClick(field("pointYEdit"), Qt::Key_Return); });
    script.pause(300);

    // 7. Undo and redo in the Edit menu.
    script.act([&] {
        leavePicture();
        openMenu("editMenu");
    });
    script.pause(400);
    script.act([&] { shootWindow("07-undo.png"); closeMenus(); });

    // 8. Zoom: two turns of Ctrl+wheel over the trunk (150 %, then 200 %),
    // which stays under the pointer; the View menu open.
    auto scrollArea = [&window] { return window.findChild<QScrollArea*>(QStringLiteral("pictureScrollArea")); };
    auto wheelAtTrunk = [&] {
        QWidget* viewport = scrollArea()->viewport();
        const QPoint pos = picture()->mapTo(viewport, at(0.0, 0.0));
        QWheelEvent wheel(QPointF(pos), QPointF(viewport->mapToGlobal(pos)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    script.act(wheelAtTrunk);
    script.pause(300);
    script.act(wheelAtTrunk);
    script.pause(300);
    script.act([&] { openMenu("viewMenu"); });
    script.pause(400);
    script.act([&] {
        shootWindow("08-zoom.png");
        closeMenus();
        action("zoomFitAction")->trigger();
    });
    script.pause(300);

    // 9. Save As with the name proposed from the species and the tree
    // number, then the window carries the file's name.
    window.setFileDialogRunner([&](QFileDialog& dialog) {
        dialog.setDirectory(work.path());
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    });
    script.act([&] { window.saveAs(); });
    script.waitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
    script.pause(500);
    script.act([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        shoot(path("09-save-as.png"), windowArea().united(dialog->frameGeometry()), dialog->windowTitle());
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    script.waitFor([&] { return !window.fileName().isEmpty(); });
    script.pause(300);

    // 10. The report: the report window and its print preview.
    script.act([&] { action("reportAction")->trigger(); });
    script.waitFor([] { return qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()) != nullptr; });
    script.pause(1500);
    script.act([&] {
        QWidget* preview = QApplication::activeModalWidget();
        preview->resize(1100, 760);
        preview->move(0, 0);
    });
    script.pause(1000);
    script.act([&] {
        QWidget* preview = QApplication::activeModalWidget();
        shoot(path("10-print-preview.png"), preview->frameGeometry(), preview->windowTitle());
        qobject_cast<QDialog*>(preview)->reject();
    });
    script.pause(800);
    script.act([&] {
        QMainWindow* report = window.reportWindow();
        report->move(0, 0);
        report->resize(1100, 760);
    });
    script.pause(800);
    script.act([&] {
        QMainWindow* report = window.reportWindow();
        shoot(path("10-report.png"), report->frameGeometry(), report->windowTitle());
        report->close();
    });
    script.pause(500);

    // 11. The site plan: chosen (a PDF at 1:200), the trunk clicked on the
    // whole plan, then the drawing on it with the grid switched off.
    const QString planFile = work.filePath(QStringLiteral("site-plan.pdf"));
    const QPointF treeOnPlan(600, 400);
    writeGuidePlan(planFile, treeOnPlan);
    script.act([&] {
        window.setFileDialogRunner([&](QFileDialog&) { return planFile; });
        action("choosePlanAction")->trigger();
    });
    script.waitFor([] { return qobject_cast<SitePlanPdfDialog*>(QApplication::activeModalWidget()) != nullptr; });
    script.pause(300);
    script.act([&] {
        QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    script.waitFor([] { return qobject_cast<SitePlanPointsDialog*>(QApplication::activeModalWidget()) != nullptr; });
    script.pause(500);
    script.act([&] {
        auto* dialog = qobject_cast<SitePlanPointsDialog*>(QApplication::activeModalWidget());
        dialog->move(0, 0);
        dialog->clickPlanPoint(PointF{treeOnPlan.x(), treeOnPlan.y()});
    });
    script.pause(400);
    script.act([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        shoot(path("11-plan-trunk.png"), dialog->frameGeometry(), dialog->windowTitle());
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    script.pause(800);
    script.act([&] {
        settings.showGrid = false;
        window.invalidateScene();
        moveTo(3.0, 2.0);
    });
    script.pause(500);
    script.act([&] { shootWindow("11-site-plan.png"); });

    // 12. The plan at scale: A3 landscape at 1:200, as a PDF beside the
    // drawing (the file dialog answered without showing it).
    const QString scalePlanFile = work.filePath(QStringLiteral("oak-beside-trench.pdf"));
    script.act([&] {
        window.setFileDialogRunner([&](QFileDialog& dialog) {
            return dialog.defaultSuffix() == QLatin1String("pdf") ? scalePlanFile : work.filePath(QStringLiteral("oak.gpkg"));
        });
        window.makePlan();
    });
    script.waitFor([] { return qobject_cast<SheetDialog*>(QApplication::activeModalWidget()) != nullptr; });
    script.pause(300);
    script.act([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto choose = [dialog](const char* box, int data) {
            auto* combo = dialog->findChild<QComboBox*>(QLatin1String(box));
            combo->setCurrentIndex(combo->findData(data));
        };
        choose("paperBox", static_cast<int>(PaperSize::A3));
        choose("orientationBox", static_cast<int>(PaperOrientation::Landscape));
        choose("scaleBox", 200);
        choose("outputBox", static_cast<int>(SheetDialog::Output::Pdf));
    });
    script.pause(300);
    script.act([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        shoot(path("12-plan.png"), windowArea().united(dialog->frameGeometry()), dialog->windowTitle());
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    script.waitFor([&] { return QFileInfo::exists(scalePlanFile); });
    script.pause(300);

    // 13. The export for CAD and GIS: a GeoPackage at the trunk's position
    // in ETRS89 / UTM zone 32N.
    script.act([&] { window.exportForCadAndGis(); });
    script.waitFor([] { return qobject_cast<ExportDialog*>(QApplication::activeModalWidget()) != nullptr; });
    script.pause(300);
    script.act([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* format = dialog->findChild<QComboBox*>(QStringLiteral("formatBox"));
        format->setCurrentIndex(format->findData(static_cast<int>(GisFormat::GeoPackage)));
        const QString decimal = QLocale().decimalPoint();
        typeInto(dialog, "siteEastingEdit", QStringLiteral("412345") + decimal + QStringLiteral("5"));
        typeInto(dialog, "siteNorthingEdit", QStringLiteral("5312345") + decimal + QStringLiteral("25"));
        typeInto(dialog, "siteEpsgEdit", QStringLiteral("25832"));
    });
    script.pause(300);
    script.act([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        shoot(path("13-export.png"), windowArea().united(dialog->frameGeometry()), dialog->windowTitle());
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    script.waitFor([&] { return QFileInfo::exists(work.filePath(QStringLiteral("oak.gpkg"))); });
    script.pause(300);
    script.start();
    return QApplication::exec();
}

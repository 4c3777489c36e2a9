#pragma once
// SitePlanController: the site plan's part of the main window - the View menu's
// "Lageplan" submenu and its commands, the status panel that names the
// plan's scale and turn (or the missing file), and the plan's layer of the
// picture.
//
// Choosing a plan: the file (PDF, PNG, JPEG, TIFF, BMP; local files only);
// for a PDF its page and stated scale 1:N; for an image two points a known
// distance apart and that distance (the plan's scale); then the trunk's
// centre clicked on the whole plan (SitePlanPointsDialog). Scale, trunk and
// north can be set again later: the scale from a PDF's 1:N or from two
// points, the trunk by a click, the north by a typed direction (seen turned
// in the picture as it is typed) or by a line of known direction clicked on
// the plan. Opacity, showing and locking complete it. Every command that
// changes the plan is one step of the document (Document.h); while the plan
// is locked, scale, trunk and north cannot be changed.
//
// The window paints backgroundFor() as its scene's background and repaints when sceneChanged
// comes (a preview while a dialog is open; the document's own changes come
// through its signals). After a drawing was opened, drawingOpened() reports a
// plan that cannot be read: in the status panel and in a message that offers
// to find the file.

#include "view/SitePlanLayer.h"

#include "geometry/GeometryTypes.h"
#include "model/SitePlanUnderlay.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Document;
class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QWidget;

class SitePlanController : public QObject {
    Q_OBJECT
public:
    using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;

    // Adds the submenu to viewMenu and the panel to statusBar; window parents
    // the dialogs and messages.
    SitePlanController(Document& document, QWidget* window, QMenu* viewMenu, QStatusBar* statusBar);
    ~SitePlanController() override;

    // Runs the prepared file dialog (the window's seam, so that tests choose
    // files without a modal loop).
    void setFileDialogRunner(FileDialogRunner runner);

    // The picture's background with the plan over the canvas colour, for a
    // picture of that size at the picture's mapping, with a preview's
    // values while a dialog shows one; null when no plan is shown. After a
    // change of the scale alone (a zoom) the background kept is handed out
    // scaled at once, and the plan is rendered anew once the scale has
    // rested for a moment (sceneChanged follows then), so that zooming
    // through the levels does not wait for the plan at each.
    QImage backgroundFor(QSize pictureSize, const ScreenMapping& mapping, ColorRef canvasColor);
    // Renders a plan layer that is still to come now (before the picture is
    // saved); nothing when the layer is up to date.
    void sharpenNow();
    // The open plan files, shared with the report picture.
    SitePlanSources& sources() { return m_sources; }

    // Puts the texts of the current language on the menu and the panel.
    void localize();
    // Before a drawing is opened: its plan's file is read afresh.
    void aboutToOpen();
    // After a drawing was opened: a plan that cannot be read is named in the
    // status panel and, once the window shows, in a message that offers to
    // find its file.
    void drawingOpened();
    // The message of drawingOpened, if one waits for the window to show.
    void showPendingNotice();

    QMenu* menu() const { return m_menu; }

public slots:
    void choosePlan();
    void askPdfScale();
    void calibrate();
    void placeAtTrunk();
    void turn();
    void askOpacity();
    void setShown(bool shown);
    void setLocked(bool locked);
    void removePlan();

signals:
    // The plan's layer changed without a change of the drawing (a preview):
    // the window repaints its scene.
    void sceneChanged();

private:
    const SitePlanUnderlay& plan() const;
    // The window's plan source, or null (with the reason in the panel) when
    // the plan cannot be read.
    SitePlanSource* source();
    void updateActions();
    void updateStatus();
    // "1:200" for a PDF, "1 Pixel = 1,7 cm" for an image.
    QString scaleText(const SitePlanUnderlay& plan, bool pdf) const;
    // The user's points on the whole plan; empty when cancelled. The dialog
    // names the plan's scale where it has one (scaleKnown).
    std::vector<PointF> askPoints(SitePlanSource& source, const SitePlanUnderlay& placed, int count, const char* titleKey, const char* promptKey,
                                  bool scaleKnown = true);
    // A number typed into a small dialog; nothing when cancelled.
    std::optional<double> askNumber(const QString& title, const QString& label, double value, double low,
                                    double high, int decimals);
    // Scale from two points on the plan and their distance; 0 when
    // cancelled. Without a scale known (a scan just chosen) none is named
    // and the distance proposed is a round figure.
    double askCalibration(SitePlanSource& source, const SitePlanUnderlay& placed, bool scaleKnown);
    void turnByLine();
    // Renders the plan at the picture's present scale and repaints.
    void sharpen();
    // The layer's problem changed: the panel follows, and a new problem is
    // named in a message once.
    void noticeLayerProblem();
    void showPreview(const SitePlanUnderlay& preview);
    void endPreview();
    void showError(const QString& message);
    QString askPlanFile();

    Document& m_document;
    QWidget* m_window;
    FileDialogRunner m_runFileDialog;
    SitePlanSources m_sources;
    SitePlanLayerCache m_layers{m_sources};
    std::optional<SitePlanUnderlay> m_preview;
    QString m_pendingNotice;
    // The problem of the plan's layer last painted (SitePlanLayerCache::problem).
    QString m_layerProblem;
    // The last points dialog could not show the plan.
    bool m_pointsProblem = false;
    QTimer* m_sharpenTimer = nullptr;        // renders the plan once a zoom has rested
    QSize m_pictureSize;                     // of the picture the last background was asked for
    ScreenMapping m_mapping;                 // and its mapping
    ColorRef m_canvasColor = 0;              //   and its canvas colour

    QMenu* m_menu = nullptr;
    QAction* m_chooseAction = nullptr;
    QAction* m_pdfScaleAction = nullptr;
    QAction* m_calibrateAction = nullptr;
    QAction* m_placeAction = nullptr;
    QAction* m_turnAction = nullptr;
    QAction* m_opacityAction = nullptr;
    QAction* m_showAction = nullptr;
    QAction* m_lockAction = nullptr;
    QAction* m_removeAction = nullptr;
    QLabel* m_statusLabel = nullptr;
};

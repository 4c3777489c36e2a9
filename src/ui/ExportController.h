#pragma once
// ExportController: the drawing's outputs besides the report - the plan at
// scale (File > "Plan im Maßstab...", to a printer, a PDF or an SVG) and
// the CAD and GIS export (File > "Für CAD und GIS exportieren...").
//
// Contract: it owns both File menu entries (enabled while a drawing is
// shown; the export's tip says when its module is missing), their dialogs,
// the choices of the run offered again, and the output file's dialog
// beside the drawing. Neither command changes the drawing. Figures the
// report refuses are refused here too. It emits aboutToAsk before a dialog
// or message opens, so that the window puts its pointer back, and wrote
// with each file written.

#include <QObject>
#include <QString>

#include <functional>

class AppSettings;
class Document;
class QAction;
class QFileDialog;
class QImage;
class QMenu;
class QWidget;

class ExportController : public QObject {
    Q_OBJECT
public:
    using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;

    // Puts the entries into fileMenu before the separator above exitAction;
    // window parents the dialogs and messages. picture is the window's
    // (null while no drawing is shown).
    ExportController(Document& document, AppSettings& settings, const QImage& picture, QWidget* window,
                     QMenu* fileMenu, QAction* exitAction);

    // Runs the prepared file dialog (the window's seam).
    void setFileDialogRunner(FileDialogRunner runner);
    void localize();

    void makePlan();
    void exportForCadAndGis();

signals:
    void aboutToAsk();
    void wrote(const QString& fileName);

private:
    // Asks for the file the plan or export goes to; empty when cancelled.
    // The file dialog of an output beside the drawing, proposing
    // "<drawing's name><nameTail>.<suffix>" (never the drawing file itself).
    QString askOutputFileName(const QString& filter, const QString& suffix, const QString& nameTail = {});
    void showError(const QString& message);
    // Whether an output of the shown drawing may be made: there is a
    // picture, and the figures are none the report refuses (said if so).
    bool outputAllowed();

    Document& m_document;
    AppSettings& m_settings;
    const QImage& m_picture;
    QWidget* m_window;
    FileDialogRunner m_runFileDialog;
    QAction* m_planAction = nullptr;         // File > "Plan im Maßstab..."
    QAction* m_exportAction = nullptr;       // File > "Für CAD und GIS exportieren..."
};

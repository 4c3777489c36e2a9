#pragma once
// SheetDialog: "Plan im Maßstab" - paper (A4 to A0, portrait or landscape),
// scale (1:50 to 1:1000, or the largest that fits), the grid switch and
// where the plan goes (printer, PDF, SVG), with a small picture of the sheet
// and a line that says whether the drawing fits. OK is available only when
// it fits; otherwise the line names the largest scale that does.
//
// The dialog only chooses: the caller asks for the file and writes or
// prints (export/SheetOutput.h).

#include "export/SheetOutput.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class SheetDialog : public QDialog {
    Q_OBJECT
public:
    enum class Output { Printer, Pdf, Svg };

    SheetDialog(const TreeDrawing& drawing, const AppSettings& settings, QWidget* parent = nullptr);

    void setChoice(const SheetRequest& request, Output output);
    SheetRequest request() const;
    Output output() const;
    // The sheet the choice gives; none when the drawing does not fit.
    std::optional<Sheet> sheet() const;

    void localize();

private:
    void update();

    const TreeDrawing& m_drawing;
    const AppSettings& m_settings;
    QComboBox* m_paperBox = nullptr;
    QComboBox* m_orientationBox = nullptr;
    QComboBox* m_scaleBox = nullptr;
    QCheckBox* m_gridBox = nullptr;
    QComboBox* m_outputBox = nullptr;
    QLabel* m_paperLabel = nullptr;
    QLabel* m_scaleLabel = nullptr;
    QLabel* m_outputLabel = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

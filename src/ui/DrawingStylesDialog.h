#pragma once
// DrawingStylesDialog: the modal "Farben und Zeichenstile" dialog - the
// colour and fill style of trunk, crown, root zone and damage areas, the
// colours of grid and axes, and the switches for grid and north arrow.
//
// The dialog holds no copies: every change goes straight into the settings
// (the north-arrow switch into the drawing's ShowNorthArrow as well, which is
// one value with the setting) and emits settingsChanged, so that the picture
// behind the dialog shows it at once. OK writes the drawing styles to the
// settings store and closes; the close box keeps the changes for the rest
// of the run without storing them. A store that cannot be written is
// reported and the dialog stays open.
//
// Created once, after the settings are loaded; the controls are filled from
// the settings at creation only and otherwise show what was left in them.
// The one exception is the north-arrow box, which is set from the setting
// each time the dialog shows: opening a drawing changes that value.
//
// A colour square opens the colour chooser, which starts with the colour
// last chosen in it (black at first), not with the square's colour. Tests
// answer the chooser through setColorDialogRunner.

#include "model/AppSettings.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QLabel;
class QPushButton;
class QSettings;
class ColorSquare;
struct TreeDrawing;

class DrawingStylesDialog : public QDialog {
    Q_OBJECT
public:
    DrawingStylesDialog(AppSettings& settings, TreeDrawing& drawing, QSettings& store, QWidget* parent = nullptr);

    // Runs the prepared colour chooser and returns the chosen colour, or an
    // invalid colour when it was cancelled. The default runs it modally.
    using ColorDialogRunner = std::function<QColor(QColorDialog& dialog)>;
    void setColorDialogRunner(ColorDialogRunner runner);

signals:
    // A colour, fill style or switch changed: the picture must be painted
    // anew.
    void settingsChanged();

public slots:
    // OK: stores the drawing styles, then closes.
    void storeAndAccept();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One colour square with the setting it edits, and for the four kinds
    // of area the style list with its fill style setting.
    struct Row {
        ColorSquare* square = nullptr;
        ColorRef AppSettings::*color = nullptr;
        QComboBox* styles = nullptr;                 // null for grid and axes
        std::uint8_t AppSettings::*brush = nullptr;  // null for grid and axes
        QLabel* label = nullptr;
        QLabel* styleHeading = nullptr;
    };

    void buildLayout();
    void localize();
    void fillControls();
    void connectHandlers();
    void chooseColor(Row& row);
    void styleChosen(Row& row, int index);
    // The pattern pictures of a style list, in its row's colour.
    void updateStyleIcons(const Row& row);
    void showGrid(bool shown);
    void showNorthArrow(bool shown);

    AppSettings& m_settings;
    TreeDrawing& m_drawing;
    QSettings& m_store;
    ColorDialogRunner m_runColorDialog;
    QColorDialog* m_colorDialog = nullptr;
    QColor m_lastChosenColor = Qt::black;

    // Trunk, crown, root zone, damage area, grid, axes.
    std::array<Row, 6> m_rows;
    QCheckBox* m_showGridBox = nullptr;
    QCheckBox* m_showNorthArrowBox = nullptr;
    QPushButton* m_okButton = nullptr;
};

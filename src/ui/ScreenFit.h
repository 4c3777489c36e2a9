#pragma once
// Dialogs that fit the screen. A dialog is never larger than the available
// area of its screen (less its frame); one whose content needs more keeps its
// buttons in view and scrolls the body above them instead.

#include <QScrollArea>

class QLayout;
class QWidget;

// A frameless scroll area around a dialog's body. Its size hint is the
// body's whole size, so it scrolls only where the dialog has to be smaller.
class ScrollingBody : public QScrollArea {
    Q_OBJECT
public:
    // Takes bodyLayout as the layout of the scrolled body.
    ScrollingBody(QLayout* bodyLayout, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    // Scrolls so that the field lies in view whole, as far as it fits.
    void showWhole(QWidget* field);
};

// Gives window the size wanted (its size hint where none is given), cut to
// the available area of its screen, and moves a window placed before back
// into that area. Run each time the window is shown, before
// QDialog::showEvent places a new one.
void fitToScreen(QWidget* window, QSize wanted = QSize());

// Fits dialog to its screen each time it is shown (fitToScreen at its
// present size, which its layout keeps at least at its size hint).
void keepOnScreen(QWidget* dialog);

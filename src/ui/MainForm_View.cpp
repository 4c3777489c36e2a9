// MainWindow: the picture - its size and zoom, the frame around it, the north
// arrow, and saving it as a bitmap.

#include "MainForm.h"

#include "FileDialogFilter.h"
#include "FramePanel.h"
#include "LineHandle.h"
#include "PictureLimit.h"
#include "PictureWidget.h"

#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"
#include "view/BitmapFile.h"
#include "view/NorthArrow.h"
#include "view/Scene.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>

#include <algorithm>

namespace {

// Panel offset inside the scroll area, and the free space kept around it.
constexpr int kPanelOffset = 2;
constexpr int kEmptyAreaInset = 16;

// Makes each side at least 1 pixel, so a computed width of 0 becomes 1. The narrowing to int
// relies on the callers having asked pictureSizeAllowed first.
QSize pixelSizeOf(const PictureSize& size)
{
    return {static_cast<int>(std::max<std::int64_t>(size.width, 1)),
            static_cast<int>(std::max<std::int64_t>(size.height, 1))};
}

}  // namespace

// Builds the outlines anew from the tree data, so an edited root zone or damage areas do not
// survive it. Where they must be kept, resizeScreenData is the method to use.
void MainWindow::rebuildDrawing()
{
    mnuViewBest->setChecked(true);
    m_currentZoomEntry = mnuViewBest;

    const PictureSize size = pictureSize(m_drawing);
    QImage picture;
    if (pictureSizeAllowed(size)) {
        const QSize pixels = pixelSizeOf(size);
        picture = makePictureImage(pixels.width(), pixels.height());
    }

    // A null picture means either that the size was refused above or that the memory could not be
    // had. Both end in the same message and an empty view.
    if (picture.isNull()) {
        // The outlines are built all the same, so that a smaller zoom or a
        // coarser scale in the tree data can show them.
        showPictureTooLarge(size);
        clearPicture();
        // There is no picture to centre on, so the origin is computed for a size of 0 x 0 before
        // the outlines are built.
        setOrigin(m_drawing, 0, 0);
        buildTreeOutlines(m_drawing);
        setRootToolEnabled(true);
        return;
    }

    // The new picture has to be in place first: the panel, the status text, the origin and the
    // arrow below all take their size from bmp.
    bmp = std::move(picture);
    image->fitToPicture();
    image->show();
    sizePanelAroundPicture();
    setStatusPictureSize();
    setOrigin(m_drawing, bmp.width(), bmp.height());
    buildArrow();
    buildTreeOutlines(m_drawing);
    setRootToolEnabled(true);
    draw16();
}

// Makes the picture at the drawing's current scale and zoom and keeps the outlines as they are. On
// false the message has been shown and the old picture is untouched, so the caller decides whether
// to put the zoom back (setZoom) or to clear the view (showPictureOrClear).
bool MainWindow::resizeScreenData()
{
    const PictureSize size = pictureSize(m_drawing);
    if (!pictureSizeAllowed(size)) {
        showPictureTooLarge(size);
        return false;
    }
    const QSize pixels = pixelSizeOf(size);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The new picture is made before the old one is given up, so a failure loses nothing. For a
    // moment both take up memory.
    QImage picture = makePictureImage(pixels.width(), pixels.height());
    if (picture.isNull()) {
        // The wait cursor has to go before the message opens, or it would lie over the message
        // box.
        QGuiApplication::restoreOverrideCursor();
        showPictureTooLarge(size);
        return false;
    }

    image->hide();
    bmp = std::move(picture);
    image->fitToPicture();
    sizePanelAroundPicture();
    setStatusPictureSize();
    // The order matters: the handles are placed with worldToScreen, which works from the drawing,
    // so the origin has to fit the new picture before that.
    setOrigin(m_drawing, bmp.width(), bmp.height());
    updatePixelCopies(m_drawing);
    placeHandlesOnVertices();
    buildArrow();
    image->show();
    draw16();
    QGuiApplication::restoreOverrideCursor();

    // The pixel under the pointer now shows another place: the next press
    // counts only after a move has judged it again.
    editor.cursor = CursorShape::Default;
    applyCursor(editor.cursor);
    return true;
}

void MainWindow::showPictureOrClear()
{
    if (!resizeScreenData())
        clearPicture();
}

// The zoom is set on trial, because the picture's size is computed from the drawing. If the
// picture cannot be made, the old factor returns.
void MainWindow::setZoom(QAction* entry, double factor)
{
    const double previous = m_drawing.zoom;
    m_drawing.zoom = factor;
    if (resizeScreenData()) {
        m_currentZoomEntry = entry;
        entry->setChecked(true);
        return;
    }
    m_drawing.zoom = previous;
    // The menu has already moved its check mark to the chosen entry, so it is set back to the one
    // still in force.
    if (m_currentZoomEntry)
        m_currentZoomEntry->setChecked(true);
}

void MainWindow::buildArrow()
{
    // The leading :: calls the free function; the member of the same name would hide it. Anchor
    // and points both need the size, so it is computed first.
    arrowSize = ::arrowSize(m_drawing);
    northArrowPoints = buildNorthArrow(arrowSize, arrowAnchor(bmp.width(), bmp.height(), arrowSize), m_drawing.northArrow);
}

void MainWindow::placeHandlesOnVertices()
{
    // The two lists may differ in length, so only the pairs present in both are placed.
    const std::size_t count = std::min(editor.linePoints.size(), editor.lineHandles.size());
    constexpr int half = PointerEditor::handleSize / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const PixelPoint vertex = worldToScreen(m_drawing, editor.linePoints[i]);
        // A handle is stored by its top left corner, half its size away from the vertex. The
        // division drops a remainder: a size of 7 would give 3.
        editor.lineHandles[i] = {vertex.x - half, vertex.y - half};
    }
    syncLineHandles();
}

void MainWindow::setStatusPictureSize()
{
    statusPanels[0]->setText(getLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")) +
                             QStringLiteral(" %1 x %2").arg(bmp.width()).arg(bmp.height()));
}

void MainWindow::sizePanelAroundPicture()
{
    panelImage->resize(FramePanel::sizeAround(bmp.size()));
    m_scrollContent->resize(panelImage->size() + QSize(2 * kPanelOffset, 2 * kPanelOffset));
}

// Fits the empty panel to the window. While a picture is shown, the panel's size belongs to
// sizePanelAroundPicture and this does nothing.
void MainWindow::formResize()
{
    if (isMinimized() || !image->isHidden())
        return;
    const QSize client = scrollBox1->viewport()->size();
    // A very small window would give a negative size, hence the lower limit of 0. A view 600
    // pixels wide gives a panel of 584 and a content width of 586.
    const QSize panel(std::max(0, client.width() - kEmptyAreaInset), std::max(0, client.height() - kEmptyAreaInset));
    panelImage->resize(panel);
    m_scrollContent->resize(panel + QSize(kPanelOffset, kPanelOffset));
}

void MainWindow::clearPicture()
{
    cleanUpLineHandles();
    bmp = QImage();
    // The picture has to be hidden before formResize is called, since that returns at once while
    // it is visible.
    image->hide();
    image->fitToPicture();
    formResize();
    statusPanels[0]->setText(getLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")));
}

void MainWindow::showPictureTooLarge(const PictureSize& size)
{
    // The scale asked for may already be in the drawing: the old picture is
    // not repainted at it (by the timer or a pointer leaving) while the
    // message is open.
    resetPointer();
    // Held only while the message is open: its event loop still delivers timer and pointer events
    // that would repaint.
    m_paintingHeld = true;
    QMessageBox::warning(this, applicationTitle(), pictureTooLargeMessage(size, currentLanguage()));
    m_paintingHeld = false;
}

void MainWindow::mnuOptionSaveClick()
{
    if (bmp.isNull())
        return;
    resetPointer();
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFileDialogFilter(
        getLngText(QStringLiteral("MAINFORM_SAVEBMPDLG_FLT"), QStringLiteral("Bitmap Dateien (*.bmp)|*.bmp"))));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (!lastFilename.isEmpty())
        dialog.setDirectory(QFileInfo(lastFilename).absolutePath());
    const QString fileName = runFileDialog(dialog);
    if (fileName.isEmpty())
        return;

    QString error;
    // The error text is filled by the failed save; a successful one ends without a message.
    if (!saveBitmapFile(bmp, fileName, &error))
        showError(error);
}

// MainWindow: the picture - its size and zoom, the frame around it, the north
// arrow, and saving it as a bitmap.

#include "MainWindow.h"

#include "FileDialogFilter.h"
#include "FramePanel.h"
#include "LineHandle.h"
#include "PictureLimit.h"
#include "PictureWidget.h"
#include "SitePlanController.h"
#include "ZoomController.h"

#include "document/Document.h"
#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "lng/Messages.h"
#include "report/ReportFigures.h"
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

// The free space kept around the empty picture area.
constexpr int kEmptyAreaInset = 16;

// Up to two decimals without trailing zeros, with the user's separator.
QString shortNumber(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    text.replace(QLatin1Char('.'), userDecimalSeparator());
    return text;
}

QSize pixelSizeOf(const PictureSize& size)
{
    return {static_cast<int>(std::max<std::int64_t>(size.width, 1)),
            static_cast<int>(std::max<std::int64_t>(size.height, 1))};
}

}  // namespace

bool MainWindow::pictureAllowedFor(const TreeDrawing& candidate)
{
    // At the scale a drawing with new tree data is shown at.
    const PictureSize size = pictureSize(candidate, 1.0);
    if (pictureSizeAllowed(size))
        return true;
    showPictureTooLarge(size);
    return false;
}

bool MainWindow::rebuildPicture()
{
    const PictureSize size = pictureSize(drawing(), m_pictureView.zoom);
    if (!pictureSizeAllowed(size)) {
        showPictureTooLarge(size);
        return false;
    }
    const QSize pixels = pixelSizeOf(size);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QImage picture = makePictureImage(pixels.width(), pixels.height());
    if (picture.isNull()) {
        QGuiApplication::restoreOverrideCursor();
        showPictureTooLarge(size);
        return false;
    }

    m_pictureWidget->hide();
    m_picture = std::move(picture);
    m_pictureWidget->fitToPicture();
    sizePanelAroundPicture();
    showPictureSize();
    PictureView view = pictureView();
    setOrigin(view, m_picture.width(), m_picture.height());
    storePictureView(view);
    placeHandlesOnVertices();
    placeNorthArrow();
    m_pictureWidget->show();
    QGuiApplication::restoreOverrideCursor();

    // The pixel under the pointer now shows another place: the next press
    // counts only after a move has judged it again.
    m_editor.cursor = CursorShape::Default;
    applyCursor(m_editor.cursor);
    return true;
}

void MainWindow::rebuildPictureOrClear()
{
    if (!rebuildPicture())
        clearPicture();
}

void MainWindow::buildZoom()
{
    ZoomController::View view;
    view.scrollArea = m_pictureScrollArea;
    view.scrollContent = m_scrollContent;
    view.panel = m_picturePanel;
    view.picture = m_pictureWidget;
    view.panelOffset = panelOffset;
    ZoomController::Host host;
    host.mapping = [this] {
        const ScreenMapping mapping = pictureMapping();
        return ZoomController::Mapping{mapping.zoom, mapping.pixelSize, static_cast<double>(mapping.originX),
                                       static_cast<double>(mapping.originY)};
    };
    host.setZoom = [this](double factor) { return applyZoom(factor); };
    m_zoom = new ZoomController(this, m_viewMenu, m_picture, view, std::move(host));
}

void MainWindow::storePictureView(const PictureView& view)
{
    m_pictureView = view;
    m_editor.mapping = pictureMapping();
}

bool MainWindow::applyZoom(double factor)
{
    PictureView view = pictureView();
    const PictureView previous = view;
    view.zoom = factor;
    storePictureView(view);
    if (rebuildPicture()) {
        paintScene();
        return true;
    }
    storePictureView(previous);
    return false;
}

void MainWindow::placeNorthArrow()
{
    m_arrowSize = ::arrowSize(drawing(), pictureView().zoom);
    m_northArrowPoints = buildNorthArrow(m_arrowSize, arrowAnchor(m_picture.width(), m_picture.height(), m_arrowSize),
                                         drawing().northArrow);
}

void MainWindow::placeHandlesOnVertices()
{
    const std::size_t count = std::min(m_editor.linePoints.size(), m_editor.lineHandles.size());
    constexpr int half = ToolState::handleSize / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const PixelPoint vertex = worldToScreen(pictureMapping(), m_editor.linePoints[i]);
        m_editor.lineHandles[i] = {vertex.x - half, vertex.y - half};
    }
    syncLineHandles();
}

void MainWindow::showPictureSize()
{
    m_pictureSizeLabel->setText(getLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0")) +
                             QStringLiteral(" %1 x %2").arg(m_picture.width()).arg(m_picture.height()));
    describePicture();
}

void MainWindow::describePicture()
{
    // One picture pixel covers PixelSize / Zoom centimetres.
    const ScreenMapping mapping = pictureMapping();
    const double centimetres = mapping.zoom > 0 ? mapping.pixelSize / mapping.zoom : mapping.pixelSize;
    m_pictureWidget->setAccessibleName(
        lngFormat("MAINFORM_PICTURE_ACC", {shortNumber(centimetres)}));
}

void MainWindow::sizePanelAroundPicture()
{
    m_picturePanel->move(panelOffset, panelOffset);
    m_picturePanel->resize(FramePanel::sizeAround(m_picture.size()));
    m_scrollContent->resize(m_picturePanel->size() + QSize(2 * panelOffset, 2 * panelOffset));
}

void MainWindow::fitEmptyPictureArea()
{
    if (isMinimized() || !m_pictureWidget->isHidden())
        return;
    const QSize client = m_pictureScrollArea->viewport()->size();
    const QSize panel(std::max(0, client.width() - kEmptyAreaInset), std::max(0, client.height() - kEmptyAreaInset));
    m_picturePanel->move(panelOffset, panelOffset);
    m_picturePanel->resize(panel);
    m_scrollContent->resize(panel + QSize(panelOffset, panelOffset));
}

void MainWindow::clearPicture()
{
    discardLine();
    m_picture = QImage();
    m_pictureWidget->hide();
    m_pictureWidget->fitToPicture();
    fitEmptyPictureArea();
    m_pictureSizeLabel->setText(getLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0")));
}

void MainWindow::showPictureTooLarge(const PictureSize& size)
{
    // The scale asked for may already be in the drawing: the old picture is
    // not repainted at it while the message is open.
    resetPointer();
    m_paintingHeld = true;
    QMessageBox::warning(this, applicationTitle(), pictureTooLargeMessage(size));
    m_paintingHeld = false;
}

void MainWindow::exportPicture()
{
    if (m_picture.isNull())
        return;
    resetPointer();
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFileDialogFilter(
        getLngText(QStringLiteral("MAINFORM_SAVEBMPDLG_FLT"))));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (!m_document.fileName().isEmpty())
        dialog.setDirectory(QFileInfo(m_document.fileName()).absolutePath());
    const QString fileName = m_runFileDialog(dialog);
    if (fileName.isEmpty())
        return;

    // The picture as shown, with a line under construction, and with the
    // site plan rendered at its scale should a zoom have just changed it.
    m_plan->sharpenNow();
    QString error;
    if (!saveBitmapFile(shownPicture(), fileName, &error))
        showError(error);
}

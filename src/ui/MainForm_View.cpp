// TmainForm: the picture - its size and zoom, the frame around it, the north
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

QSize PixelSizeOf(const TPictureSize& size)
{
    return {static_cast<int>(std::max<std::int64_t>(size.Width, 1)),
            static_cast<int>(std::max<std::int64_t>(size.Height, 1))};
}

}  // namespace

void TmainForm::RebuildDrawing()
{
    mnuViewBest->setChecked(true);
    currentZoomEntry = mnuViewBest;

    const TPictureSize size = PictureSize(drawing);
    QImage picture;
    if (PictureSizeAllowed(size)) {
        const QSize pixels = PixelSizeOf(size);
        picture = MakePictureImage(pixels.width(), pixels.height());
    }

    if (picture.isNull()) {
        // The outlines are built all the same, so that a smaller zoom or a
        // coarser scale in the tree data can show them.
        ShowPictureTooLarge(size);
        ClearPicture();
        SetOrigin(drawing, 0, 0);
        BuildTreeOutlines(drawing);
        SetRootToolEnabled(true);
        return;
    }

    bmp = std::move(picture);
    Image->FitToPicture();
    Image->show();
    SizePanelAroundPicture();
    SetStatusPictureSize();
    SetOrigin(drawing, bmp.width(), bmp.height());
    BuildArrow();
    BuildTreeOutlines(drawing);
    SetRootToolEnabled(true);
    Draw16();
}

bool TmainForm::ResizeScreenData()
{
    const TPictureSize size = PictureSize(drawing);
    if (!PictureSizeAllowed(size)) {
        ShowPictureTooLarge(size);
        return false;
    }
    const QSize pixels = PixelSizeOf(size);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QImage picture = MakePictureImage(pixels.width(), pixels.height());
    if (picture.isNull()) {
        QGuiApplication::restoreOverrideCursor();
        ShowPictureTooLarge(size);
        return false;
    }

    Image->hide();
    bmp = std::move(picture);
    Image->FitToPicture();
    SizePanelAroundPicture();
    SetStatusPictureSize();
    SetOrigin(drawing, bmp.width(), bmp.height());
    UpdatePixelCopies(drawing);
    PlaceHandlesOnVertices();
    BuildArrow();
    Image->show();
    Draw16();
    QGuiApplication::restoreOverrideCursor();

    // The pixel under the pointer now shows another place: the next press
    // counts only after a move has judged it again.
    editor.Cursor = TCursorShape::Default;
    ApplyCursor(editor.Cursor);
    return true;
}

void TmainForm::ShowPictureOrClear()
{
    if (!ResizeScreenData())
        ClearPicture();
}

void TmainForm::SetZoom(QAction* entry, double factor)
{
    const double previous = drawing.Zoom;
    drawing.Zoom = factor;
    if (ResizeScreenData()) {
        currentZoomEntry = entry;
        entry->setChecked(true);
        return;
    }
    drawing.Zoom = previous;
    if (currentZoomEntry)
        currentZoomEntry->setChecked(true);
}

void TmainForm::BuildArrow()
{
    arrowSize = ArrowSize(drawing);
    NorthArrowPoints = BuildNorthArrow(arrowSize, ArrowAnchor(bmp.width(), bmp.height(), arrowSize), drawing.NorthArrow);
}

void TmainForm::PlaceHandlesOnVertices()
{
    const std::size_t count = std::min(editor.LinePoints.size(), editor.LineHandles.size());
    constexpr int half = TPointerEditor::HandleSize / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const TPoint vertex = WorldToScreen(drawing, editor.LinePoints[i]);
        editor.LineHandles[i] = {vertex.X - half, vertex.Y - half};
    }
    SyncLineHandles();
}

void TmainForm::SetStatusPictureSize()
{
    statusPanels[0]->setText(GetLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")) +
                             QStringLiteral(" %1 x %2").arg(bmp.width()).arg(bmp.height()));
}

void TmainForm::SizePanelAroundPicture()
{
    panelImage->resize(TFramePanel::SizeAround(bmp.size()));
    scrollContent->resize(panelImage->size() + QSize(2 * kPanelOffset, 2 * kPanelOffset));
}

void TmainForm::FormResize()
{
    if (isMinimized() || !Image->isHidden())
        return;
    const QSize client = ScrollBox1->viewport()->size();
    const QSize panel(std::max(0, client.width() - kEmptyAreaInset), std::max(0, client.height() - kEmptyAreaInset));
    panelImage->resize(panel);
    scrollContent->resize(panel + QSize(kPanelOffset, kPanelOffset));
}

void TmainForm::ClearPicture()
{
    CleanUpLineHandles();
    bmp = QImage();
    Image->hide();
    Image->FitToPicture();
    FormResize();
    statusPanels[0]->setText(GetLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")));
}

void TmainForm::ShowPictureTooLarge(const TPictureSize& size)
{
    // The scale asked for may already be in the drawing: the old picture is
    // not repainted at it (by the timer or a pointer leaving) while the
    // message is open.
    ResetPointer();
    paintingHeld = true;
    QMessageBox::warning(this, ApplicationTitle(), PictureTooLargeMessage(size, CurrentLanguage()));
    paintingHeld = false;
}

void TmainForm::mnuOptionSaveClick()
{
    if (bmp.isNull())
        return;
    ResetPointer();
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtFileDialogFilter(
        GetLngText(QStringLiteral("MAINFORM_SAVEBMPDLG_FLT"), QStringLiteral("Bitmap Dateien (*.bmp)|*.bmp"))));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (!lastFilename.isEmpty())
        dialog.setDirectory(QFileInfo(lastFilename).absolutePath());
    const QString fileName = runFileDialog(dialog);
    if (fileName.isEmpty())
        return;

    QString error;
    if (!SaveBitmapFile(bmp, fileName, &error))
        ShowError(error);
}

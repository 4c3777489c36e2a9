#include "ui/DrawingStylesDialog.h"
#include "ui/ScreenFit.h"

#include "ui/ColorSquare.h"
#include "ui/Mnemonics.h"

#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/TreeDrawing.h"
#include "view/ImageCanvas.h"
#include "view/Scene.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace {

enum RowIndex { TrunkRow, CrownRow, RootRow, DamageRow, GridRow, AxesRow };

constexpr int kStyleCount = 8;          // the fill styles 0..7
constexpr int kStyleListWidth = 182;
const QSize kPatternSize(36, 14);

QString lng(const char* key)
{
    return getLngText(QLatin1String(key));
}

ColorRef toColorRef(const QColor& color)
{
    return static_cast<ColorRef>(color.red()) | static_cast<ColorRef>(color.green()) << 8 |
           static_cast<ColorRef>(color.blue()) << 16;
}

// A fill style as the picture paints it: a rectangle outlined and filled
// in the colour by the picture's own canvas, hatches on the 8-pixel raster
// of the picture, on a white ground.
QPixmap fillStylePattern(ColorRef color, std::uint8_t style)
{
    QImage pattern = makePictureImage(kPatternSize.width(), kPatternSize.height());
    {
        ImageCanvas canvas(pattern);
        canvas.brush = Brush{0xFFFFFF, SolidFill};
        canvas.fillRect(0, 0, pattern.width(), pattern.height());
        canvas.pen = Pen{color, 1, PenStyle::Solid};
        canvas.brush = Brush{color, style};
        canvas.rectangle(0, 0, pattern.width(), pattern.height());
    }
    return QPixmap::fromImage(pattern);
}

}  // namespace

DrawingStylesDialog::DrawingStylesDialog(AppSettings& settings, TreeDrawing& drawing, QSettings& store,
                                         QWidget* parent)
    : QDialog(parent), m_settings(settings), m_drawing(drawing), m_store(store)
{
    setObjectName(QStringLiteral("drawingStylesDialog"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    m_colorDialog = new QColorDialog(this);
    m_colorDialog->setObjectName(QStringLiteral("colorChooser"));
    m_colorDialog->setOption(QColorDialog::DontUseNativeDialog);
    m_runColorDialog = [](QColorDialog& dialog) {
        return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
    };

    m_rows[TrunkRow].color = &AppSettings::trunkStyleColor;
    m_rows[TrunkRow].brush = &AppSettings::trunkStyleBrush;
    m_rows[CrownRow].color = &AppSettings::crownStyleColor;
    m_rows[CrownRow].brush = &AppSettings::crownStyleBrush;
    m_rows[RootRow].color = &AppSettings::rootStyleColor;
    m_rows[RootRow].brush = &AppSettings::rootStyleBrush;
    m_rows[DamageRow].color = &AppSettings::damageStyleColor;
    m_rows[DamageRow].brush = &AppSettings::damageStyleBrush;
    m_rows[GridRow].color = &AppSettings::gridColor;
    m_rows[AxesRow].color = &AppSettings::axesColor;

    buildLayout();
    localize();
    fillControls();
    connectHandlers();
    setFixedSize(sizeHint());
}

void DrawingStylesDialog::setColorDialogRunner(ColorDialogRunner runner)
{
    m_runColorDialog = std::move(runner);
}

void DrawingStylesDialog::buildLayout()
{
    static const char* const names[6] = {"trunk", "crown", "root", "damage", "grid", "axes"};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(2, kStyleListWidth);
    int line = 0;
    int rowLine[6] = {};
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        const QLatin1String name(names[r]);
        row.label = new QLabel(this);
        row.label->setTextFormat(Qt::PlainText);
        row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.square = new ColorSquare(this);
        row.square->setObjectName(name + QLatin1String("ColorSquare"));
        row.label->setBuddy(row.square);
        if (row.brush != nullptr) {
            row.styleHeading = new QLabel(this);
            row.styleHeading->setTextFormat(Qt::PlainText);
            row.styles = new QComboBox(this);
            row.styles->setObjectName(name + QLatin1String("StyleList"));
            row.styles->setIconSize(kPatternSize);
            row.styles->setMinimumWidth(kStyleListWidth);
            for (int style = 0; style < kStyleCount; ++style)
                row.styles->addItem(QString());
            if (line > 0)
                grid->setRowMinimumHeight(line++, 8);
            grid->addWidget(row.styleHeading, line++, 2);
        } else {
            grid->setRowMinimumHeight(line++, 10);
        }
        rowLine[r] = line;
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.square, line, 1);
        if (row.styles != nullptr)
            grid->addWidget(row.styles, line, 2);
        ++line;
    }
    m_showGridBox = new QCheckBox(this);
    m_showGridBox->setObjectName(QStringLiteral("showGridBox"));
    grid->addWidget(m_showGridBox, rowLine[GridRow], 2);
    m_showNorthArrowBox = new QCheckBox(this);
    m_showNorthArrowBox->setObjectName(QStringLiteral("showNorthArrowBox"));
    grid->addWidget(m_showNorthArrowBox, rowLine[AxesRow], 2);

    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(90);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 14, 20, 14);
    outer->setSpacing(20);
    outer->addLayout(grid);
    outer->addWidget(m_okButton, 0, Qt::AlignHCenter);

    // Tab goes row by row, left to right - the colour square, then the
    // style list or switch beside it - and ends at OK.
    std::vector<QWidget*> order;
    for (const Row& row : m_rows) {
        order.push_back(row.square);
        if (row.styles != nullptr)
            order.push_back(row.styles);
        else
            order.push_back(&row == &m_rows[GridRow] ? m_showGridBox : m_showNorthArrowBox);
    }
    order.push_back(m_okButton);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void DrawingStylesDialog::localize()
{
    setWindowTitle(lng("COLORFORM_CAP"));
    m_rows[TrunkRow].label->setText(lng("COLORFORM_LBTRUNK_CAP"));
    m_rows[CrownRow].label->setText(lng("COLORFORM_LABEL3_CAP"));
    m_rows[RootRow].label->setText(lng("COLORFORM_LABEL6_CAP"));
    m_rows[DamageRow].label->setText(lng("COLORFORM_LABEL9_CAP"));
    m_rows[GridRow].label->setText(lng("COLORFORM_LABEL12_CAP"));
    m_rows[AxesRow].label->setText(lng("COLORFORM_LABEL2_CAP"));
    m_rows[TrunkRow].styleHeading->setText(lng("COLORFORM_LBBRUSHSTYLE_CAP"));
    m_rows[CrownRow].styleHeading->setText(lng("COLORFORM_LABEL1_CAP"));
    m_rows[RootRow].styleHeading->setText(lng("COLORFORM_LABEL4_CAP"));
    m_rows[DamageRow].styleHeading->setText(lng("COLORFORM_LABEL7_CAP"));
    m_showGridBox->setText(lng("COLORFORM_CBSHOWGRID_CAP"));
    m_showNorthArrowBox->setText(lng("COLORFORM_CBSHOWNORTHARROW_CAP"));
    m_okButton->setText(lng("MSG_OK"));

    // A style list has no caption of its own: its row's and its heading's.
    for (const Row& row : m_rows)
        if (row.styles != nullptr)
            row.styles->setAccessibleName(row.label->text() + QLatin1Char(' ') + row.styleHeading->text());
    applyWindowMnemonics(this);

    // The trunk list's item texts serve all four lists; items 4 and 5 share
    // their text and differ by their pattern.
    static const char* const items[kStyleCount] = {
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM0",
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM1",
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM2",
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM3",
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM4",
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM5",
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM6",
        "COLORFORM_CBBRUSHSTYLETRUNK_ITEM7",
    };
    for (int style = 0; style < kStyleCount; ++style)
        m_rows[TrunkRow].styles->setItemText(style, lng(items[style]));
    for (const Row& row : m_rows)
        if (row.styles != nullptr && row.styles != m_rows[TrunkRow].styles)
            for (int style = 0; style < kStyleCount; ++style)
                row.styles->setItemText(style, m_rows[TrunkRow].styles->itemText(style));
}

void DrawingStylesDialog::fillControls()
{
    for (const Row& row : m_rows) {
        if (row.styles != nullptr) {
            row.styles->setCurrentIndex(m_settings.*row.brush);
            updateStyleIcons(row);
        }
        row.square->setColor(toQColor(m_settings.*row.color));
    }
    m_showGridBox->setChecked(m_settings.showGrid);
    m_showNorthArrowBox->setChecked(m_settings.showNorthArrow);
}

void DrawingStylesDialog::connectHandlers()
{
    for (Row& row : m_rows) {
        connect(row.square, &ColorSquare::clicked, this, [this, &row] { chooseColor(row); });
        if (row.styles != nullptr)
            connect(row.styles, &QComboBox::currentIndexChanged, this,
                    [this, &row](int index) { styleChosen(row, index); });
    }
    connect(m_showGridBox, &QCheckBox::toggled, this, &DrawingStylesDialog::showGrid);
    connect(m_showNorthArrowBox, &QCheckBox::toggled, this, &DrawingStylesDialog::showNorthArrow);
    connect(m_okButton, &QPushButton::clicked, this, &DrawingStylesDialog::storeAndAccept);
}

void DrawingStylesDialog::updateStyleIcons(const Row& row)
{
    for (int style = 0; style < kStyleCount; ++style)
        row.styles->setItemIcon(style, fillStylePattern(m_settings.*row.color, static_cast<std::uint8_t>(style)));
}

void DrawingStylesDialog::chooseColor(Row& row)
{
    m_colorDialog->setCurrentColor(m_lastChosenColor);
    const QColor chosen = m_runColorDialog(*m_colorDialog);
    if (!chosen.isValid())
        return;
    m_lastChosenColor = chosen;
    row.square->setColor(chosen);
    m_settings.*row.color = toColorRef(chosen);
    if (row.styles != nullptr)
        updateStyleIcons(row);
    emit settingsChanged();
}

void DrawingStylesDialog::styleChosen(Row& row, int index)
{
    if (index < 0 || index >= kStyleCount)
        return;
    m_settings.*row.brush = static_cast<std::uint8_t>(index);
    emit settingsChanged();
}

void DrawingStylesDialog::showGrid(bool shown)
{
    m_settings.showGrid = shown;
    emit settingsChanged();
}

void DrawingStylesDialog::showNorthArrow(bool shown)
{
    m_settings.showNorthArrow = shown;
    m_drawing.showNorthArrow = shown;
    emit settingsChanged();
}

void DrawingStylesDialog::showEvent(QShowEvent* event)
{
    // An opened drawing brings its own ShowNorthArrow; the box shows the
    // value in effect rather than the one it was left with.
    const QSignalBlocker quiet(m_showNorthArrowBox);
    m_showNorthArrowBox->setChecked(m_settings.showNorthArrow);
    QDialog::showEvent(event);
}

void DrawingStylesDialog::storeAndAccept()
{
    if (!storeDrawingStyles(m_store, m_settings)) {
        // The changes stay in effect for this run; OK can be tried again.
        QMessageBox::warning(this, windowTitle(), settingsNotSavedMessage(m_store.fileName()));
        return;
    }
    accept();
}

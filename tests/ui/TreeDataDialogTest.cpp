// The tree data dialog driven as a user would: typing into the real fields,
// clicking OK, Cancel and the fit-to-window box. Under German settings
// (texts and decimal comma) unless a test says otherwise.

#include "ui/TreeDataDialog.h"

#include "lng/Lng.h"
#include "model/TreeDrawing.h"
#include "ui/EntryChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in failure messages (found by argument-dependent lookup).
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class FrmParameterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedLanguage = currentLanguage();
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_dialog = std::make_unique<TreeDataDialog>(m_drawing);
        m_dialog->setFitAreaSize({816, 466});
    }

    void TearDown() override
    {
        m_dialog.reset();
        QLocale::setDefault(m_savedLocale);
        setCurrentLanguage(m_savedLanguage);
        reloadLanguageTable();
    }

    // Each showing starts hidden, as the caller's exec() would.
    void show(bool isNew)
    {
        m_dialog->hide();
        m_dialog->setNewDrawing(isNew);
        m_dialog->show();
    }

    template <class T = QLineEdit>
    T* field(const char* name) const
    {
        T* field = m_dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    SpinEdit* spinEdit(const char* name) const { return field<SpinEdit>(name); }
    QString fieldText(const char* name) const { return field(name)->text(); }

    // Replaces the field's text key by key; an empty text clears it.
    static void type(QWidget* field, const QString& text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void type(const char* name, const QString& text) const { type(field<QWidget>(name), text); }

    static bool isRed(const QWidget* field)
    {
        return field->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red);
    }
    bool isRed(const char* name) const { return isRed(field<QWidget>(name)); }

    bool okEnabled() const { return field<QPushButton>("okButton")->isEnabled(); }
    QString preview() const { return field<QLabel>("pictureSizePreview")->text(); }
    void clickOk() const { QTest::mouseClick(field<QPushButton>("okButton"), Qt::LeftButton); }

    // A new drawing with only RadiusX1 typed, confirmed.
    void newDrawing(const QString& radiusX1)
    {
        show(true);
        type("radiusX1Edit", radiusX1);
        clickOk();
    }

    // The measurements of an open drawing: a 5 m circle, root margin 1.5 m,
    // trunk 100 cm, fitted to the window.
    void openDrawing()
    {
        newDrawing(QStringLiteral("5"));
        m_drawing.customer = QStringLiteral("Stadt Neuburg");
        m_drawing.height = QStringLiteral("18,5");
        m_drawing.number = QStringLiteral("B 17");
        m_drawing.northArrow = 90;
        m_drawing.comment = QStringLiteral("Linde\r\nGraben an der Ostseite");
    }

    QString m_savedLanguage;
    QLocale m_savedLocale;
    TreeDrawing m_drawing;
    std::unique_ptr<TreeDataDialog> m_dialog;
};

TEST_F(FrmParameterTest, NewDrawingWithOnlyRadiusX1GetsTheDefaults)
{
    show(true);
    EXPECT_FALSE(okEnabled());
    EXPECT_EQ(preview(), QStringLiteral("Bildgröße:"));
    EXPECT_EQ(fieldText("rootOffsetEdit"), QStringLiteral("1,5"));
    EXPECT_EQ(fieldText("trunkDiameterEdit"), QStringLiteral("100"));
    EXPECT_EQ(fieldText("trunkCircumferenceEdit"), QStringLiteral("314"));
    EXPECT_TRUE(field<QCheckBox>("fitToWindowBox")->isChecked());

    type("radiusX1Edit", QStringLiteral("5"));
    EXPECT_TRUE(okEnabled());
    EXPECT_EQ(preview(), QStringLiteral("Bildgröße: 1625 x 1625"));

    clickOk();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_drawing.radiusX1, 5.0);
    EXPECT_EQ(m_drawing.radiusX2, 5.0);
    EXPECT_EQ(m_drawing.radiusY1, 5.0);
    EXPECT_EQ(m_drawing.radiusY2, 5.0);
    EXPECT_EQ(m_drawing.rootOffset, 1.5);
    EXPECT_EQ(m_drawing.radiusTrunk, 0.5);
    EXPECT_EQ(m_drawing.trunkPerimeter, 314.0);
    EXPECT_EQ(m_drawing.margin, 1.25);
    EXPECT_EQ(m_drawing.initialPoints, 180);
    EXPECT_EQ(m_drawing.northArrow, 0);
    EXPECT_TRUE(m_drawing.autoFit);
}

TEST_F(FrmParameterTest, EmptyOptionalRadiusTakesItsPartner)
{
    struct Case {
        const char* x1;
        const char* y1;
        const char* x2;
        const char* y2;
        double radiusX2, radiusY1, radiusY2;
    };
    // Y2 follows Y1, not X1; X2 and Y1 follow X1.
    const Case cases[] = {
        {"5", "2", "", "", 5.0, 2.0, 2.0},
        {"5", "", "3", "", 3.0, 5.0, 5.0},
        {"4", "", "", "1", 4.0, 4.0, 1.0},
        {"4", "3", "2", "1", 2.0, 3.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("X1 %1 Y1 %2 X2 %3 Y2 %4")
                         .arg(c.x1, c.y1, c.x2, c.y2)
                         .toStdString());
        show(true);
        type("radiusX1Edit", QString::fromLatin1(c.x1));
        type("radiusY1Edit", QString::fromLatin1(c.y1));
        type("radiusX2Edit", QString::fromLatin1(c.x2));
        type("radiusY2Edit", QString::fromLatin1(c.y2));
        clickOk();
        EXPECT_EQ(m_drawing.radiusX2, c.radiusX2);
        EXPECT_EQ(m_drawing.radiusY1, c.radiusY1);
        EXPECT_EQ(m_drawing.radiusY2, c.radiusY2);
    }
}

TEST_F(FrmParameterTest, TrunkDiameterAndCircumferenceFollowEachOther)
{
    show(true);
    type("radiusX1Edit", QStringLiteral("5"));

    type("trunkDiameterEdit", QStringLiteral("50"));
    EXPECT_EQ(fieldText("trunkCircumferenceEdit"), QStringLiteral("157"));
    type("trunkDiameterEdit", QStringLiteral("100"));
    EXPECT_EQ(fieldText("trunkCircumferenceEdit"), QStringLiteral("314"));

    // The guard keeps the diameter written from "300" from writing the
    // circumference back (95 cm would give 298).
    type("trunkCircumferenceEdit", QStringLiteral("300"));
    EXPECT_EQ(fieldText("trunkDiameterEdit"), QStringLiteral("95"));
    EXPECT_EQ(fieldText("trunkCircumferenceEdit"), QStringLiteral("300"));
    EXPECT_TRUE(okEnabled());

    clickOk();
    EXPECT_EQ(m_drawing.trunkPerimeter, 300.0);
    EXPECT_EQ(m_drawing.radiusTrunk, 95.0 / 200);
}

TEST_F(FrmParameterTest, ClearingOrSpoilingOneTrunkFieldEmptiesTheOther)
{
    for (const char* typed : {"trunkDiameterEdit", "trunkCircumferenceEdit"}) {
        const char* partner = QLatin1String(typed) == QLatin1String("trunkDiameterEdit") ? "trunkCircumferenceEdit"
                                                                               : "trunkDiameterEdit";
        for (const char* text : {"", "abc", "-5"}) {
            SCOPED_TRACE(std::string(typed) + " := \"" + text + "\"");
            show(true);
            type("radiusX1Edit", QStringLiteral("5"));
            type(typed, QString::fromLatin1(text));
            EXPECT_EQ(fieldText(partner), QString());
            EXPECT_TRUE(isRed(typed));
            EXPECT_TRUE(isRed(partner));
            EXPECT_FALSE(okEnabled());
            EXPECT_EQ(preview(), QStringLiteral("Bildgröße:"));
        }
    }
}

TEST_F(FrmParameterTest, InvalidNumbersTurnRedAndHoldOkBack)
{
    // Required fields and optional ones alike; "1.5" has the wrong separator
    // for German settings.
    for (const char* name : {"radiusX1Edit", "radiusY1Edit", "radiusY2Edit", "rootOffsetEdit", "heightEdit",
                             "crownBaseEdit"}) {
        for (const char* text : {"1.5", "abc", "-1", "1.500", "1,5 m"}) {
            SCOPED_TRACE(std::string(name) + " := \"" + text + "\"");
            show(true);
            type("radiusX1Edit", QStringLiteral("5"));
            type(name, QString::fromLatin1(text));
            EXPECT_TRUE(isRed(name));
            EXPECT_FALSE(okEnabled());
            EXPECT_EQ(preview(), QStringLiteral("Bildgröße:"));

            // The same field with a good number is normal again.
            type(name, QStringLiteral(" 1,5 "));
            EXPECT_FALSE(isRed(name));
            EXPECT_TRUE(okEnabled());
        }
    }
}

TEST_F(FrmParameterTest, OnlyRequiredFieldsMustBeFilled)
{
    struct Case {
        const char* name;
        bool required;
    };
    const Case cases[] = {{"radiusX1Edit", true},  {"rootOffsetEdit", true},   {"radiusY1Edit", false},
                          {"radiusX2Edit", false}, {"radiusY2Edit", false}, {"heightEdit", false},
                          {"crownBaseEdit", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(true);
        type("radiusX1Edit", QStringLiteral("5"));
        type(c.name, QStringLiteral("2"));
        type(c.name, QString());
        EXPECT_EQ(isRed(c.name), c.required);
        EXPECT_EQ(okEnabled(), !c.required);
    }
}

TEST_F(FrmParameterTest, HeightAndCrownAreStoredAsTyped)
{
    show(true);
    type("radiusX1Edit", QStringLiteral("5"));
    clickOk();
    EXPECT_EQ(m_drawing.height, QString());
    EXPECT_EQ(m_drawing.crown, QString());

    show(true);
    type("radiusX1Edit", QStringLiteral("5"));
    type("heightEdit", QStringLiteral("12,5"));
    type("crownBaseEdit", QStringLiteral(" 3 "));
    type("customerLine1Edit", QStringLiteral(" Stadt "));
    clickOk();
    EXPECT_EQ(m_drawing.height, QStringLiteral("12,5"));
    EXPECT_EQ(m_drawing.crown, QStringLiteral(" 3 "));
    EXPECT_EQ(m_drawing.customer, QStringLiteral(" Stadt "));
}

TEST_F(FrmParameterTest, ChosenScaleWithoutAutoFit)
{
    show(true);
    QTest::mouseClick(field<QCheckBox>("fitToWindowBox"), Qt::LeftButton);
    EXPECT_TRUE(spinEdit("scaleSpin")->isEnabled());
    type("radiusX1Edit", QStringLiteral("5"));
    type(spinEdit("scaleSpin"), QStringLiteral("3"));
    // 100 div 3 = 33 pixels per metre: Round(6.5 * 2 * 1.25 * 33) = 536.
    EXPECT_EQ(preview(), QStringLiteral("Bildgröße: 536 x 536"));

    clickOk();
    EXPECT_EQ(m_drawing.pixelSize, 3.0);
    EXPECT_FALSE(m_drawing.autoFit);
}

TEST_F(FrmParameterTest, AutoFitScalesThePreviewToTheScrollBox)
{
    // The scroll box's client size less 16 each way: 800 x 450.
    struct Case {
        int scale;
        double pixelSize;
    };
    const Case cases[] = {{1, 1625.0 / 450}, {2, 812.0 / 450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        show(true);
        auto* autoFit = field<QCheckBox>("fitToWindowBox");
        autoFit->setChecked(false);
        type(spinEdit("scaleSpin"), QString::number(c.scale));
        autoFit->setChecked(true);
        EXPECT_FALSE(spinEdit("scaleSpin")->isEnabled());
        type("radiusX1Edit", QStringLiteral("5"));
        clickOk();
        EXPECT_DOUBLE_EQ(m_drawing.pixelSize, c.pixelSize);
    }
}

TEST_F(FrmParameterTest, AutoFitBoxWritesTheDrawingAtOnceEvenWhenCancelled)
{
    m_drawing.autoFit = true;
    show(true);
    QTest::mouseClick(field<QCheckBox>("fitToWindowBox"), Qt::LeftButton);
    EXPECT_FALSE(m_drawing.autoFit);
    m_dialog->reject();
    EXPECT_FALSE(m_drawing.autoFit);

    // A drawing opened from a file without the fit, then New cancelled with
    // the box left on: the open drawing keeps its AutoFit. Confirmed, the new
    // drawing is fitted.
    show(true);
    EXPECT_TRUE(field<QCheckBox>("fitToWindowBox")->isChecked());
    m_drawing.autoFit = false;
    m_dialog->reject();
    show(true);
    EXPECT_FALSE(m_drawing.autoFit);
    type("radiusX1Edit", QStringLiteral("5"));
    clickOk();
    EXPECT_TRUE(m_drawing.autoFit);
}

// Guards the fault: showing the dialog for a new drawing set the box, which
// ran its click handler and switched the open drawing's AutoFit on even when
// the dialog was then cancelled.
TEST_F(FrmParameterTest, CancelledNewKeepsTheOpenDrawingsAutoFit)
{
    openDrawing();
    m_drawing.autoFit = false;
    show(false);
    ASSERT_FALSE(field<QCheckBox>("fitToWindowBox")->isChecked());
    m_dialog->reject();

    show(true);
    EXPECT_TRUE(field<QCheckBox>("fitToWindowBox")->isChecked());
    EXPECT_FALSE(m_drawing.autoFit);
    m_dialog->reject();
    EXPECT_FALSE(m_drawing.autoFit);

    // Showing the open drawing again gives the box its AutoFit back, and a
    // confirmed New writes the box's state.
    show(false);
    EXPECT_FALSE(field<QCheckBox>("fitToWindowBox")->isChecked());
    m_dialog->reject();
    newDrawing(QStringLiteral("5"));
    EXPECT_TRUE(m_drawing.autoFit);
}

// Guards the fault: a radius of 1e20 converted the preview's size to int
// out of range. Crown lengths beyond 10 km are refused, and a picture beyond
// the size limit is named too large; OK still leaves the refusal to the
// window, as for every other picture.
TEST_F(FrmParameterTest, HugeRadiiAreRefusedOrPreviewedAsTooLarge)
{
    show(true);
    QTest::mouseClick(field<QCheckBox>("fitToWindowBox"), Qt::LeftButton);
    for (const char* name : {"radiusX1Edit", "radiusY1Edit", "radiusX2Edit", "radiusY2Edit", "rootOffsetEdit"}) {
        for (const char* text : {"1e20", "10000,01"}) {
            SCOPED_TRACE(std::string(name) + " := " + text);
            type("radiusX1Edit", QStringLiteral("5"));
            type(name, QString::fromLatin1(text));
            EXPECT_TRUE(isRed(name));
            EXPECT_FALSE(okEnabled());
            EXPECT_EQ(preview(), QStringLiteral("Bildgröße:"));
            type(name, QString());
        }
    }

    type("radiusX1Edit", QStringLiteral("10000"));
    type("rootOffsetEdit", QStringLiteral("10000"));
    EXPECT_FALSE(isRed("radiusX1Edit"));
    EXPECT_TRUE(okEnabled());
    EXPECT_EQ(preview(), QStringLiteral("Bildgröße: 5000000 x 5000000 (zu groß)"));

    // Within the limit, and fitted to the window: no remark.
    type("radiusX1Edit", QStringLiteral("50"));
    type("rootOffsetEdit", QStringLiteral("1,5"));
    EXPECT_EQ(preview(), QStringLiteral("Bildgröße: 12875 x 12875"));
    type("radiusX1Edit", QStringLiteral("10000"));
    QTest::mouseClick(field<QCheckBox>("fitToWindowBox"), Qt::LeftButton);
    EXPECT_EQ(preview(), QStringLiteral("Bildgröße: 2500375 x 2500375"));
    clickOk();
    EXPECT_EQ(m_drawing.radiusX1, 10000.0);
    EXPECT_DOUBLE_EQ(m_drawing.pixelSize, 2500375.0 / 450);
}

TEST_F(FrmParameterTest, SpinEditsOutOfRangeAreMarked)
{
    struct Case {
        const char* name;
        const char* text;
        bool blocksOk;
    };
    const Case cases[] = {
        {"scaleSpin", "0", true},    {"scaleSpin", "11", true},   {"scaleSpin", "", true},
        {"marginSpin", "60", false},    {"marginSpin", "", false},      {"northArrowSpin", "400", false},
        {"northArrowSpin", "-30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " := \"" + c.text + "\"");
        show(true);
        field<QCheckBox>("fitToWindowBox")->setChecked(false);
        type("radiusX1Edit", QStringLiteral("5"));
        SpinEdit* spin = spinEdit(c.name);
        type(spin, QString::fromLatin1(c.text));
        EXPECT_EQ(spin->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(isRed(spin));
        EXPECT_EQ(okEnabled(), !c.blocksOk);

        // Losing the focus puts the last valid value back, no longer red.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(spin, &focusOut);
        EXPECT_FALSE(isRed(spin));
        EXPECT_TRUE(okEnabled());
    }

    // Letters are refused as they are typed.
    show(true);
    type(spinEdit("marginSpin"), QStringLiteral("3x0"));
    EXPECT_EQ(spinEdit("marginSpin")->text(), QStringLiteral("30"));
}

TEST_F(FrmParameterTest, RemarksAreCutToFiveLinesOnKeyRelease)
{
    show(true);
    type("radiusX1Edit", QStringLiteral("5"));
    auto* memo = field<QPlainTextEdit>("remarksEdit");
    memo->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));  // pasted
    EXPECT_EQ(memo->document()->blockCount(), 10);

    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("1\n2\n3\n4\n5"));

    clickOk();
    EXPECT_EQ(m_drawing.comment, QStringLiteral("1\r\n2\r\n3\r\n4\r\n5"));
}

TEST_F(FrmParameterTest, ExistingDrawingFillsTheFields)
{
    openDrawing();
    m_drawing.trunkPerimeter = 314.159;
    show(false);

    EXPECT_EQ(fieldText("customerLine1Edit"), QStringLiteral("Stadt Neuburg"));
    EXPECT_EQ(fieldText("heightEdit"), QStringLiteral("18,5"));
    EXPECT_EQ(fieldText("treeNumberEdit"), QStringLiteral("B 17"));
    EXPECT_EQ(fieldText("radiusX1Edit"), QStringLiteral("5,0"));
    EXPECT_EQ(fieldText("radiusY2Edit"), QStringLiteral("5,0"));
    EXPECT_EQ(fieldText("rootOffsetEdit"), QStringLiteral("1,5"));
    EXPECT_EQ(fieldText("trunkCircumferenceEdit"), QStringLiteral("314,2"));
    EXPECT_EQ(fieldText("trunkDiameterEdit"), QStringLiteral("100"));  // from the circumference
    EXPECT_EQ(spinEdit("northArrowSpin")->text(), QStringLiteral("90"));
    EXPECT_TRUE(field<QCheckBox>("fitToWindowBox")->isChecked());
    EXPECT_EQ(field<QPlainTextEdit>("remarksEdit")->toPlainText(),
              QStringLiteral("Linde\nGraben an der Ostseite"));
    EXPECT_TRUE(okEnabled());
    EXPECT_EQ(preview(), QStringLiteral("Bildgröße: 1625 x 1625"));
}

TEST_F(FrmParameterTest, GeometryIsLockedOnceTheRootZoneIsEdited)
{
    struct Case {
        bool isNew, rootCut, damage, editable;
    };
    const Case cases[] = {
        {false, false, false, true},
        {false, true, false, false},
        {false, false, true, false},
        {true, true, true, true},  // a new drawing replaces both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "new " << c.isNew << " cut " << c.rootCut << " damage "
                                        << c.damage);
        openDrawing();
        m_drawing.autoFit = false;
        m_drawing.pixelSize = 2.0;
        m_drawing.rootCut = c.rootCut;
        if (c.damage)
            m_drawing.damageAreas.push_back({{0, 0}, {1, 0}, {1, 1}});
        show(c.isNew);
        for (const char* name : {"radiusX1Edit", "radiusX2Edit", "radiusY1Edit", "radiusY2Edit",
                                 "rootOffsetEdit", "trunkCircumferenceEdit", "trunkDiameterEdit", "fitToWindowBox",
                                 "marginSpin"})
            EXPECT_EQ(field<QWidget>(name)->isEnabled(), c.editable) << name;
        // The scale also waits for the fit to the window to be switched off.
        const bool fitted = field<QCheckBox>("fitToWindowBox")->isChecked();
        EXPECT_EQ(fitted, c.isNew);
        EXPECT_EQ(spinEdit("scaleSpin")->isEnabled(), c.editable && !fitted);
        for (const char* name : {"customerLine1Edit", "locationLine2Edit", "botanicalNameEdit", "treeNumberEdit",
                                 "heightEdit", "crownBaseEdit", "northArrowSpin", "remarksEdit"})
            EXPECT_TRUE(field<QWidget>(name)->isEnabled()) << name;
        m_drawing.damageAreas.clear();
        m_drawing.rootCut = false;
    }
}

// An untouched field gives back the drawing's value, not its rounded text.
TEST_F(FrmParameterTest, UntouchedFieldsKeepTheExactValues)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "fields disabled by a damage area" : "fields enabled");
        openDrawing();
        m_drawing.radiusX1 = 1.25;
        m_drawing.radiusY1 = 2.75;
        m_drawing.radiusX2 = 0.04;
        m_drawing.radiusY2 = 1.25;
        m_drawing.rootOffset = 1.45;
        m_drawing.trunkPerimeter = 314.159;
        m_drawing.radiusTrunk = 0.4999;
        if (damaged)
            m_drawing.damageAreas.push_back({{0, 0}, {1, 0}, {1, 1}});
        const TreeDrawing before = m_drawing;

        show(false);
        EXPECT_EQ(fieldText("radiusX1Edit"), QStringLiteral("1,3"));
        EXPECT_EQ(fieldText("radiusX2Edit"), QStringLiteral("0,0"));
        clickOk();
        EXPECT_EQ(m_drawing.radiusX1, before.radiusX1);
        EXPECT_EQ(m_drawing.radiusY1, before.radiusY1);
        EXPECT_EQ(m_drawing.radiusX2, before.radiusX2);
        EXPECT_EQ(m_drawing.radiusY2, before.radiusY2);
        EXPECT_EQ(m_drawing.rootOffset, before.rootOffset);
        EXPECT_EQ(m_drawing.trunkPerimeter, before.trunkPerimeter);
        EXPECT_EQ(m_drawing.radiusTrunk, before.radiusTrunk);
        m_drawing.damageAreas.clear();
    }
}

TEST_F(FrmParameterTest, ChangedFieldsWriteWhatTheyShow)
{
    openDrawing();
    m_drawing.radiusX1 = 1.25;
    m_drawing.radiusY1 = 1.25;
    m_drawing.trunkPerimeter = 314.159;
    show(false);
    type("radiusX1Edit", QStringLiteral("1,4"));
    type("trunkDiameterEdit", QStringLiteral("80"));
    clickOk();
    EXPECT_EQ(m_drawing.radiusX1, 1.4);
    EXPECT_EQ(m_drawing.radiusY1, 1.25);  // untouched
    EXPECT_EQ(m_drawing.radiusTrunk, 0.4);
    EXPECT_EQ(m_drawing.trunkPerimeter, 251.0);  // written by the coupling

    // What the last showing remembered does not carry over to a new drawing.
    m_drawing.radiusX1 = 1.25;
    show(false);
    m_dialog->reject();
    show(true);
    type("radiusX1Edit", QStringLiteral("1,3"));
    clickOk();
    EXPECT_EQ(m_drawing.radiusX1, 1.3);
}

TEST_F(FrmParameterTest, ExistingDrawingKeepsItsMarginAndScale)
{
    struct Case {
        double margin, pixelSize;
        const char* marginShown;
        const char* scaleShown;
        const char* preview;
    };
    // RadiusX1 5 and RootOffset 1.5: the picture spans 6.5 m each side.
    const Case cases[] = {
        {1.4, 4.0, "40", "4", "Bildgröße: 455 x 455"},
        {1.333, 4.0, "33", "4", "Bildgröße: 433 x 433"},
        // Beyond what the fields can show: shown as 25 and 1, kept as they are.
        {1.0, 2.5, "25", "1", "Bildgröße: 520 x 520"},
        {1.6, 12.0, "25", "1", "Bildgröße: 173 x 173"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Margin " << c.margin << " PixelSize " << c.pixelSize);
        openDrawing();
        m_drawing.autoFit = false;
        m_drawing.margin = c.margin;
        m_drawing.pixelSize = c.pixelSize;
        show(false);
        EXPECT_EQ(spinEdit("marginSpin")->text(), QString::fromLatin1(c.marginShown));
        EXPECT_EQ(spinEdit("scaleSpin")->text(), QString::fromLatin1(c.scaleShown));
        EXPECT_EQ(preview(), QString::fromUtf8(c.preview));

        // Showing and cancelling writes nothing.
        m_dialog->reject();
        EXPECT_EQ(m_drawing.margin, c.margin);

        show(false);
        clickOk();
        EXPECT_EQ(m_drawing.margin, c.margin);
        EXPECT_EQ(m_drawing.pixelSize, c.pixelSize);

        show(false);
        type(spinEdit("marginSpin"), QStringLiteral("30"));
        type(spinEdit("scaleSpin"), QStringLiteral("5"));
        clickOk();
        EXPECT_EQ(m_drawing.margin, 1.3);
        EXPECT_EQ(m_drawing.pixelSize, 5.0);
    }
}

TEST_F(FrmParameterTest, ExistingFittedDrawingIsFittedAgain)
{
    openDrawing();
    m_drawing.pixelSize = 7.0;
    show(false);
    EXPECT_EQ(spinEdit("scaleSpin")->text(), QStringLiteral("1"));
    clickOk();
    EXPECT_DOUBLE_EQ(m_drawing.pixelSize, 1625.0 / 450);
}

TEST_F(FrmParameterTest, ExecShowsTheDialogAndOkOrEscapeEndsIt)
{
    m_dialog->setNewDrawing(true);
    QTimer::singleShot(0, m_dialog.get(), [this] {
        type("radiusX1Edit", QStringLiteral("6"));
        QTest::keyClick(field("radiusX1Edit"), Qt::Key_Return);  // the default button
    });
    EXPECT_EQ(m_dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(m_drawing.radiusX1, 6.0);

    m_dialog->setNewDrawing(false);
    QTimer::singleShot(0, m_dialog.get(), [this] {
        type("radiusX1Edit", QStringLiteral("7"));
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(m_dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(m_drawing.radiusX1, 6.0);
}

TEST_F(FrmParameterTest, ZoneRuleChoosesTheFieldsItUses)
{
    show(true);
    auto* rule = field<QComboBox>("zoneRuleBox");
    EXPECT_EQ(rule->count(), 5);
    EXPECT_EQ(rule->currentIndex(), 0);
    EXPECT_FALSE(field("stemDiametersEdit")->isEnabled());
    EXPECT_FALSE(field("buttressDiameterEdit")->isEnabled());
    EXPECT_EQ(field<QLabel>("measuringHeightLabel")->text(),
              QStringLiteral(u"Stammdurchmesser gemessen in 1,5 m Höhe nach BS 5837:2012, in 1,4 m Höhe nach AS 4970 (2009 und 2025)"));

    // BS 5837: two stems of 30 and 40 cm make an RPA of 6 m, which the
    // picture spans instead of the 5 m crown plus margin.
    type("radiusX1Edit", QStringLiteral("5"));
    EXPECT_EQ(preview(), QStringLiteral(u"Bildgröße: 1625 x 1625"));
    rule->setCurrentIndex(2);
    EXPECT_EQ(rule->currentText(), QStringLiteral(u"BS 5837:2012, Wurzelschutzfläche (RPA)"));
    EXPECT_TRUE(field("stemDiametersEdit")->isEnabled());
    EXPECT_FALSE(field("buttressDiameterEdit")->isEnabled());
    type("stemDiametersEdit", QStringLiteral("30; 40"));
    EXPECT_EQ(preview(), QStringLiteral(u"Bildgröße: 1500 x 1500"));
    type("stemDiametersEdit", QStringLiteral("30; vierzig"));
    EXPECT_TRUE(isRed("stemDiametersEdit"));
    EXPECT_FALSE(okEnabled());
    type("stemDiametersEdit", QStringLiteral("30;40,5;"));
    EXPECT_TRUE(okEnabled());

    // AS 4970 needs the diameter above the root buttress.
    rule->setCurrentIndex(3);
    EXPECT_TRUE(field("buttressDiameterEdit")->isEnabled());
    EXPECT_TRUE(isRed("buttressDiameterEdit"));
    EXPECT_FALSE(okEnabled());
    type("buttressDiameterEdit", QStringLiteral("55,5"));
    EXPECT_TRUE(okEnabled());
    clickOk();
    EXPECT_EQ(m_drawing.zoneRule, RootZoneRule::As4970);
    ASSERT_EQ(m_drawing.stemDiameters.size(), 2u);
    EXPECT_DOUBLE_EQ(m_drawing.stemDiameters[0], 0.3);
    EXPECT_DOUBLE_EQ(m_drawing.stemDiameters[1], 0.405);
    EXPECT_DOUBLE_EQ(m_drawing.buttressDiameter, 0.555);
    EXPECT_FALSE(m_drawing.columnar);

    // Back to crown and margin: nothing required of the standards' fields.
    show(false);
    rule->setCurrentIndex(0);
    type("buttressDiameterEdit", QString());
    EXPECT_FALSE(isRed("buttressDiameterEdit"));
    EXPECT_TRUE(okEnabled());
}

TEST_F(FrmParameterTest, ColumnarTreeGetsAMarginOfFiveMetres)
{
    show(true);
    type("radiusX1Edit", QStringLiteral("3"));
    auto* rule = field<QComboBox>("zoneRuleBox");
    rule->setCurrentIndex(1);
    EXPECT_EQ(rule->currentText(), QStringLiteral(u"Kronentraufe und 5 m bei säulenförmigem Wuchs (DIN 18920)"));
    EXPECT_EQ(fieldText("rootOffsetEdit"), QStringLiteral("5"));
    rule->setCurrentIndex(0);
    EXPECT_EQ(fieldText("rootOffsetEdit"), QStringLiteral("1,5"));
    rule->setCurrentIndex(1);
    clickOk();
    EXPECT_TRUE(m_drawing.columnar);
    EXPECT_EQ(m_drawing.zoneRule, RootZoneRule::CrownMargin);
    EXPECT_EQ(m_drawing.rootOffset, 5.0);

    // The rule holds its 5 m: the field is read-only while it is chosen,
    // and a drawing with another margin shows and gets 5 m.
    EXPECT_TRUE(field<QLineEdit>("rootOffsetEdit")->isReadOnly());
    m_drawing.rootOffset = 4.0;
    show(false);
    EXPECT_EQ(rule->currentIndex(), 1);
    EXPECT_EQ(fieldText("rootOffsetEdit"), QStringLiteral("5"));
    EXPECT_TRUE(field<QLineEdit>("rootOffsetEdit")->isReadOnly());
    clickOk();
    EXPECT_EQ(m_drawing.rootOffset, 5.0);
    // The plain rule gives the field back.
    show(false);
    rule->setCurrentIndex(0);
    EXPECT_FALSE(field<QLineEdit>("rootOffsetEdit")->isReadOnly());
}

TEST_F(FrmParameterTest, ExistingZoneValuesAreShownAndKeptExactly)
{
    openDrawing();
    m_drawing.zoneRule = RootZoneRule::As4970;
    m_drawing.stemDiameters = {0.333, 0.25};
    m_drawing.buttressDiameter = 0.7556;
    show(false);
    EXPECT_EQ(field<QComboBox>("zoneRuleBox")->currentIndex(), 3);
    EXPECT_EQ(fieldText("stemDiametersEdit"), QStringLiteral("33,3; 25,0"));
    EXPECT_EQ(fieldText("buttressDiameterEdit"), QStringLiteral("75,6"));
    clickOk();
    EXPECT_EQ(m_drawing.stemDiameters, (std::vector<double>{0.333, 0.25}));
    EXPECT_EQ(m_drawing.buttressDiameter, 0.7556);

    // Once the root zone is the user's, the rule and its values stay.
    m_drawing.rootCut = true;
    show(false);
    for (const char* name : {"zoneRuleBox", "stemDiametersEdit", "buttressDiameterEdit"})
        EXPECT_FALSE(field<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(okEnabled());
}

// A standard's zone grows from the stem diameter: 0 gives no zone, and more
// than 5 m is no tree's (centimetres taken for metres). Both are refused,
// and the notice names the field.
TEST_F(FrmParameterTest, StemDiametersNoTreeHasAreRefusedNamingTheField)
{
    show(true);
    type("radiusX1Edit", QStringLiteral("5"));
    auto* notice = field<QLabel>("diameterNotice");
    // The crown-and-margin rule takes no diameter: a trunk of 0 stays possible.
    type("trunkDiameterEdit", QStringLiteral("0"));
    EXPECT_TRUE(okEnabled());
    EXPECT_TRUE(notice->isHidden());

    field<QComboBox>("zoneRuleBox")->setCurrentIndex(2);
    const struct {
        const char* field;
        const char* text;
        bool refused;
        const char* named;
    } cases[] = {
        {"trunkDiameterEdit", "0", true, "Stammdurchmesser in cm"},
        {"trunkDiameterEdit", "500,5", true, "Stammdurchmesser in cm"},
        {"trunkDiameterEdit", "500", false, nullptr},
        {"stemDiametersEdit", "30; 0", true, "Mehrstämmig"},
        {"stemDiametersEdit", "3000; 4000", true, "Mehrstämmig"},
        {"stemDiametersEdit", "30; 40", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        type("trunkDiameterEdit", QStringLiteral("80"));
        type("stemDiametersEdit", QString());
        type(c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(isRed(c.field), c.refused);
        EXPECT_EQ(okEnabled(), !c.refused);
        EXPECT_EQ(notice->isVisible(), c.refused);
        if (c.named) {
            EXPECT_TRUE(notice->text().startsWith(u"„"_qs + QString::fromUtf8(c.named))) << notice->text().toStdString();
            EXPECT_TRUE(notice->text().contains(QStringLiteral("500 cm")));
        }
    }
    // With several stems the trunk diameter is not the rule's.
    type("stemDiametersEdit", QStringLiteral("30; 40"));
    type("trunkDiameterEdit", QStringLiteral("0"));
    EXPECT_TRUE(okEnabled());
    type("stemDiametersEdit", QString());
    EXPECT_TRUE(isRed("trunkDiameterEdit"));
    EXPECT_FALSE(okEnabled());
}

// Values of a hand-edited file that the drawing holds stand-ins for
// (TreeDrawing::keptFileValues) go back into the file until their field is
// changed here; stem diameters that could not be read are shown to be mended.
TEST_F(FrmParameterTest, KeptFileValuesLastUntilTheirFieldIsChanged)
{
    openDrawing();
    m_drawing.zoneRule = RootZoneRule::Bs5837;
    m_drawing.keptFileValues = {
        {QStringLiteral("Tree"), QStringLiteral("StemDiameters"), QStringLiteral("0.45;abc"), QString(), {}},
        {QStringLiteral("Tree"), QStringLiteral("RadiusX2"), QStringLiteral("abc"), QStringLiteral("10"), {}},
    };
    m_drawing.siteFileLines = {QStringLiteral("[Site]"), QStringLiteral("EPSG=utm")};
    show(false);
    EXPECT_EQ(fieldText("stemDiametersEdit"), QStringLiteral("45,0; abc"));
    EXPECT_TRUE(isRed("stemDiametersEdit"));
    EXPECT_FALSE(okEnabled());
    type("stemDiametersEdit", QStringLiteral("45; 38"));
    EXPECT_TRUE(okEnabled());
    clickOk();
    EXPECT_EQ(m_drawing.stemDiameters, (std::vector<double>{0.45, 0.38}));
    // The untouched fields keep theirs.
    ASSERT_EQ(m_drawing.keptFileValues.size(), 1u);
    EXPECT_EQ(m_drawing.keptFileValues[0].key, QStringLiteral("RadiusX2"));
    EXPECT_EQ(m_drawing.siteFileLines.size(), 2);

    // A field typed into and a site position typed and cleared again end
    // their values.
    show(false);
    type("radiusX2Edit", QStringLiteral("4"));
    type("siteEastingEdit", QStringLiteral("4"));
    type("siteEastingEdit", QString());
    clickOk();
    EXPECT_TRUE(m_drawing.keptFileValues.empty());
    EXPECT_TRUE(m_drawing.siteFileLines.isEmpty());

    // Choosing a rule ends a rule the program did not know.
    m_drawing.keptFileValues = {
        {QStringLiteral("Tree"), QStringLiteral("RootZoneRule"), QStringLiteral("3"), QStringLiteral("0"), {}}};
    m_drawing.zoneRule = RootZoneRule::CrownMargin;
    show(false);
    clickOk();
    EXPECT_EQ(m_drawing.keptFileValues.size(), 1u);
    show(false);
    field<QComboBox>("zoneRuleBox")->setCurrentIndex(2);
    field<QComboBox>("zoneRuleBox")->setCurrentIndex(0);
    clickOk();
    EXPECT_TRUE(m_drawing.keptFileValues.empty());
}

TEST_F(FrmParameterTest, EveryTextComesFromTheLanguageTable)
{
    QStringList missing;
    setMissingKeyHook([&missing](const QString& message) { missing << message; });
    setDebugMode(true);
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    {
        TreeDataDialog english(m_drawing);
        english.setNewDrawing(true);
        english.show();
        QTest::keyClicks(english.findChild<QLineEdit*>(QStringLiteral("radiusX1Edit")),
                         QStringLiteral("5"));
        EXPECT_EQ(english.windowTitle(), QStringLiteral("Tree data"));
        EXPECT_EQ(english.findChild<QLabel*>(QStringLiteral("pictureSizePreview"))->text(),
                  QStringLiteral("Image size: 1625 x 1625"));
    }
    setDebugMode(false);
    setMissingKeyHook({});
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

TEST(EntryChecks, NumbersFollowTheRegionalSeparator)
{
    const QLocale saved;
    struct Case {
        QLocale::Language language;
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {QLocale::German, "1,5", true, 1.5},     {QLocale::German, "1.5", false, 0},
        {QLocale::German, "1.500", false, 0},    {QLocale::German, "\t 2,25\r\n", true, 2.25},
        {QLocale::German, "-3", true, -3},       {QLocale::German, "", false, 0},
        {QLocale::English, "1.5", true, 1.5},    {QLocale::English, "1,5", false, 0},
        {QLocale::English, "1,500", false, 0},   {QLocale::English, "inf", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << QLocale::languageToString(c.language).toStdString()
                                        << " \"" << c.text << "\"");
        QLocale::setDefault(QLocale(c.language));
        double value = 0.0;
        EXPECT_EQ(tryParseUserFloat(QString::fromLatin1(c.text), value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    QLocale::setDefault(saved);
}

}  // namespace

namespace {

TEST_F(FrmParameterTest, As4970Of2025FieldsAndTheWarningOfAnSrzLargerThanTheTpz)
{
    show(true);
    type("radiusX1Edit", QStringLiteral("3"));
    auto* rule = field<QComboBox>("zoneRuleBox");
    // The fields of 2025 and the share's base show with their rules only.
    EXPECT_FALSE(field("tpzRadiusEdit")->isVisible());
    EXPECT_FALSE(field<QComboBox>("shareBaseBox")->isVisible());
    rule->setCurrentIndex(4);
    EXPECT_EQ(rule->currentText(),
              QStringLiteral("AS 4970:2025, rechnerische Wurzelzone (NRZ) und Baumschutzzone (TPZ)"));
    EXPECT_TRUE(field("tpzRadiusEdit")->isVisible());
    EXPECT_TRUE(field<QCheckBox>("palmGroupBox")->isVisible());
    EXPECT_TRUE(field<QComboBox>("shareBaseBox")->isEnabled());

    // A trunk of 20 cm (NRZ 2.4 m) on a buttress of 150 cm (SRZ 3.9 m).
    type("trunkDiameterEdit", QStringLiteral("20"));
    type("buttressDiameterEdit", QStringLiteral("150"));
    auto* warning = field<QLabel>("zoneWarningLabel");
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->text().startsWith(QStringLiteral(u"Die SRZ (Radius 3,9 m) ist größer als die TPZ (Radius 2,4 m)")))
        << warning->text().toStdString();
    EXPECT_TRUE(okEnabled());   // a warning, no refusal
    type("buttressDiameterEdit", QStringLiteral("30"));
    EXPECT_FALSE(warning->isVisible());
    // The expert's TPZ smaller than the SRZ warns as well; 0 is no radius.
    type("tpzRadiusEdit", QStringLiteral("1"));
    EXPECT_TRUE(warning->isVisible());
    type("tpzRadiusEdit", QStringLiteral("0"));
    EXPECT_TRUE(isRed("tpzRadiusEdit"));
    type("tpzRadiusEdit", QStringLiteral("4,5"));
    field<QCheckBox>("palmGroupBox")->setChecked(true);
    field<QComboBox>("shareBaseBox")->setCurrentIndex(1);
    clickOk();
    EXPECT_EQ(m_drawing.zoneRule, RootZoneRule::As4970Of2025);
    EXPECT_EQ(m_drawing.tpzRadius, 4.5);
    EXPECT_TRUE(m_drawing.palmGroup);
    EXPECT_EQ(m_drawing.shareBase, ShareBase::ZoneAsDrawn);
}

} // namespace

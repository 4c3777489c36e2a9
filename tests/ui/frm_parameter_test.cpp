// The tree data dialog driven as a user would: typing into the real fields,
// clicking OK, Cancel and the fit-to-window box. Under German settings
// (texts and decimal comma) unless a test says otherwise.

#include "ui/FrmParameter.h"

#include "lng/Lng.h"
#include "model/TreeDrawing.h"
#include "ui/EntryChecks.h"

#include <QApplication>
#include <QCheckBox>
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

// Each test gets its own drawing and dialog. The dialog writes its results straight into the
// drawing, so the tests act through Show, Type and ClickOk and then read the drawing's fields.
// Both objects live for the whole test, so what one showing left behind is still there for the
// next; tests with several cases in a loop rely on every round setting up what it needs.
class FrmParameterTest : public ::testing::Test {
protected:
    // The language table and the default locale are set before the dialog is built, so that its
    // texts and its number format are German from the start. Both are global to the process, hence
    // the saved values that TearDown puts back.
    void SetUp() override
    {
        savedLanguage = CurrentLanguage();
        SetCurrentLanguage(QStringLiteral("DE"));
        ReloadLanguageTable();
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        dialog = std::make_unique<TfrmParameter>(drawing);
        // Size of the area a fitted picture must go into. 16 pixels come off each way, which
        // leaves 800 x 450; for the square pictures here the 450 decides.
        dialog->setScrollBoxClientSize({816, 466});
    }

    void TearDown() override
    {
        // The dialog goes first, while the German settings it was built under and the drawing it
        // refers to are still in place.
        dialog.reset();
        QLocale::setDefault(savedLocale);
        SetCurrentLanguage(savedLanguage);
        ReloadLanguageTable();
    }

    // Each showing starts hidden, as the caller's exec() would.
    void Show(bool isNew)
    {
        // A case that left OK disabled ends with the dialog still open, and show() on a visible
        // window would not count as a new showing. Hiding first makes the dialog fill its fields
        // again. isNew has to be set before show(), because it decides whether defaults or the
        // drawing's values are filled in.
        dialog->hide();
        dialog->isNew = isNew;
        dialog->show();
    }

    // Looks a child up by object name and type. T may be a base class: QWidget finds a field of
    // whatever kind, which is how Type and IsRed work on line edits, spin edits and the memo
    // alike.
    template <class T = QLineEdit>
    T* Field(const char* name) const
    {
        T* field = dialog->findChild<T*>(QLatin1String(name));
        // EXPECT rather than ASSERT, since ASSERT can stand only in a function returning void. The
        // message names the field that was not found.
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    TSpinEdit* Spin(const char* name) const { return Field<TSpinEdit>(name); }
    QString Text(const char* name) const { return Field(name)->text(); }

    // Replaces the field's text key by key; an empty text clears it.
    static void Type(QWidget* field, const QString& text)
    {
        // Select all, then delete, so the keys that follow start from an empty field. The text
        // goes in as key events, so the dialog reacts after every character and also sees the
        // half-typed states in between, unlike with setText().
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void Type(const char* name, const QString& text) const { Type(Field<QWidget>(name), text); }

    static bool IsRed(const QWidget* field)
    {
        // The Active colour group is asked for by name, so the answer does not depend on whether
        // the test window happens to have the focus.
        return field->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red);
    }
    bool IsRed(const char* name) const { return IsRed(Field<QWidget>(name)); }

    bool OkEnabled() const { return Field<QPushButton>("btOK")->isEnabled(); }
    QString Preview() const { return Field<QLabel>("lblImageSize")->text(); }
    // A real mouse click, so a disabled button ignores it: the dialog then stays open and the
    // drawing keeps its values.
    void ClickOk() const { QTest::mouseClick(Field<QPushButton>("btOK"), Qt::LeftButton); }

    // A new drawing with only RadiusX1 typed, confirmed.
    void NewDrawing(const QString& radiusX1)
    {
        Show(true);
        Type("leRadiusX1", radiusX1);
        ClickOk();
    }

    // The measurements of an open drawing: a 5 m circle, root margin 1.5 m,
    // trunk 100 cm, fitted to the window.
    void OpenDrawing()
    {
        // Confirming a new drawing first puts radii, root margin, trunk, picture margin and fit
        // back to known values, whatever an earlier loop round left in them. The remaining fields
        // are then set directly, past the dialog. PixelSize comes out as 1625 / 450.
        NewDrawing(QStringLiteral("5"));
        drawing.Customer = QStringLiteral("Stadt Neuburg");
        drawing.Height = QStringLiteral("18,5");
        drawing.Number = QStringLiteral("B 17");
        drawing.NorthArrow = 90;
        drawing.Comment = QStringLiteral("Linde\r\nGraben an der Ostseite");
    }

    QString savedLanguage;
    QLocale savedLocale;
    // Declared before the dialog, so it is destroyed after it; the dialog works on this object and
    // not on a copy.
    TTreeDrawing drawing;
    std::unique_ptr<TfrmParameter> dialog;
};

TEST_F(FrmParameterTest, NewDrawingWithOnlyRadiusX1GetsTheDefaults)
{
    // A value other than the default, so that the check for 1.0 below proves that confirming a new
    // drawing resets the zoom.
    drawing.Zoom = 2.0;
    Show(true);
    // RadiusX1 is required and still empty. As long as a required field is empty or invalid, OK is
    // off and the preview shows its label without a size.
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(Preview(), QStringLiteral("Bildgröße:"));
    EXPECT_EQ(Text("leWurzel"), QStringLiteral("1,5"));
    EXPECT_EQ(Text("leStamm"), QStringLiteral("100"));
    EXPECT_EQ(Text("leTrunkPerimeter"), QStringLiteral("314"));
    EXPECT_TRUE(Field<QCheckBox>("chkAutofit")->isChecked());

    Type("leRadiusX1", QStringLiteral("5"));
    EXPECT_TRUE(OkEnabled());
    // The picture spans radius plus root margin on both sides, enlarged by the 25 percent margin,
    // at 100 pixels per metre for scale 1: (5 + 1.5) * 2 * 1.25 * 100 = 1625. The preview gives
    // this size before the fit to the window.
    EXPECT_EQ(Preview(), QStringLiteral("Bildgröße: 1625 x 1625"));

    ClickOk();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(drawing.RadiusX1, 5.0);
    EXPECT_EQ(drawing.RadiusX2, 5.0);
    EXPECT_EQ(drawing.RadiusY1, 5.0);
    EXPECT_EQ(drawing.RadiusY2, 5.0);
    EXPECT_EQ(drawing.RootOffset, 1.5);
    // The field holds the diameter in centimetres, the drawing the radius in metres: 100 / 200 =
    // 0.5. The circumference stays in centimetres, 100 * pi rounded to 314.
    EXPECT_EQ(drawing.RadiusTrunk, 0.5);
    EXPECT_EQ(drawing.TrunkPerimeter, 314.0);
    EXPECT_EQ(drawing.Margin, 1.25);
    EXPECT_EQ(drawing.InitialPoints, 180);
    EXPECT_EQ(drawing.NorthArrow, 0);
    EXPECT_EQ(drawing.Zoom, 1.0);
    EXPECT_TRUE(drawing.AutoFit);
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
        // Every round is a new drawing, so the radii of the round before must not show through
        // where a field is left empty.
        Show(true);
        Type("leRadiusX1", QString::fromLatin1(c.x1));
        Type("leRadiusY1", QString::fromLatin1(c.y1));
        Type("leRadiusX2", QString::fromLatin1(c.x2));
        Type("leRadiusY2", QString::fromLatin1(c.y2));
        ClickOk();
        EXPECT_EQ(drawing.RadiusX2, c.radiusX2);
        EXPECT_EQ(drawing.RadiusY1, c.radiusY1);
        EXPECT_EQ(drawing.RadiusY2, c.radiusY2);
    }
}

TEST_F(FrmParameterTest, TrunkDiameterAndCircumferenceFollowEachOther)
{
    Show(true);
    Type("leRadiusX1", QStringLiteral("5"));

    // 50 * pi = 157.08, shown without decimals. Going back to 100 shows that the coupling works on
    // every change and not just on the first.
    Type("leStamm", QStringLiteral("50"));
    EXPECT_EQ(Text("leTrunkPerimeter"), QStringLiteral("157"));
    Type("leStamm", QStringLiteral("100"));
    EXPECT_EQ(Text("leTrunkPerimeter"), QStringLiteral("314"));

    // The guard keeps the diameter written from "300" from writing the
    // circumference back (95 cm would give 298).
    Type("leTrunkPerimeter", QStringLiteral("300"));
    // 300 / pi = 95.49, which is cut to 95 in the diameter field. The typed 300 has to survive
    // this.
    EXPECT_EQ(Text("leStamm"), QStringLiteral("95"));
    EXPECT_EQ(Text("leTrunkPerimeter"), QStringLiteral("300"));
    EXPECT_TRUE(OkEnabled());

    ClickOk();
    EXPECT_EQ(drawing.TrunkPerimeter, 300.0);
    // The radius comes from the rounded diameter shown in the field, 95 cm, and not from 300 / pi.
    // So the stored radius and circumference may differ slightly from each other.
    EXPECT_EQ(drawing.RadiusTrunk, 95.0 / 200);
}

TEST_F(FrmParameterTest, ClearingOrSpoilingOneTrunkFieldEmptiesTheOther)
{
    for (const char* typed : {"leStamm", "leTrunkPerimeter"}) {
        const char* partner = QLatin1String(typed) == QLatin1String("leStamm") ? "leTrunkPerimeter"
                                                                               : "leStamm";
        // Empty, not a number, and negative: none of them gives a partner value, so the partner is
        // emptied instead of keeping an outdated one. Both fields are required, which is why the
        // emptied partner turns red as well.
        for (const char* text : {"", "abc", "-5"}) {
            SCOPED_TRACE(std::string(typed) + " := \"" + text + "\"");
            Show(true);
            Type("leRadiusX1", QStringLiteral("5"));
            Type(typed, QString::fromLatin1(text));
            EXPECT_EQ(Text(partner), QString());
            EXPECT_TRUE(IsRed(typed));
            EXPECT_TRUE(IsRed(partner));
            EXPECT_FALSE(OkEnabled());
            EXPECT_EQ(Preview(), QStringLiteral("Bildgröße:"));
        }
    }
}

TEST_F(FrmParameterTest, InvalidNumbersTurnRedAndHoldOkBack)
{
    // Required fields and optional ones alike; "1.5" has the wrong separator
    // for German settings.
    for (const char* name : {"leRadiusX1", "leRadiusY1", "leRadiusY2", "leWurzel", "leHeight",
                             "leCrown"}) {
        // "1.500" is the German way to write 1500 with a group separator; it is refused, so that a
        // mistyped decimal point cannot turn into a number a thousand times too large. A unit
        // after the number is refused too.
        for (const char* text : {"1.5", "abc", "-1", "1.500", "1,5 m"}) {
            SCOPED_TRACE(std::string(name) + " := \"" + text + "\"");
            Show(true);
            Type("leRadiusX1", QStringLiteral("5"));
            Type(name, QString::fromLatin1(text));
            EXPECT_TRUE(IsRed(name));
            EXPECT_FALSE(OkEnabled());
            EXPECT_EQ(Preview(), QStringLiteral("Bildgröße:"));

            // The same field with a good number is normal again.
            Type(name, QStringLiteral(" 1,5 "));
            EXPECT_FALSE(IsRed(name));
            EXPECT_TRUE(OkEnabled());
        }
    }
}

TEST_F(FrmParameterTest, OnlyRequiredFieldsMustBeFilled)
{
    struct Case {
        const char* name;
        bool required;
    };
    const Case cases[] = {{"leRadiusX1", true},  {"leWurzel", true},   {"leRadiusY1", false},
                          {"leRadiusX2", false}, {"leRadiusY2", false}, {"leHeight", false},
                          {"leCrown", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(true);
        Type("leRadiusX1", QStringLiteral("5"));
        // Filled first and then cleared, so that an optional field really goes through a change
        // back to empty. It must then be neither red nor a reason to hold OK back, while a
        // required one is both.
        Type(c.name, QStringLiteral("2"));
        Type(c.name, QString());
        EXPECT_EQ(IsRed(c.name), c.required);
        EXPECT_EQ(OkEnabled(), !c.required);
    }
}

// These two fields are checked as numbers but kept as text. The drawing therefore gets the
// characters as typed, spaces and decimal comma included, and an empty field stays an empty text
// rather than becoming 0.
TEST_F(FrmParameterTest, HeightAndCrownAreStoredAsTyped)
{
    Show(true);
    Type("leRadiusX1", QStringLiteral("5"));
    ClickOk();
    EXPECT_EQ(drawing.Height, QString());
    EXPECT_EQ(drawing.Crown, QString());

    Show(true);
    Type("leRadiusX1", QStringLiteral("5"));
    Type("leHeight", QStringLiteral("12,5"));
    Type("leCrown", QStringLiteral(" 3 "));
    Type("leCustomer1", QStringLiteral(" Stadt "));
    ClickOk();
    EXPECT_EQ(drawing.Height, QStringLiteral("12,5"));
    EXPECT_EQ(drawing.Crown, QStringLiteral(" 3 "));
    EXPECT_EQ(drawing.Customer, QStringLiteral(" Stadt "));
}

TEST_F(FrmParameterTest, ChosenScaleWithoutAutoFit)
{
    Show(true);
    // A new drawing starts with the box checked, so one click switches the fit off and frees the
    // scale field.
    QTest::mouseClick(Field<QCheckBox>("chkAutofit"), Qt::LeftButton);
    EXPECT_TRUE(Spin("seMassstab")->isEnabled());
    Type("leRadiusX1", QStringLiteral("5"));
    Type(Spin("seMassstab"), QStringLiteral("3"));
    // 100 div 3 = 33 pixels per metre: Round(6.5 * 2 * 1.25 * 33) = 536.
    EXPECT_EQ(Preview(), QStringLiteral("Bildgröße: 536 x 536"));

    ClickOk();
    EXPECT_EQ(drawing.PixelSize, 3.0);
    EXPECT_FALSE(drawing.AutoFit);
}

TEST_F(FrmParameterTest, AutoFitScalesThePreviewToTheScrollBox)
{
    // The scroll box's client size less 16 each way: 800 x 450.
    struct Case {
        int scale;
        double pixelSize;
    };
    // The fit divides the rounded picture size by the available height, so the typed scale still
    // has an effect. Scale 2 gives 50 pixels per metre: 6.5 * 2 * 1.25 * 50 = 812.5, and Round
    // takes halves to the even number, hence 812 and not 813.
    const Case cases[] = {{1, 1625.0 / 450}, {2, 812.0 / 450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Show(true);
        auto* autoFit = Field<QCheckBox>("chkAutofit");
        // The scale field is disabled while the fit is on, so the box goes off for the typing and
        // on again afterwards.
        autoFit->setChecked(false);
        Type(Spin("seMassstab"), QString::number(c.scale));
        autoFit->setChecked(true);
        EXPECT_FALSE(Spin("seMassstab")->isEnabled());
        Type("leRadiusX1", QStringLiteral("5"));
        ClickOk();
        EXPECT_DOUBLE_EQ(drawing.PixelSize, c.pixelSize);
    }
}

TEST_F(FrmParameterTest, AutoFitBoxWritesTheDrawingAtOnceEvenWhenCancelled)
{
    drawing.AutoFit = true;
    Show(true);
    QTest::mouseClick(Field<QCheckBox>("chkAutofit"), Qt::LeftButton);
    // The click alone has changed the drawing, before OK or Cancel. Cancelling does not bring the
    // old value back.
    EXPECT_FALSE(drawing.AutoFit);
    dialog->reject();
    EXPECT_FALSE(drawing.AutoFit);

    // A drawing opened from a file without the fit, then New cancelled with
    // the box left on: the open drawing keeps its AutoFit. Confirmed, the new
    // drawing is fitted.
    Show(true);
    EXPECT_TRUE(Field<QCheckBox>("chkAutofit")->isChecked());
    // Set behind the dialog's back while the box stays checked, as loading a file would do. The
    // next showing finds the box already on and must not write that state into the drawing;
    // confirming does.
    drawing.AutoFit = false;
    dialog->reject();
    Show(true);
    EXPECT_FALSE(drawing.AutoFit);
    Type("leRadiusX1", QStringLiteral("5"));
    ClickOk();
    EXPECT_TRUE(drawing.AutoFit);
}

TEST_F(FrmParameterTest, SpinEditsOutOfRangeAreMarked)
{
    struct Case {
        const char* name;
        const char* text;
        bool blocksOk;
    };
    // Only a bad scale holds OK back. A bad margin or north arrow is marked red but leaves OK
    // enabled.
    const Case cases[] = {
        {"seMassstab", "0", true},    {"seMassstab", "11", true},   {"seMassstab", "", true},
        {"seMargin", "60", false},    {"seMargin", "", false},      {"seNorthArrow", "400", false},
        {"seNorthArrow", "-30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " := \"" + c.text + "\"");
        Show(true);
        // With the fit on, the scale field would be disabled and take no keys.
        Field<QCheckBox>("chkAutofit")->setChecked(false);
        Type("leRadiusX1", QStringLiteral("5"));
        TSpinEdit* spin = Spin(c.name);
        Type(spin, QString::fromLatin1(c.text));
        // The bad text stays as typed while the field is being edited; correcting it at once would
        // get in the way of typing a number digit by digit.
        EXPECT_EQ(spin->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(IsRed(spin));
        EXPECT_EQ(OkEnabled(), !c.blocksOk);

        // Losing the focus puts the last valid value back, no longer red.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(spin, &focusOut);
        EXPECT_FALSE(IsRed(spin));
        EXPECT_TRUE(OkEnabled());
    }

    // Letters are refused as they are typed.
    Show(true);
    Type(Spin("seMargin"), QStringLiteral("3x0"));
    EXPECT_EQ(Spin("seMargin")->text(), QStringLiteral("30"));
}

TEST_F(FrmParameterTest, RemarksAreCutToFiveLinesOnKeyRelease)
{
    Show(true);
    Type("leRadiusX1", QStringLiteral("5"));
    auto* memo = Field<QPlainTextEdit>("Memo1");
    // setPlainText() raises no key event, so all ten lines stay until a key is released.
    memo->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));  // pasted
    EXPECT_EQ(memo->document()->blockCount(), 10);

    // The Up key changes no text itself; its release alone triggers the cut to the first five
    // lines.
    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("1\n2\n3\n4\n5"));

    ClickOk();
    // The field separates lines with \n, the drawing stores \r\n. Filling the fields converts the
    // other way.
    EXPECT_EQ(drawing.Comment, QStringLiteral("1\r\n2\r\n3\r\n4\r\n5"));
}

TEST_F(FrmParameterTest, ExistingDrawingFillsTheFields)
{
    OpenDrawing();
    // More digits than the field shows, to check the rounding to one decimal: "314,2".
    drawing.TrunkPerimeter = 314.159;
    Show(false);

    EXPECT_EQ(Text("leCustomer1"), QStringLiteral("Stadt Neuburg"));
    EXPECT_EQ(Text("leHeight"), QStringLiteral("18,5"));
    EXPECT_EQ(Text("leTreeNumber"), QStringLiteral("B 17"));
    EXPECT_EQ(Text("leRadiusX1"), QStringLiteral("5,0"));
    EXPECT_EQ(Text("leRadiusY2"), QStringLiteral("5,0"));
    EXPECT_EQ(Text("leWurzel"), QStringLiteral("1,5"));
    EXPECT_EQ(Text("leTrunkPerimeter"), QStringLiteral("314,2"));
    EXPECT_EQ(Text("leStamm"), QStringLiteral("100"));  // from the circumference
    EXPECT_EQ(Spin("seNorthArrow")->text(), QStringLiteral("90"));
    EXPECT_TRUE(Field<QCheckBox>("chkAutofit")->isChecked());
    EXPECT_EQ(Field<QPlainTextEdit>("Memo1")->toPlainText(),
              QStringLiteral("Linde\nGraben an der Ostseite"));
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(Preview(), QStringLiteral("Bildgröße: 1625 x 1625"));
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
        OpenDrawing();
        // The fit is off in the drawing, so a checked box after the showing can come only from the
        // defaults of a new drawing. That is why the check below compares it with isNew.
        drawing.AutoFit = false;
        drawing.PixelSize = 2.0;
        drawing.RootCut = c.rootCut;
        if (c.damage)
            drawing.DamageAreas.push_back({{0, 0}, {1, 0}, {1, 1}});
        Show(c.isNew);
        for (const char* name : {"leRadiusX1", "leRadiusX2", "leRadiusY1", "leRadiusY2",
                                 "leWurzel", "leTrunkPerimeter", "leStamm", "chkAutofit",
                                 "seMargin"})
            EXPECT_EQ(Field<QWidget>(name)->isEnabled(), c.editable) << name;
        // The scale also waits for the fit to the window to be switched off.
        const bool fitted = Field<QCheckBox>("chkAutofit")->isChecked();
        EXPECT_EQ(fitted, c.isNew);
        // For the new drawing the geometry is editable, yet the scale stays disabled because the
        // box is on: both conditions must hold.
        EXPECT_EQ(Spin("seMassstab")->isEnabled(), c.editable && !fitted);
        for (const char* name : {"leCustomer1", "leLocation2", "leTreeNameLat", "leTreeNumber",
                                 "leHeight", "leCrown", "seNorthArrow", "Memo1"})
            EXPECT_TRUE(Field<QWidget>(name)->isEnabled()) << name;
        // Undone by hand, so that the next round starts from its own values for both locks.
        drawing.DamageAreas.clear();
        drawing.RootCut = false;
    }
}

// An untouched field gives back the drawing's value, not its rounded text.
TEST_F(FrmParameterTest, UntouchedFieldsKeepTheExactValues)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "fields disabled by a damage area" : "fields enabled");
        OpenDrawing();
        // Values that one decimal cannot hold: 1.25 shows as "1,3" and 0.04 as "0,0". Reading the
        // texts back would alter every radius, and 0.04 would become 0.
        drawing.RadiusX1 = 1.25;
        drawing.RadiusY1 = 2.75;
        drawing.RadiusX2 = 0.04;
        drawing.RadiusY2 = 1.25;
        drawing.RootOffset = 1.45;
        drawing.TrunkPerimeter = 314.159;
        // Does not match the circumference, which would give a diameter of 100 and so 0.5. It
        // survives only if the coupling does not count as an edit while the fields are being
        // filled.
        drawing.RadiusTrunk = 0.4999;
        if (damaged)
            drawing.DamageAreas.push_back({{0, 0}, {1, 0}, {1, 1}});
        // A full copy taken before the showing, since the dialog writes into the drawing itself.
        const TTreeDrawing before = drawing;

        Show(false);
        EXPECT_EQ(Text("leRadiusX1"), QStringLiteral("1,3"));
        EXPECT_EQ(Text("leRadiusX2"), QStringLiteral("0,0"));
        ClickOk();
        EXPECT_EQ(drawing.RadiusX1, before.RadiusX1);
        EXPECT_EQ(drawing.RadiusY1, before.RadiusY1);
        EXPECT_EQ(drawing.RadiusX2, before.RadiusX2);
        EXPECT_EQ(drawing.RadiusY2, before.RadiusY2);
        EXPECT_EQ(drawing.RootOffset, before.RootOffset);
        EXPECT_EQ(drawing.TrunkPerimeter, before.TrunkPerimeter);
        EXPECT_EQ(drawing.RadiusTrunk, before.RadiusTrunk);
        drawing.DamageAreas.clear();
    }
}

TEST_F(FrmParameterTest, ChangedFieldsWriteWhatTheyShow)
{
    OpenDrawing();
    drawing.RadiusX1 = 1.25;
    drawing.RadiusY1 = 1.25;
    drawing.TrunkPerimeter = 314.159;
    Show(false);
    Type("leRadiusX1", QStringLiteral("1,4"));
    Type("leStamm", QStringLiteral("80"));
    ClickOk();
    EXPECT_EQ(drawing.RadiusX1, 1.4);
    EXPECT_EQ(drawing.RadiusY1, 1.25);  // untouched
    EXPECT_EQ(drawing.RadiusTrunk, 0.4);
    // 80 * pi = 251.3, rounded to 251. Typing the diameter thus changes the circumference field
    // too, and the exact 314.159 is given up.
    EXPECT_EQ(drawing.TrunkPerimeter, 251.0);  // written by the coupling

    // What the last showing remembered does not carry over to a new drawing.
    drawing.RadiusX1 = 1.25;
    Show(false);
    dialog->reject();
    Show(true);
    Type("leRadiusX1", QStringLiteral("1,3"));
    ClickOk();
    EXPECT_EQ(drawing.RadiusX1, 1.3);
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
        OpenDrawing();
        drawing.AutoFit = false;
        drawing.Margin = c.margin;
        drawing.PixelSize = c.pixelSize;
        Show(false);
        EXPECT_EQ(Spin("seMargin")->text(), QString::fromLatin1(c.marginShown));
        EXPECT_EQ(Spin("seMassstab")->text(), QString::fromLatin1(c.scaleShown));
        EXPECT_EQ(Preview(), QString::fromUtf8(c.preview));

        // Showing and cancelling writes nothing.
        dialog->reject();
        EXPECT_EQ(drawing.Margin, c.margin);

        Show(false);
        ClickOk();
        EXPECT_EQ(drawing.Margin, c.margin);
        EXPECT_EQ(drawing.PixelSize, c.pixelSize);

        Show(false);
        // Once edited, the fields win over the kept values: 30 percent becomes 1.3 and the scale
        // is taken as typed.
        Type(Spin("seMargin"), QStringLiteral("30"));
        Type(Spin("seMassstab"), QStringLiteral("5"));
        ClickOk();
        EXPECT_EQ(drawing.Margin, 1.3);
        EXPECT_EQ(drawing.PixelSize, 5.0);
    }
}

TEST_F(FrmParameterTest, ExistingFittedDrawingIsFittedAgain)
{
    OpenDrawing();
    // A scale the field could show. As the drawing is fitted, the field nevertheless starts at 1,
    // and OK computes the fit anew from the window instead of keeping 7.
    drawing.PixelSize = 7.0;
    Show(false);
    EXPECT_EQ(Spin("seMassstab")->text(), QStringLiteral("1"));
    ClickOk();
    EXPECT_DOUBLE_EQ(drawing.PixelSize, 1625.0 / 450);
}

TEST_F(FrmParameterTest, ExecShowsTheDialogAndOkOrEscapeEndsIt)
{
    dialog->isNew = true;
    // exec() does not return until the dialog closes, so the keys are queued beforehand; the timer
    // fires once exec() runs its event loop.
    QTimer::singleShot(0, dialog.get(), [this] {
        Type("leRadiusX1", QStringLiteral("6"));
        QTest::keyClick(Field("leRadiusX1"), Qt::Key_Return);  // the default button
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(drawing.RadiusX1, 6.0);

    dialog->isNew = false;
    QTimer::singleShot(0, dialog.get(), [this] {
        Type("leRadiusX1", QStringLiteral("7"));
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    // Escape drops the typed 7; the radius confirmed before stays.
    EXPECT_EQ(drawing.RadiusX1, 6.0);
}

TEST_F(FrmParameterTest, EveryTextComesFromTheLanguageTable)
{
    QStringList missing;
    // The hook holds a reference to the local list, so it has to be removed before the test ends.
    // Hook and debug mode are set before the table is reloaded, so that missing keys are reported
    // from the first lookup on.
    SetMissingKeyHook([&missing](const QString& message) { missing << message; });
    SetDebugMode(true);
    SetCurrentLanguage(QStringLiteral("EN"));
    ReloadLanguageTable();
    {
        // A dialog of its own, built after the switch to English, because the fixture's dialog
        // took its texts from the German table. TearDown restores the language.
        TfrmParameter english(drawing);
        english.isNew = true;
        english.show();
        QTest::keyClicks(english.findChild<QLineEdit*>(QStringLiteral("leRadiusX1")),
                         QStringLiteral("5"));
        EXPECT_EQ(english.windowTitle(), QStringLiteral("Tree data"));
        EXPECT_EQ(english.findChild<QLabel*>(QStringLiteral("lblImageSize"))->text(),
                  QStringLiteral("Image size: 1625 x 1625"));
    }
    SetDebugMode(false);
    SetMissingKeyHook({});
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

// Group separators are refused in both languages, so "1,500" is not 1500 in English. Surrounding
// white space is skipped. A negative number parses here; refusing it is up to the dialog's own
// check. "inf" is refused although a general number parser may accept it.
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
        EXPECT_EQ(TryParseUserFloat(QString::fromLatin1(c.text), value), c.ok);
        // The value is compared only after a success; what it holds after a failure is left open.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    QLocale::setDefault(saved);
}

}  // namespace

#include "model/AppSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString TestLogo = QStringLiteral("/opt/quercula/splash.bmp");

// Every test works on its own INI file in a temporary folder, never on the
// user's settings.
class AppSettingsStore : public ::testing::Test {
protected:
    std::unique_ptr<QSettings> OpenStore()
    {
        return std::make_unique<QSettings>(dir.filePath(fileName), QSettings::IniFormat);
    }

    // Writes raw values as another program (or a hand edit) would.
    void Put(const QString& key, const QString& text)
    {
        auto store = OpenStore();
        store->setValue(key, text);
        store->sync();
    }

    TAppSettings Load()
    {
        auto store = OpenStore();
        TAppSettings settings;
        LoadAppSettings(*store, settings, TestLogo);
        return settings;
    }

    QTemporaryDir dir;
    QString fileName = QStringLiteral("settings.ini");
};

TEST_F(AppSettingsStore, EmptyStoreGivesTheDefaults)
{
    const TAppSettings s = Load();
    EXPECT_EQ(s.Line1, "Tannwell UG");
    EXPECT_FALSE(s.Line2.isEmpty());
    EXPECT_FALSE(s.Line3.isEmpty());
    EXPECT_EQ(s.Line4, "Deutschland/Germany");
    EXPECT_EQ(s.Logo, TestLogo);

    EXPECT_EQ(s.CrownStyleColor, 8421376u);
    EXPECT_EQ(s.CrownStyleBrush, bsClear);
    EXPECT_EQ(s.RootStyleColor, 0u);
    EXPECT_EQ(s.RootStyleBrush, bsBDiagonal);
    EXPECT_EQ(s.DamageStyleColor, 17919u);
    EXPECT_EQ(s.DamageStyleBrush, bsCross);
    EXPECT_EQ(s.TrunkStyleColor, 2763429u);
    EXPECT_EQ(s.TrunkStyleBrush, bsDiagCross);
    EXPECT_EQ(s.CanvasColor, 16777215u);
    EXPECT_EQ(s.GridColor, 12632256u);
    EXPECT_EQ(s.AxesColor, 0u);
    EXPECT_TRUE(s.ShowGrid);
    EXPECT_TRUE(s.ShowNorthArrow);
    EXPECT_FALSE(s.UseSnap);
    EXPECT_EQ(s.SnapSize, 10);
}

TEST_F(AppSettingsStore, StoredEmptyTextsStayEmpty)
{
    Put(QStringLiteral("Company/Line2"), QString());
    Put(QStringLiteral("Company/Logo"), QString());
    const TAppSettings s = Load();
    EXPECT_EQ(s.Line2, "");
    EXPECT_EQ(s.Logo, "");
    EXPECT_EQ(s.Line1, "Tannwell UG");
}

// Hand-edited or foreign values that the program cannot use fall back to the
// default of that one value; the neighbours are unaffected.
TEST_F(AppSettingsStore, UnusableValuesFallBackOrAreClamped)
{
    struct Case {
        const char* key;
        const char* text;
        int expected;
        int (*field)(const TAppSettings&);
    };
    const Case cases[] = {
        {"Options/SnapSize", "zehn", 10, [](const TAppSettings& s) { return int(s.SnapSize); }},
        {"Options/SnapSize", "0", 1, [](const TAppSettings& s) { return int(s.SnapSize); }},
        {"Options/SnapSize", "250", 100, [](const TAppSettings& s) { return int(s.SnapSize); }},
        {"Options/SnapSize", " 25 ", 25, [](const TAppSettings& s) { return int(s.SnapSize); }},
        {"Options/RootStyleBrush", "8", bsBDiagonal, [](const TAppSettings& s) { return int(s.RootStyleBrush); }},
        {"Options/RootStyleBrush", "-1", bsBDiagonal, [](const TAppSettings& s) { return int(s.RootStyleBrush); }},
        {"Options/RootStyleBrush", "x", bsBDiagonal, [](const TAppSettings& s) { return int(s.RootStyleBrush); }},
        {"Options/RootStyleBrush", "0", bsSolid, [](const TAppSettings& s) { return int(s.RootStyleBrush); }},
        {"Options/ShowGrid", "ja", 1, [](const TAppSettings& s) { return int(s.ShowGrid); }},
        {"Options/ShowGrid", "0", 0, [](const TAppSettings& s) { return int(s.ShowGrid); }},
        {"Options/UseSnap", "2", 1, [](const TAppSettings& s) { return int(s.UseSnap); }},
        {"Options/GridColor", "silver", 12632256, [](const TAppSettings& s) { return int(s.GridColor); }},
        {"Options/GridColor", "16777216", 12632256, [](const TAppSettings& s) { return int(s.GridColor); }},
        {"Options/GridColor", "255", 255, [](const TAppSettings& s) { return int(s.GridColor); }},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
        fileName = QStringLiteral("case%1.ini").arg(++caseNumber);
        Put(QLatin1String(c.key), QLatin1String(c.text));
        const TAppSettings s = Load();
        EXPECT_EQ(c.field(s), c.expected);
        EXPECT_EQ(s.CrownStyleBrush, bsClear);
    }
}

TEST_F(AppSettingsStore, ThreeStoreOperationsRoundTrip)
{
    TAppSettings written = Load();
    written.Line1 = QStringLiteral("  Baumbüro Ahorn  ");
    written.Line2 = QString();
    written.Line3 = QStringLiteral("Am Hang 3\t");
    written.Line4 = QStringLiteral("Schweiz");
    written.Logo = QStringLiteral("/home/expert/logo.png");
    written.CrownStyleColor = 0x00FF00;
    written.CrownStyleBrush = bsSolid;
    written.RootStyleColor = 0x123456;
    written.RootStyleBrush = bsHorizontal;
    written.DamageStyleColor = 0x0000FF;
    written.DamageStyleBrush = bsVertical;
    written.TrunkStyleColor = 0x654321;
    written.TrunkStyleBrush = bsFDiagonal;
    written.CanvasColor = 0xEEEEEE;
    written.GridColor = 0x808080;
    written.AxesColor = 0x0000FF;
    written.ShowGrid = false;
    written.ShowNorthArrow = false;
    written.UseSnap = true;
    written.SnapSize = 25;
    {
        auto store = OpenStore();
        EXPECT_TRUE(StoreCompanyBlock(*store, written));
        EXPECT_TRUE(StoreDrawingStyles(*store, written));
        EXPECT_TRUE(StoreSnap(*store, written));
    }
    // The company block is trimmed in memory as well as in the store.
    EXPECT_EQ(written.Line1, "Baumbüro Ahorn");
    EXPECT_EQ(written.Line3, "Am Hang 3");

    const TAppSettings read = Load();
    EXPECT_EQ(read.Line1, "Baumbüro Ahorn");
    EXPECT_EQ(read.Line2, "");
    EXPECT_EQ(read.Line3, "Am Hang 3");
    EXPECT_EQ(read.Line4, "Schweiz");
    EXPECT_EQ(read.Logo, "/home/expert/logo.png");
    EXPECT_EQ(read.CrownStyleColor, 0x00FF00u);
    EXPECT_EQ(read.CrownStyleBrush, bsSolid);
    EXPECT_EQ(read.RootStyleColor, 0x123456u);
    EXPECT_EQ(read.RootStyleBrush, bsHorizontal);
    EXPECT_EQ(read.DamageStyleColor, 0x0000FFu);
    EXPECT_EQ(read.DamageStyleBrush, bsVertical);
    EXPECT_EQ(read.TrunkStyleColor, 0x654321u);
    EXPECT_EQ(read.TrunkStyleBrush, bsFDiagonal);
    EXPECT_EQ(read.CanvasColor, 0xEEEEEEu);
    EXPECT_EQ(read.GridColor, 0x808080u);
    EXPECT_EQ(read.AxesColor, 0x0000FFu);
    EXPECT_FALSE(read.ShowGrid);
    EXPECT_FALSE(read.ShowNorthArrow);
    EXPECT_TRUE(read.UseSnap);
    EXPECT_EQ(read.SnapSize, 25);
}

TEST_F(AppSettingsStore, ValuesAreStoredAsDecimalTexts)
{
    TAppSettings s = Load();
    s.TrunkStyleColor = 2763429;
    s.UseSnap = true;
    {
        auto store = OpenStore();
        ASSERT_TRUE(StoreDrawingStyles(*store, s));
        ASSERT_TRUE(StoreSnap(*store, s));
    }
    auto store = OpenStore();
    EXPECT_EQ(store->value(QStringLiteral("Options/TrunkStyleColor")).toString(), "2763429");
    EXPECT_EQ(store->value(QStringLiteral("Options/TrunkStyleBrush")).toString(), "7");
    EXPECT_EQ(store->value(QStringLiteral("Options/ShowGrid")).toString(), "1");
    EXPECT_EQ(store->value(QStringLiteral("Options/UseSnap")).toString(), "1");
    EXPECT_EQ(store->value(QStringLiteral("Options/SnapSize")).toString(), "10");
    // Each operation writes only its own values.
    EXPECT_FALSE(store->contains(QStringLiteral("Company/Line1")));
}

TEST_F(AppSettingsStore, FailedWriteIsReported)
{
    // A settings file below a plain file can never be created, whoever runs the test.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings store(dir.filePath(QStringLiteral("blocker/settings.ini")), QSettings::IniFormat);
    TAppSettings s;
    EXPECT_FALSE(StoreSnap(store, s));
}

} // namespace

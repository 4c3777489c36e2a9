#include "model/AppSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace {

const QString testLogo = QStringLiteral("/opt/quercula/splash.bmp");

// Every test works on its own INI file in a temporary folder, never on the
// user's settings.
class AppSettingsStore : public ::testing::Test {
protected:
    std::unique_ptr<QSettings> openStore()
    {
        return std::make_unique<QSettings>(m_dir.filePath(m_fileName), QSettings::IniFormat);
    }

    // Writes raw values as another program (or a hand edit) would.
    void put(const QString& key, const QString& text)
    {
        auto store = openStore();
        store->setValue(key, text);
        store->sync();
    }

    AppSettings load()
    {
        auto store = openStore();
        AppSettings settings;
        loadAppSettings(*store, settings, testLogo);
        return settings;
    }

    QTemporaryDir m_dir;
    QString m_fileName = QStringLiteral("settings.ini");
};

TEST_F(AppSettingsStore, EmptyStoreGivesTheDefaults)
{
    const AppSettings s = load();
    EXPECT_EQ(s.line1, "Tannwell UG");
    EXPECT_FALSE(s.line2.isEmpty());
    EXPECT_FALSE(s.line3.isEmpty());
    EXPECT_EQ(s.line4, "Deutschland/Germany");
    EXPECT_EQ(s.logo, testLogo);

    EXPECT_EQ(s.crownStyleColor, 8421376u);
    EXPECT_EQ(s.crownStyleBrush, NoFill);
    EXPECT_EQ(s.rootStyleColor, 0u);
    EXPECT_EQ(s.rootStyleBrush, BackwardDiagonalHatch);
    EXPECT_EQ(s.damageStyleColor, 17919u);
    EXPECT_EQ(s.damageStyleBrush, CrossHatch);
    EXPECT_EQ(s.trunkStyleColor, 2763429u);
    EXPECT_EQ(s.trunkStyleBrush, DiagonalCrossHatch);
    EXPECT_EQ(s.canvasColor, 16777215u);
    EXPECT_EQ(s.gridColor, 12632256u);
    EXPECT_EQ(s.axesColor, 0u);
    EXPECT_TRUE(s.showGrid);
    EXPECT_TRUE(s.showNorthArrow);
    EXPECT_FALSE(s.useSnap);
    EXPECT_EQ(s.snapSize, 10);
}

TEST_F(AppSettingsStore, StoredEmptyTextsStayEmpty)
{
    put(QStringLiteral("Company/Line2"), QString());
    put(QStringLiteral("Company/Logo"), QString());
    const AppSettings s = load();
    EXPECT_EQ(s.line2, "");
    EXPECT_EQ(s.logo, "");
    EXPECT_EQ(s.line1, "Tannwell UG");
}

// Hand-edited or foreign values that the program cannot use fall back to the
// default of that one value; the neighbours are unaffected.
TEST_F(AppSettingsStore, UnusableValuesFallBackOrAreClamped)
{
    struct Case {
        const char* key;
        const char* text;
        int expected;
        int (*field)(const AppSettings&);
    };
    const Case cases[] = {
        {"Options/SnapSize", "zehn", 10, [](const AppSettings& s) { return int(s.snapSize); }},
        {"Options/SnapSize", "0", 1, [](const AppSettings& s) { return int(s.snapSize); }},
        {"Options/SnapSize", "250", 100, [](const AppSettings& s) { return int(s.snapSize); }},
        {"Options/SnapSize", " 25 ", 25, [](const AppSettings& s) { return int(s.snapSize); }},
        {"Options/RootStyleBrush", "8", BackwardDiagonalHatch, [](const AppSettings& s) { return int(s.rootStyleBrush); }},
        {"Options/RootStyleBrush", "-1", BackwardDiagonalHatch, [](const AppSettings& s) { return int(s.rootStyleBrush); }},
        {"Options/RootStyleBrush", "x", BackwardDiagonalHatch, [](const AppSettings& s) { return int(s.rootStyleBrush); }},
        {"Options/RootStyleBrush", "0", SolidFill, [](const AppSettings& s) { return int(s.rootStyleBrush); }},
        {"Options/ShowGrid", "ja", 1, [](const AppSettings& s) { return int(s.showGrid); }},
        {"Options/ShowGrid", "0", 0, [](const AppSettings& s) { return int(s.showGrid); }},
        {"Options/UseSnap", "2", 1, [](const AppSettings& s) { return int(s.useSnap); }},
        {"Options/GridColor", "silver", 12632256, [](const AppSettings& s) { return int(s.gridColor); }},
        {"Options/GridColor", "16777216", 12632256, [](const AppSettings& s) { return int(s.gridColor); }},
        {"Options/GridColor", "255", 255, [](const AppSettings& s) { return int(s.gridColor); }},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
        m_fileName = QStringLiteral("case%1.ini").arg(++caseNumber);
        put(QLatin1String(c.key), QLatin1String(c.text));
        const AppSettings s = load();
        EXPECT_EQ(c.field(s), c.expected);
        EXPECT_EQ(s.crownStyleBrush, NoFill);
    }
}

TEST_F(AppSettingsStore, ThreeStoreOperationsRoundTrip)
{
    AppSettings written = load();
    written.line1 = QStringLiteral("  Baumbüro Ahorn  ");
    written.line2 = QString();
    written.line3 = QStringLiteral("Am Hang 3\t");
    written.line4 = QStringLiteral("Schweiz");
    written.logo = QStringLiteral("/home/expert/logo.png");
    written.crownStyleColor = 0x00FF00;
    written.crownStyleBrush = SolidFill;
    written.rootStyleColor = 0x123456;
    written.rootStyleBrush = HorizontalHatch;
    written.damageStyleColor = 0x0000FF;
    written.damageStyleBrush = VerticalHatch;
    written.trunkStyleColor = 0x654321;
    written.trunkStyleBrush = ForwardDiagonalHatch;
    written.canvasColor = 0xEEEEEE;
    written.gridColor = 0x808080;
    written.axesColor = 0x0000FF;
    written.showGrid = false;
    written.showNorthArrow = false;
    written.useSnap = true;
    written.snapSize = 25;
    {
        auto store = openStore();
        EXPECT_TRUE(storeCompanyBlock(*store, written));
        EXPECT_TRUE(storeDrawingStyles(*store, written));
        EXPECT_TRUE(storeSnap(*store, written));
    }
    // The company block is trimmed in memory as well as in the store.
    EXPECT_EQ(written.line1, "Baumbüro Ahorn");
    EXPECT_EQ(written.line3, "Am Hang 3");

    const AppSettings read = load();
    EXPECT_EQ(read.line1, "Baumbüro Ahorn");
    EXPECT_EQ(read.line2, "");
    EXPECT_EQ(read.line3, "Am Hang 3");
    EXPECT_EQ(read.line4, "Schweiz");
    EXPECT_EQ(read.logo, "/home/expert/logo.png");
    EXPECT_EQ(read.crownStyleColor, 0x00FF00u);
    EXPECT_EQ(read.crownStyleBrush, SolidFill);
    EXPECT_EQ(read.rootStyleColor, 0x123456u);
    EXPECT_EQ(read.rootStyleBrush, HorizontalHatch);
    EXPECT_EQ(read.damageStyleColor, 0x0000FFu);
    EXPECT_EQ(read.damageStyleBrush, VerticalHatch);
    EXPECT_EQ(read.trunkStyleColor, 0x654321u);
    EXPECT_EQ(read.trunkStyleBrush, ForwardDiagonalHatch);
    EXPECT_EQ(read.canvasColor, 0xEEEEEEu);
    EXPECT_EQ(read.gridColor, 0x808080u);
    EXPECT_EQ(read.axesColor, 0x0000FFu);
    EXPECT_FALSE(read.showGrid);
    EXPECT_FALSE(read.showNorthArrow);
    EXPECT_TRUE(read.useSnap);
    EXPECT_EQ(read.snapSize, 25);
}

TEST_F(AppSettingsStore, ValuesAreStoredAsDecimalTexts)
{
    AppSettings s = load();
    s.trunkStyleColor = 2763429;
    s.useSnap = true;
    {
        auto store = openStore();
        ASSERT_TRUE(storeDrawingStyles(*store, s));
        ASSERT_TRUE(storeSnap(*store, s));
    }
    auto store = openStore();
    EXPECT_EQ(store->value(QStringLiteral("Options/TrunkStyleColor")).toString(), "2763429");
    EXPECT_EQ(store->value(QStringLiteral("Options/TrunkStyleBrush")).toString(), "7");
    EXPECT_EQ(store->value(QStringLiteral("Options/ShowGrid")).toString(), "1");
    EXPECT_EQ(store->value(QStringLiteral("Options/UseSnap")).toString(), "1");
    EXPECT_EQ(store->value(QStringLiteral("Options/SnapSize")).toString(), "10");
    // Each operation writes only its own values.
    EXPECT_FALSE(store->contains(QStringLiteral("Company/Line1")));
}

TEST_F(AppSettingsStore, StoredFileKeepsItsGroupsKeysAndTexts)
{
    // Settings files written by earlier versions must read alike, and these
    // bytes are what every version has written for these values.
    AppSettings s = load();
    s.line2 = QStringLiteral("Am Hang 3");
    s.as4970Of2025Tiers = ZoneTierLimits{5.0, 12.5};
    {
        auto store = openStore();
        ASSERT_TRUE(storeCompanyBlock(*store, s));
        ASSERT_TRUE(storeDrawingStyles(*store, s));
        ASSERT_TRUE(storeSnap(*store, s));
        ASSERT_TRUE(storeZoneTiers(*store, s));
    }
    QFile file(m_dir.filePath(m_fileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "[Company]\n"
                                            "Line1=Tannwell UG\n"
                                            "Line2=Am Hang 3\n"
                                            "Line3=79100 Freiburg\n"
                                            "Line4=Deutschland/Germany\n"
                                            "Logo=/opt/quercula/splash.bmp\n"
                                            "\n"
                                            "[Options]\n"
                                            "AxesColor=0\n"
                                            "CanvasColor=16777215\n"
                                            "CrownStyleBrush=1\n"
                                            "CrownStyleColor=8421376\n"
                                            "DamageStyleBrush=6\n"
                                            "DamageStyleColor=17919\n"
                                            "GridColor=12632256\n"
                                            "RootStyleBrush=5\n"
                                            "RootStyleColor=0\n"
                                            "ShowGrid=1\n"
                                            "ShowNorthArrow=1\n"
                                            "SnapSize=10\n"
                                            "TrunkStyleBrush=7\n"
                                            "TrunkStyleColor=2763429\n"
                                            "UseSnap=0\n"
                                            "\n"
                                            "[ZoneTiers]\n"
                                            "AS4970_2025_Minor=5\n"
                                            "AS4970_2025_Moderate=12.5\n");
    const AppSettings read = load();
    EXPECT_EQ(read.as4970Of2025Tiers.minor, 5.0);
    EXPECT_EQ(read.as4970Of2025Tiers.moderate, 12.5);
}

TEST_F(AppSettingsStore, FailedWriteIsReportedAndALaterOneSucceedsOnceTheCauseIsGone)
{
    // A settings file below a plain file can never be created, whoever runs the test.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings store(m_dir.filePath(QStringLiteral("blocker/settings.ini")), QSettings::IniFormat);
    AppSettings s;
    s.snapSize = 25;
    EXPECT_FALSE(storeSnap(store, s));

    // QSettings keeps its first error; the store must not report the old
    // failure for a write that now works.
    ASSERT_TRUE(blocker.remove());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("blocker")));
    EXPECT_TRUE(storeSnap(store, s));
    EXPECT_TRUE(storeDrawingStyles(store, s));
    EXPECT_TRUE(storeCompanyBlock(store, s));
    QSettings reread(m_dir.filePath(QStringLiteral("blocker/settings.ini")), QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("Options/SnapSize")).toString(), "25");
}

} // namespace

namespace {

// Guards the fault: a settings file that is a named pipe held up the start
// of the window and of --report for good. Such a file is not read: the
// program starts with the defaults, says so, and stores nothing there.
TEST(SettingsStoreOpening, ANamedPipeInPlaceOfTheFileIsNotRead)
{
    QTemporaryDir home;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("Tannwell"))));
    const QString file = home.filePath(QStringLiteral("Tannwell/Quercula.conf"));
    ASSERT_TRUE(settingsStoreFiles(QStringLiteral("Tannwell"), QStringLiteral("Quercula")).contains(file));

    {
        // A regular file is read as ever.
        QSettings writer(file, QSettings::IniFormat);
        writer.setValue(QStringLiteral("Company/Line1"), QStringLiteral("Baumbüro"));
    }
    SettingsStoreOpening regular = openSettingsStore(QStringLiteral("Tannwell"), QStringLiteral("Quercula"));
    EXPECT_TRUE(regular.warning.isEmpty());
    AppSettings settings;
    loadAppSettings(*regular.store, settings, testLogo);
    EXPECT_EQ(settings.line1, QStringLiteral("Baumbüro"));
    regular.store.reset();

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    SettingsStoreOpening piped = openSettingsStore(QStringLiteral("Tannwell"), QStringLiteral("Quercula"));
    EXPECT_EQ(piped.warning,
              QStringLiteral("Die Einstellungen werden nicht aus %1 gelesen: Das ist keine gewöhnliche Datei (benannte "
                             "Pipe). Quercula beginnt mit den Voreinstellungen und speichert in diesem Lauf keine "
                             "Einstellungen.")
                  .arg(file));
    AppSettings defaults;
    loadAppSettings(*piped.store, defaults, testLogo);
    EXPECT_EQ(defaults.line1, QStringLiteral("Tannwell UG"));
    // What a dialog stores stays in memory for the run.
    defaults.line1 = QStringLiteral("Neu");
    EXPECT_TRUE(storeCompanyBlock(*piped.store, defaults));
    AppSettings again;
    loadAppSettings(*piped.store, again, testLogo);
    EXPECT_EQ(again.line1, QStringLiteral("Neu"));
    piped.store.reset();
    EXPECT_EQ(QFileInfo(file).isFile(), false);
    EXPECT_TRUE(QFileInfo(file).exists());

    // The organisation's file beside it counts too.
    ASSERT_TRUE(QFile::remove(file));
    const QString organisation = home.filePath(QStringLiteral("Tannwell.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(organisation).constData(), 0600), 0);
    EXPECT_FALSE(openSettingsStore(QStringLiteral("Tannwell"), QStringLiteral("Quercula")).warning.isEmpty());

    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A settings file replaced by a named pipe while the program runs is not
// written (writing reads it first).
TEST(SettingsStoreOpening, AStoreWhoseFileBecameAPipeIsNotWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    QSettings store(file, QSettings::IniFormat);
    AppSettings settings;
    loadAppSettings(store, settings, testLogo);
    ASSERT_TRUE(storeSnap(store, settings));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_FALSE(storeSnap(store, settings));
    EXPECT_FALSE(storeDrawingStyles(store, settings));
    EXPECT_FALSE(QFileInfo(file).isFile());
}

} // namespace

// The tier limits of AS 4970:2025: none by default, a pair round trips, and
// anything but a valid pair reads as none.
TEST_F(AppSettingsStore, ZoneTierLimitsAreAPairOrNone)
{
    EXPECT_FALSE(load().as4970Of2025Tiers.minor.has_value());
    EXPECT_FALSE(load().as4970Of2025Tiers.moderate.has_value());

    AppSettings written = load();
    written.as4970Of2025Tiers = ZoneTierLimits{7.5, 20.0};
    {
        auto store = openStore();
        ASSERT_TRUE(storeZoneTiers(*store, written));
    }
    AppSettings read = load();
    ASSERT_TRUE(read.as4970Of2025Tiers.complete());
    EXPECT_EQ(*read.as4970Of2025Tiers.minor, 7.5);
    EXPECT_EQ(*read.as4970Of2025Tiers.moderate, 20.0);

    const struct {
        const char* minor;
        const char* moderate;
    } invalid[] = {{"20", "10"}, {"abc", "10"}, {"-1", "10"}, {"5", "101"}};
    for (const auto& c : invalid) {
        SCOPED_TRACE(std::string(c.minor) + " " + c.moderate);
        put(QStringLiteral("ZoneTiers/AS4970_2025_Minor"), QLatin1String(c.minor));
        put(QStringLiteral("ZoneTiers/AS4970_2025_Moderate"), QLatin1String(c.moderate));
        EXPECT_FALSE(load().as4970Of2025Tiers.complete());
    }
    // Cleared, both keys go.
    written.as4970Of2025Tiers = {};
    {
        auto store = openStore();
        ASSERT_TRUE(storeZoneTiers(*store, written));
        EXPECT_FALSE(store->contains(QStringLiteral("ZoneTiers/AS4970_2025_Minor")));
    }
}

#include "AppSettings.h"

#include "WriteTarget.h"

#include "lng/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const QString companyGroup = QStringLiteral("Company");
const QString optionsGroup = QStringLiteral("Options");
const QString zoneTiersGroup = QStringLiteral("ZoneTiers");

// The letterhead shown until the user enters their own.
const QString defaultLine1 = QStringLiteral("Tannwell UG");
const QString defaultLine2 = QStringLiteral("Lindenweg 12");
const QString defaultLine3 = QStringLiteral("79100 Freiburg");
const QString defaultLine4 = QStringLiteral("Deutschland/Germany");

constexpr ColorRef largestColor = 0xFFFFFF;
constexpr int smallestSnap = 1;
constexpr int largestSnap = 100;

// A text value: the stored text when the value exists (even an empty one),
// otherwise the default.
QString readText(const QSettings& store, const QString& key, const QString& fallback)
{
    if (!store.contains(key))
        return fallback;
    return store.value(key).toString();
}

// A decimal integer value; a missing value or a text that is not an integer
// gives the default. Blanks around the digits are tolerated.
int readInteger(const QSettings& store, const QString& key, int fallback)
{
    if (!store.contains(key))
        return fallback;
    bool ok = false;
    const int value = store.value(key).toString().trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

// A colour is a 24-bit 0x00BBGGRR value in decimal; anything else, including
// values beyond 24 bits, gives the default.
ColorRef readColor(const QSettings& store, const QString& key, ColorRef fallback)
{
    bool ok = false;
    const qlonglong value =
        readText(store, key, QString::number(fallback)).trimmed().toLongLong(&ok, 10);
    if (!ok || value < 0 || value > static_cast<qlonglong>(largestColor))
        return fallback;
    return static_cast<ColorRef>(value);
}

std::uint8_t readBrush(const QSettings& store, const QString& key, std::uint8_t fallback)
{
    const int value = readInteger(store, key, fallback);
    if (value < SolidFill || value > DiagonalCrossHatch)
        return fallback;
    return static_cast<std::uint8_t>(value);
}

bool readBoolean(const QSettings& store, const QString& key, bool fallback)
{
    return readInteger(store, key, fallback ? 1 : 0) != 0;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Runs write on a QSettings object of its own for the same location and
// group, writes it out and reports whether the store took it. A QSettings
// object keeps the first error it met for good, so writing through the
// caller's object would report every later write as failed once one has
// failed, even after the cause (a full disk, a locked file) is gone. Objects
// on the same location share their data within the program, so the caller's
// object sees what was written. A store held in memory only (no file) takes
// the values itself; a store file that has become something other than a
// regular file is not touched, as opening it to read would hold up or never
// end.
template <class Write>
bool writeGroup(QSettings& store, const QString& group, Write write)
{
    if (store.fileName().isEmpty()) {
        store.beginGroup(group);
        write(store);
        store.endGroup();
        return true;
    }
    if (!writeTargetAllowed(writeTargetKind(store.fileName())))
        return false;
    QSettings writer(store.fileName(), store.format());
    writer.beginGroup(group);
    write(writer);
    writer.endGroup();
    writer.sync();
    return writer.status() == QSettings::NoError;
}

// The tier limits of one standard edition, `<edition>_Minor` and
// `<edition>_Moderate` in %: both or none.
ZoneTierLimits readTierLimits(const QSettings& store, const QString& edition)
{
    auto read = [&store](const QString& key) -> std::optional<double> {
        bool ok = false;
        const double value = store.value(key).toString().trimmed().toDouble(&ok);
        if (!ok || !(value >= 0.0 && value <= 100.0))
            return std::nullopt;
        return value;
    };
    ZoneTierLimits limits{read(edition + QStringLiteral("_Minor")), read(edition + QStringLiteral("_Moderate"))};
    if (!limits.complete() || *limits.moderate < *limits.minor)
        return {};
    return limits;
}

} // namespace

void loadAppSettings(QSettings& store, AppSettings& settings, const QString& defaultLogo)
{
    const AppSettings defaults;

    store.beginGroup(companyGroup);
    settings.line1 = readText(store, QStringLiteral("Line1"), defaultLine1);
    settings.line2 = readText(store, QStringLiteral("Line2"), defaultLine2);
    settings.line3 = readText(store, QStringLiteral("Line3"), defaultLine3);
    settings.line4 = readText(store, QStringLiteral("Line4"), defaultLine4);
    settings.logo = readText(store, QStringLiteral("Logo"), defaultLogo);
    store.endGroup();

    store.beginGroup(optionsGroup);
    settings.crownStyleColor = readColor(store, QStringLiteral("CrownStyleColor"), defaults.crownStyleColor);
    settings.rootStyleColor = readColor(store, QStringLiteral("RootStyleColor"), defaults.rootStyleColor);
    settings.damageStyleColor = readColor(store, QStringLiteral("DamageStyleColor"), defaults.damageStyleColor);
    settings.trunkStyleColor = readColor(store, QStringLiteral("TrunkStyleColor"), defaults.trunkStyleColor);
    settings.canvasColor = readColor(store, QStringLiteral("CanvasColor"), defaults.canvasColor);
    settings.gridColor = readColor(store, QStringLiteral("GridColor"), defaults.gridColor);
    settings.axesColor = readColor(store, QStringLiteral("AxesColor"), defaults.axesColor);

    settings.crownStyleBrush = readBrush(store, QStringLiteral("CrownStyleBrush"), defaults.crownStyleBrush);
    settings.rootStyleBrush = readBrush(store, QStringLiteral("RootStyleBrush"), defaults.rootStyleBrush);
    settings.damageStyleBrush = readBrush(store, QStringLiteral("DamageStyleBrush"), defaults.damageStyleBrush);
    settings.trunkStyleBrush = readBrush(store, QStringLiteral("TrunkStyleBrush"), defaults.trunkStyleBrush);
    settings.showGrid = readBoolean(store, QStringLiteral("ShowGrid"), defaults.showGrid);
    settings.showNorthArrow = readBoolean(store, QStringLiteral("ShowNorthArrow"), defaults.showNorthArrow);
    settings.useSnap = readBoolean(store, QStringLiteral("UseSnap"), defaults.useSnap);
    settings.snapSize =
        std::clamp(readInteger(store, QStringLiteral("SnapSize"), defaults.snapSize), smallestSnap, largestSnap);
    store.endGroup();

    store.beginGroup(zoneTiersGroup);
    settings.as4970Of2025Tiers = readTierLimits(store, QStringLiteral("AS4970_2025"));
    store.endGroup();
}

bool storeCompanyBlock(QSettings& store, AppSettings& settings)
{
    settings.line1 = settings.line1.trimmed();
    settings.line2 = settings.line2.trimmed();
    settings.line3 = settings.line3.trimmed();
    settings.line4 = settings.line4.trimmed();

    return writeGroup(store, companyGroup, [&settings](QSettings& writer) {
        writer.setValue(QStringLiteral("Line1"), settings.line1);
        writer.setValue(QStringLiteral("Line2"), settings.line2);
        writer.setValue(QStringLiteral("Line3"), settings.line3);
        writer.setValue(QStringLiteral("Line4"), settings.line4);
        writer.setValue(QStringLiteral("Logo"), settings.logo);
    });
}

bool storeDrawingStyles(QSettings& store, const AppSettings& settings)
{
    const std::initializer_list<std::pair<const char*, unsigned>> numbers = {
        {"CrownStyleColor", settings.crownStyleColor},
        {"CrownStyleBrush", settings.crownStyleBrush},
        {"RootStyleColor", settings.rootStyleColor},
        {"RootStyleBrush", settings.rootStyleBrush},
        {"DamageStyleColor", settings.damageStyleColor},
        {"DamageStyleBrush", settings.damageStyleBrush},
        {"TrunkStyleColor", settings.trunkStyleColor},
        {"TrunkStyleBrush", settings.trunkStyleBrush},
        {"CanvasColor", settings.canvasColor},
        {"GridColor", settings.gridColor},
        {"AxesColor", settings.axesColor},
    };
    return writeGroup(store, optionsGroup, [&settings, &numbers](QSettings& writer) {
        for (const auto& [key, value] : numbers)
            writer.setValue(QLatin1String(key), QString::number(value));
        writer.setValue(QStringLiteral("ShowGrid"), booleanText(settings.showGrid));
        writer.setValue(QStringLiteral("ShowNorthArrow"), booleanText(settings.showNorthArrow));
    });
}

bool storeSnap(QSettings& store, const AppSettings& settings)
{
    return writeGroup(store, optionsGroup, [&settings](QSettings& writer) {
        writer.setValue(QStringLiteral("UseSnap"), booleanText(settings.useSnap));
        writer.setValue(QStringLiteral("SnapSize"), QString::number(settings.snapSize));
    });
}

bool storeZoneTiers(QSettings& store, const AppSettings& settings)
{
    return writeGroup(store, zoneTiersGroup, [&settings](QSettings& writer) {
        auto write = [&writer](const QString& key, const std::optional<double>& limit) {
            if (limit)
                writer.setValue(key, QString::number(*limit, 'g', 15));
            else
                writer.remove(key);
        };
        write(QStringLiteral("AS4970_2025_Minor"), settings.as4970Of2025Tiers.minor);
        write(QStringLiteral("AS4970_2025_Moderate"), settings.as4970Of2025Tiers.moderate);
    });
}

QString programDataFolder()
{
    // The build copies splash.bmp next to the program; an installed program
    // finds its data in <prefix>/share/quercula beside <prefix>/bin.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QDir programDir(programFolder);
    if (programDir.exists(QStringLiteral("splash.bmp")))
        return programFolder + QLatin1Char('/');
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/quercula"));
    if (QFileInfo(installed).isDir())
        return installed + QLatin1Char('/');
    return programFolder + QLatin1Char('/');
}

QString defaultLogoPath()
{
    return programDataFolder() + QStringLiteral("splash.bmp");
}

QStringList settingsStoreFiles(const QString& organization, const QString& application)
{
#ifdef Q_OS_WIN
    Q_UNUSED(organization);
    Q_UNUSED(application);
    return {};
#else
    // QSettings' own places for its native format: the user's configuration
    // folder, then the system's settings folder.
    const QStringList folders = {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                 QLibraryInfo::path(QLibraryInfo::SettingsPath)};
    QStringList files;
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        files << folder + QLatin1Char('/') + organization + QLatin1Char('/') + application + QStringLiteral(".conf")
              << folder + QLatin1Char('/') + organization + QStringLiteral(".conf");
    }
    return files;
#endif
}

SettingsStoreOpening openSettingsStore(const QString& organization, const QString& application)
{
    SettingsStoreOpening opening;
    for (const QString& file : settingsStoreFiles(organization, application)) {
        if (writeTargetAllowed(writeTargetKind(file)))
            continue;
        opening.warning = settingsNotReadMessage(file, writeTargetDescription(file));
        // No file name: a store in memory, which reads nothing.
        opening.store = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        return opening;
    }
    opening.store = std::make_unique<QSettings>(organization, application);
    return opening;
}

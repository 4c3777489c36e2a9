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
#include <optional>
#include <variant>

namespace {

const QString companyGroup = QStringLiteral("Company");
const QString optionsGroup = QStringLiteral("Options");
const QString zoneTiersGroup = QStringLiteral("ZoneTiers");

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

// The tier limits of one standard edition in %: both or none, each within
// 0 .. 100 and the moderate one not below the minor one.
ZoneTierLimits usableTierLimits(const ZoneTierLimits& limits)
{
    if (!limits.complete() || *limits.moderate < *limits.minor)
        return {};
    return limits;
}

std::optional<double> readTierLimit(const QSettings& store, const QString& key)
{
    bool ok = false;
    const double value = store.value(key).toString().trimmed().toDouble(&ok);
    if (!ok || !(value >= 0.0 && value <= 100.0))
        return std::nullopt;
    return value;
}

// The store operation that writes a key, which also gives its group.
enum class SettingsPart { Company, DrawingStyles, Snap, ZoneTiers };

const QString& groupOf(SettingsPart part)
{
    switch (part) {
    case SettingsPart::Company:
        return companyGroup;
    case SettingsPart::ZoneTiers:
        return zoneTiersGroup;
    case SettingsPart::DrawingStyles:
    case SettingsPart::Snap:
        break;
    }
    return optionsGroup;
}

// A stored value and how it is kept: a text (stored as it stands), a colour
// (decimal 0x00BBGGRR), a fill style (0..7), a switch ("1"/"0"), the snap
// size (decimal, clamped to 1..100) or a tier limit of AS 4970:2025 (a
// decimal share in %, removed while unset).
using SettingField = std::variant<QString AppSettings::*, ColorRef AppSettings::*, std::uint8_t AppSettings::*,
                                  bool AppSettings::*, std::int32_t AppSettings::*,
                                  std::optional<double> ZoneTierLimits::*>;

struct SettingKey {
    SettingsPart part;
    const char* key;             // exactly as stored
    SettingField field;
    const char* textDefault = nullptr;  // a text's value while none is stored; none: the default logo
};

// Every stored setting, in the order each store operation writes them. The
// letterhead's lines default to the maker's own until the user enters theirs.
const SettingKey settingKeys[] = {
    {SettingsPart::Company, "Line1", &AppSettings::line1, "Tannwell UG"},
    {SettingsPart::Company, "Line2", &AppSettings::line2, "Lindenweg 12"},
    {SettingsPart::Company, "Line3", &AppSettings::line3, "79100 Freiburg"},
    {SettingsPart::Company, "Line4", &AppSettings::line4, "Deutschland/Germany"},
    {SettingsPart::Company, "Logo", &AppSettings::logo},
    {SettingsPart::DrawingStyles, "CrownStyleColor", &AppSettings::crownStyleColor},
    {SettingsPart::DrawingStyles, "CrownStyleBrush", &AppSettings::crownStyleBrush},
    {SettingsPart::DrawingStyles, "RootStyleColor", &AppSettings::rootStyleColor},
    {SettingsPart::DrawingStyles, "RootStyleBrush", &AppSettings::rootStyleBrush},
    {SettingsPart::DrawingStyles, "DamageStyleColor", &AppSettings::damageStyleColor},
    {SettingsPart::DrawingStyles, "DamageStyleBrush", &AppSettings::damageStyleBrush},
    {SettingsPart::DrawingStyles, "TrunkStyleColor", &AppSettings::trunkStyleColor},
    {SettingsPart::DrawingStyles, "TrunkStyleBrush", &AppSettings::trunkStyleBrush},
    {SettingsPart::DrawingStyles, "CanvasColor", &AppSettings::canvasColor},
    {SettingsPart::DrawingStyles, "GridColor", &AppSettings::gridColor},
    {SettingsPart::DrawingStyles, "AxesColor", &AppSettings::axesColor},
    {SettingsPart::DrawingStyles, "ShowGrid", &AppSettings::showGrid},
    {SettingsPart::DrawingStyles, "ShowNorthArrow", &AppSettings::showNorthArrow},
    {SettingsPart::Snap, "UseSnap", &AppSettings::useSnap},
    {SettingsPart::Snap, "SnapSize", &AppSettings::snapSize},
    {SettingsPart::ZoneTiers, "AS4970_2025_Minor", &ZoneTierLimits::minor},
    {SettingsPart::ZoneTiers, "AS4970_2025_Moderate", &ZoneTierLimits::moderate},
};

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Reads one key of the store's current group into settings.
void readSetting(const QSettings& store, const SettingKey& entry, const QString& defaultLogo,
                 AppSettings& settings)
{
    const AppSettings defaults;
    const QString key = QLatin1String(entry.key);
    std::visit(Overloaded{
                   [&](QString AppSettings::*text) {
                       settings.*text = readText(store, key,
                                                 entry.textDefault ? QString::fromUtf8(entry.textDefault) : defaultLogo);
                   },
                   [&](ColorRef AppSettings::*color) { settings.*color = readColor(store, key, defaults.*color); },
                   [&](std::uint8_t AppSettings::*brush) { settings.*brush = readBrush(store, key, defaults.*brush); },
                   [&](bool AppSettings::*on) { settings.*on = readBoolean(store, key, defaults.*on); },
                   [&](std::int32_t AppSettings::*size) {
                       settings.*size = std::clamp(readInteger(store, key, defaults.*size), smallestSnap, largestSnap);
                   },
                   [&](std::optional<double> ZoneTierLimits::*limit) {
                       settings.as4970Of2025Tiers.*limit = readTierLimit(store, key);
                   },
               },
               entry.field);
}

void writeSetting(QSettings& writer, const SettingKey& entry, const AppSettings& settings)
{
    const QString key = QLatin1String(entry.key);
    std::visit(Overloaded{
                   [&](QString AppSettings::*text) { writer.setValue(key, settings.*text); },
                   [&](ColorRef AppSettings::*color) { writer.setValue(key, QString::number(settings.*color)); },
                   [&](std::uint8_t AppSettings::*brush) { writer.setValue(key, QString::number(settings.*brush)); },
                   [&](bool AppSettings::*on) { writer.setValue(key, booleanText(settings.*on)); },
                   [&](std::int32_t AppSettings::*size) { writer.setValue(key, QString::number(settings.*size)); },
                   [&](std::optional<double> ZoneTierLimits::*limit) {
                       if (const std::optional<double>& value = settings.as4970Of2025Tiers.*limit)
                           writer.setValue(key, QString::number(*value, 'g', 15));
                       else
                           writer.remove(key);
                   },
               },
               entry.field);
}

// The store operation of one part: writes every key of the part.
bool storePart(QSettings& store, SettingsPart part, const AppSettings& settings)
{
    return writeGroup(store, groupOf(part), [part, &settings](QSettings& writer) {
        for (const SettingKey& entry : settingKeys)
            if (entry.part == part)
                writeSetting(writer, entry, settings);
    });
}

} // namespace

void loadAppSettings(QSettings& store, AppSettings& settings, const QString& defaultLogo)
{
    for (const SettingKey& entry : settingKeys) {
        store.beginGroup(groupOf(entry.part));
        readSetting(store, entry, defaultLogo, settings);
        store.endGroup();
    }
    settings.as4970Of2025Tiers = usableTierLimits(settings.as4970Of2025Tiers);
}

bool storeCompanyBlock(QSettings& store, AppSettings& settings)
{
    settings.line1 = settings.line1.trimmed();
    settings.line2 = settings.line2.trimmed();
    settings.line3 = settings.line3.trimmed();
    settings.line4 = settings.line4.trimmed();
    return storePart(store, SettingsPart::Company, settings);
}

bool storeDrawingStyles(QSettings& store, const AppSettings& settings)
{
    return storePart(store, SettingsPart::DrawingStyles, settings);
}

bool storeSnap(QSettings& store, const AppSettings& settings)
{
    return storePart(store, SettingsPart::Snap, settings);
}

bool storeZoneTiers(QSettings& store, const AppSettings& settings)
{
    return storePart(store, SettingsPart::ZoneTiers, settings);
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

#include "AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const QString CompanyGroup = QStringLiteral("Company");
const QString OptionsGroup = QStringLiteral("Options");

// The letterhead shown until the user enters their own.
const QString DefaultLine1 = QStringLiteral("Tannwell UG");
const QString DefaultLine2 = QStringLiteral("Lindenweg 12");
const QString DefaultLine3 = QStringLiteral("79100 Freiburg");
const QString DefaultLine4 = QStringLiteral("Deutschland/Germany");

constexpr TColor LargestColor = 0xFFFFFF;
constexpr int SmallestSnap = 1;
constexpr int LargestSnap = 100;

// A text value: the stored text when the value exists (even an empty one),
// otherwise the default.
QString ReadText(const QSettings& store, const QString& key, const QString& fallback)
{
    if (!store.contains(key))
        return fallback;
    return store.value(key).toString();
}

// A decimal integer value; a missing value or a text that is not an integer
// gives the default. Blanks around the digits are tolerated.
int ReadInteger(const QSettings& store, const QString& key, int fallback)
{
    if (!store.contains(key))
        return fallback;
    bool ok = false;
    const int value = store.value(key).toString().trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

// A colour is a 24-bit 0x00BBGGRR value in decimal; anything else, including
// values beyond 24 bits, gives the default.
TColor ReadColor(const QSettings& store, const QString& key, TColor fallback)
{
    bool ok = false;
    const qlonglong value =
        ReadText(store, key, QString::number(fallback)).trimmed().toLongLong(&ok, 10);
    if (!ok || value < 0 || value > static_cast<qlonglong>(LargestColor))
        return fallback;
    return static_cast<TColor>(value);
}

std::uint8_t ReadBrush(const QSettings& store, const QString& key, std::uint8_t fallback)
{
    const int value = ReadInteger(store, key, fallback);
    if (value < bsSolid || value > bsDiagCross)
        return fallback;
    return static_cast<std::uint8_t>(value);
}

bool ReadBoolean(const QSettings& store, const QString& key, bool fallback)
{
    return ReadInteger(store, key, fallback ? 1 : 0) != 0;
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes what is pending and reports whether the store took it.
bool Flush(QSettings& store)
{
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace

void LoadAppSettings(QSettings& store, TAppSettings& settings, const QString& defaultLogo)
{
    const TAppSettings defaults;

    store.beginGroup(CompanyGroup);
    settings.Line1 = ReadText(store, QStringLiteral("Line1"), DefaultLine1);
    settings.Line2 = ReadText(store, QStringLiteral("Line2"), DefaultLine2);
    settings.Line3 = ReadText(store, QStringLiteral("Line3"), DefaultLine3);
    settings.Line4 = ReadText(store, QStringLiteral("Line4"), DefaultLine4);
    settings.Logo = ReadText(store, QStringLiteral("Logo"), defaultLogo);
    store.endGroup();

    store.beginGroup(OptionsGroup);
    settings.CrownStyleColor = ReadColor(store, QStringLiteral("CrownStyleColor"), defaults.CrownStyleColor);
    settings.RootStyleColor = ReadColor(store, QStringLiteral("RootStyleColor"), defaults.RootStyleColor);
    settings.DamageStyleColor = ReadColor(store, QStringLiteral("DamageStyleColor"), defaults.DamageStyleColor);
    settings.TrunkStyleColor = ReadColor(store, QStringLiteral("TrunkStyleColor"), defaults.TrunkStyleColor);
    settings.CanvasColor = ReadColor(store, QStringLiteral("CanvasColor"), defaults.CanvasColor);
    settings.GridColor = ReadColor(store, QStringLiteral("GridColor"), defaults.GridColor);
    settings.AxesColor = ReadColor(store, QStringLiteral("AxesColor"), defaults.AxesColor);

    settings.CrownStyleBrush = ReadBrush(store, QStringLiteral("CrownStyleBrush"), defaults.CrownStyleBrush);
    settings.RootStyleBrush = ReadBrush(store, QStringLiteral("RootStyleBrush"), defaults.RootStyleBrush);
    settings.DamageStyleBrush = ReadBrush(store, QStringLiteral("DamageStyleBrush"), defaults.DamageStyleBrush);
    settings.TrunkStyleBrush = ReadBrush(store, QStringLiteral("TrunkStyleBrush"), defaults.TrunkStyleBrush);
    settings.ShowGrid = ReadBoolean(store, QStringLiteral("ShowGrid"), defaults.ShowGrid);
    settings.ShowNorthArrow = ReadBoolean(store, QStringLiteral("ShowNorthArrow"), defaults.ShowNorthArrow);
    settings.UseSnap = ReadBoolean(store, QStringLiteral("UseSnap"), defaults.UseSnap);
    settings.SnapSize =
        std::clamp(ReadInteger(store, QStringLiteral("SnapSize"), defaults.SnapSize), SmallestSnap, LargestSnap);
    store.endGroup();
}

bool StoreCompanyBlock(QSettings& store, TAppSettings& settings)
{
    settings.Line1 = settings.Line1.trimmed();
    settings.Line2 = settings.Line2.trimmed();
    settings.Line3 = settings.Line3.trimmed();
    settings.Line4 = settings.Line4.trimmed();

    store.beginGroup(CompanyGroup);
    store.setValue(QStringLiteral("Line1"), settings.Line1);
    store.setValue(QStringLiteral("Line2"), settings.Line2);
    store.setValue(QStringLiteral("Line3"), settings.Line3);
    store.setValue(QStringLiteral("Line4"), settings.Line4);
    store.setValue(QStringLiteral("Logo"), settings.Logo);
    store.endGroup();
    return Flush(store);
}

bool StoreDrawingStyles(QSettings& store, const TAppSettings& settings)
{
    const std::initializer_list<std::pair<const char*, unsigned>> numbers = {
        {"CrownStyleColor", settings.CrownStyleColor},
        {"CrownStyleBrush", settings.CrownStyleBrush},
        {"RootStyleColor", settings.RootStyleColor},
        {"RootStyleBrush", settings.RootStyleBrush},
        {"DamageStyleColor", settings.DamageStyleColor},
        {"DamageStyleBrush", settings.DamageStyleBrush},
        {"TrunkStyleColor", settings.TrunkStyleColor},
        {"TrunkStyleBrush", settings.TrunkStyleBrush},
        {"CanvasColor", settings.CanvasColor},
        {"GridColor", settings.GridColor},
        {"AxesColor", settings.AxesColor},
    };
    store.beginGroup(OptionsGroup);
    for (const auto& [key, value] : numbers)
        store.setValue(QLatin1String(key), QString::number(value));
    store.setValue(QStringLiteral("ShowGrid"), BooleanText(settings.ShowGrid));
    store.setValue(QStringLiteral("ShowNorthArrow"), BooleanText(settings.ShowNorthArrow));
    store.endGroup();
    return Flush(store);
}

bool StoreSnap(QSettings& store, const TAppSettings& settings)
{
    store.beginGroup(OptionsGroup);
    store.setValue(QStringLiteral("UseSnap"), BooleanText(settings.UseSnap));
    store.setValue(QStringLiteral("SnapSize"), QString::number(settings.SnapSize));
    store.endGroup();
    return Flush(store);
}

QString ProgramDataFolder()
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

QString DefaultLogoPath()
{
    return ProgramDataFolder() + QStringLiteral("splash.bmp");
}

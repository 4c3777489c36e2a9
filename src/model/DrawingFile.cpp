#include "DrawingFile.h"

#include "FloatText.h"
#include "InPlaceWrite.h"
#include "IniFile.h"
#include "WriteTarget.h"

#include "geometry/DamageList.h"
#include "geometry/RootZoneRules.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "lng/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Larger files are refused before they are read. A drawing of this size would
// hold some 80,000 points, far beyond anything drawn by hand, and the memory
// the file takes once read stays a small multiple of it.
constexpr qint64 maxDrawingFileSize = 4 * 1024 * 1024;

const QString treeSection = QStringLiteral("Tree");
const QString rootSection = QStringLiteral("Root");
const QString siteSection = QStringLiteral("Site");
const QString underlaySection = QStringLiteral("Underlay");
const QString underlayFileKey = QStringLiteral("File");

QString areaSection(qsizetype j)
{
    return QStringLiteral("Area") + QString::number(j);
}

// The section of the zone's barrier j (the line of one of its trims).
QString barrierSection(qsizetype j)
{
    return QStringLiteral("Barrier") + QString::number(j);
}

qsizetype barrierSectionCount(const IniFile& ini)
{
    static const QRegularExpression barrierName(QStringLiteral("^barrier[0-9]+$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QStringList names = ini.sectionNames();
    return std::count_if(names.cbegin(), names.cend(),
                         [](const QString& name) { return barrierName.match(name).hasMatch(); });
}

// Number of sections named Area<j> (any j, duplicates counted): the most
// damage areas the file can describe.
qsizetype areaSectionCount(const IniFile& ini)
{
    static const QRegularExpression areaName(QStringLiteral("^area[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    const QStringList names = ini.sectionNames();
    return std::count_if(names.cbegin(), names.cend(), [](const QString& name) { return areaName.match(name).hasMatch(); });
}

QString xKey(qsizetype i)
{
    return QStringLiteral("X") + QString::number(i);
}

QString yKey(qsizetype i)
{
    return QStringLiteral("Y") + QString::number(i);
}

// Defaults of the [Tree] keys when they are missing or do not parse.
namespace FileDefaults {
constexpr double radius = 10.0;
constexpr double rootOffset = 1.0;
constexpr int initialPoints = 36;
constexpr double pixelSize = 1.0;
constexpr double margin = 1.0;
constexpr double radiusTrunk = 0.5;
constexpr double trunkPerimeter = 0.0;
constexpr bool autoFit = true;
constexpr int northArrow = 0;
constexpr bool showNorthArrow = true;
constexpr bool rootCut = true;
constexpr double buttressDiameter = 0.0;
constexpr bool columnar = false;
constexpr bool palmGroup = false;
constexpr double tpzRadius = 0.0;
} // namespace FileDefaults


// The outlines are sampled with one point every 360 / InitialPoints degrees;
// fewer than 4 points make no outline and more than 360 are never entered.
constexpr int minInitialPoints = 4;
constexpr int maxInitialPoints = 360;

// A value that makes the file be refused: the key and the text as they
// stand, and the range the value must lie in.
struct ValueProblem {
    QString key;
    QString text;
    QString allowed;
};

// A value read that could not be used as it stood, for the load's warning
// and for writing it back (KeptFileValue): the key as the warning names it
// ("[Tree] RadiusX1"), and what the drawing uses instead, for the user.
struct UnusableValue {
    KeptFileValue kept;
    QString instead;
    bool missing = false;   // the key is not in the file at all
};

// Typed reads of one INI file; missing or unparsable values give the default,
// and a value that is there but cannot be used is recorded (unusable()).
class Reader {
public:
    explicit Reader(const IniFile& ini) : m_ini(ini) {}

    // Records the text of section/key as not usable; written is the
    // stand-in as the file would get it, instead what the user is told.
    void unusable(const QString& section, const QString& key, const std::optional<QString>& text,
                  const QString& written, const QString& instead) const
    {
        m_unusable.push_back({KeptFileValue{section, key, text.value_or(QString()), written, instead}, instead, !text});
    }
    std::optional<QString> raw(const QString& section, const QString& key) const { return m_ini.value(section, key); }
    const std::vector<UnusableValue>& unusableValues() const { return m_unusable; }

    // A number that must lie within low..high. A missing value or a text that
    // is no number gives the fallback, as everywhere; a number outside the
    // range, or a text that names a value that is not finite (NAN, INF,
    // 1E999), is recorded as the file's problem (the first one counts) and
    // also gives the fallback.
    double bounded(const QString& section, const QString& key, double fallback, double low, double high,
                   const QString& allowed) const
    {
        const auto text = m_ini.value(section, key);
        if (!text)
            return fallback;
        const FileFloat number = classifyFileFloat(*text);
        if (number.kind == FileFloat::Kind::NotANumber) {
            unusable(section, key, *text, formatFileFloat(fallback), formatFileFloat(fallback));
            return fallback;
        }
        if (number.kind == FileFloat::Kind::Finite && number.value >= low && number.value <= high)
            return number.value;
        if (!m_problem)
            m_problem = ValueProblem{QStringLiteral("[%1] %2").arg(section, key), *text, allowed};
        return fallback;
    }

    const std::optional<ValueProblem>& problem() const { return m_problem; }

    double number(const QString& section, const QString& key, double fallback) const
    {
        const auto text = m_ini.value(section, key);
        const auto value = text ? parseFileFloat(*text) : std::nullopt;
        return value.value_or(fallback);
    }

    // A number that must be finite and above 0; anything else present is
    // recorded as unusable and gives the fallback.
    double positive(const QString& section, const QString& key, double fallback) const
    {
        const auto text = m_ini.value(section, key);
        if (!text)
            return fallback;
        const auto value = parseFileFloat(*text);
        if (value && std::isfinite(*value) && *value > 0.0)
            return *value;
        unusable(section, key, *text, formatFileFloat(fallback), formatFileFloat(fallback));
        return fallback;
    }

    // A finite number within low..high; anything else present is recorded
    // as unusable and gives the fallback.
    double numberWithin(const QString& section, const QString& key, double fallback, double low, double high) const
    {
        const auto text = m_ini.value(section, key);
        if (!text)
            return fallback;
        const auto value = parseFileFloat(*text);
        if (value && std::isfinite(*value) && *value >= low && *value <= high)
            return *value;
        unusable(section, key, *text, formatFileFloat(fallback), formatFileFloat(fallback));
        return fallback;
    }

    int integer(const QString& section, const QString& key, int fallback) const
    {
        const auto text = m_ini.value(section, key);
        const auto value = text ? parseFileInteger(*text) : std::nullopt;
        return value.value_or(fallback);
    }

    // An integer within low..high; a text that is none gives the fallback,
    // an integer outside is taken to the nearer end, and both are recorded.
    int integerWithin(const QString& section, const QString& key, int fallback, int low, int high) const
    {
        const auto text = m_ini.value(section, key);
        if (!text)
            return fallback;
        const auto value = parseFileInteger(*text);
        const int used = value ? std::clamp(*value, low, high) : fallback;
        if (!value || used != *value)
            unusable(section, key, *text, QString::number(used), QString::number(used));
        return used;
    }

    // A boolean is an integer, true when not 0; a text that is no integer
    // ("true", "yes") gives the fallback and is recorded.
    bool boolean(const QString& section, const QString& key, bool fallback) const
    {
        const auto text = m_ini.value(section, key);
        const auto value = text ? parseFileInteger(*text) : std::nullopt;
        if (text && !value) {
            const QString written = fallback ? QStringLiteral("1") : QStringLiteral("0");
            const QString word = fallback ? lngFormat("MSG_FILE_VALUE_YES") : lngFormat("MSG_FILE_VALUE_NO");
            unusable(section, key, *text, written, QStringLiteral("%1 (%2)").arg(written, word));
        }
        return value ? *value != 0 : fallback;
    }

    QString text(const QString& section, const QString& key) const
    {
        return m_ini.value(section, key).value_or(QString());
    }

    // A list of numbers within low..high, separated by ";" (blanks around
    // them and empty items ignored). A missing key gives an empty list, and
    // so does an item that is no number, as a single number that is none
    // gives its default (recorded, with instead); a number outside the
    // range, or one that is not finite, is the file's problem.
    std::vector<double> boundedList(const QString& section, const QString& key, double low, double high,
                                    const QString& allowed, const QString& instead) const
    {
        const auto text = m_ini.value(section, key);
        if (!text)
            return {};
        std::vector<double> values;
        for (const QString& item : text->split(u';')) {
            const QString trimmed = item.trimmed();
            if (trimmed.isEmpty())
                continue;
            const FileFloat number = classifyFileFloat(trimmed);
            if (number.kind == FileFloat::Kind::NotANumber) {
                unusable(section, key, *text, QString(), instead);
                return {};
            }
            if (number.kind == FileFloat::Kind::Finite && number.value >= low && number.value <= high) {
                values.push_back(number.value);
            } else if (!m_problem) {
                m_problem = ValueProblem{QStringLiteral("[%1] %2").arg(section, key), *text, allowed};
                return {};
            }
        }
        return values;
    }

    // A count of items stored in the lines of a section: never negative and
    // never more than the lines available to hold the items.
    qsizetype count(const QString& section, const QString& key, qsizetype lines) const
    {
        const qsizetype count = integer(section, key, 0);
        return std::clamp<qsizetype>(count, 0, lines);
    }

    // Points 0 .. count-1 from the keys X<i> and Y<i> of section; a missing
    // coordinate is 0, one beyond maxCoordinate a problem.
    PolygonF points(const QString& section, qsizetype count) const
    {
        constexpr double limit = DrawingLimits::maxCoordinate;
        const QString allowed = QStringLiteral("%1 \u2026 %2").arg(-limit, 0, 'f', 0).arg(limit, 0, 'f', 0);
        PolygonF points(static_cast<std::size_t>(count));
        for (qsizetype i = 0; i < count && !m_problem; ++i)
            points[static_cast<std::size_t>(i)] = PointF{bounded(section, xKey(i), 0.0, -limit, limit, allowed),
                                                         bounded(section, yKey(i), 0.0, -limit, limit, allowed)};
        return points;
    }

private:
    const IniFile& m_ini;
    mutable std::optional<ValueProblem> m_problem;
    mutable std::vector<UnusableValue> m_unusable;
};

// RootZoneRule: a code the program does not know (a later version's rule,
// or a text) gives the crown-and-margin rule and is recorded.
RootZoneRule readZoneRule(const Reader& in, const QString& section)
{
    const QString key = QStringLiteral("RootZoneRule");
    const auto text = in.raw(section, key);
    if (!text)
        return RootZoneRule::CrownMargin;
    const auto code = parseFileInteger(*text);
    if (const ZoneRuleInfo* rule = code ? zoneRuleOfFileCode(*code) : nullptr)
        return rule->rule;
    const ZoneRuleInfo& fallback = zoneRuleInfo(RootZoneRule::CrownMargin);
    in.unusable(section, key, text, QString::number(fallback.fileCode), lngFormat(fallback.nameKey));
    return fallback.rule;
}

void readTree(const Reader& in, TreeDrawing& d)
{
    const QString& s = treeSection;
    // The lengths of the tree: 0 .. maxLength metres; the trunk only finite
    // and not negative, as the dialog's trunk fields take any such number.
    constexpr double maxLength = DrawingLimits::maxLength;
    const QString lengthRange = QStringLiteral("0 \u2026 %1").arg(maxLength, 0, 'f', 0);
    auto length = [&](const char* key, double fallback) {
        return in.bounded(s, QLatin1String(key), fallback, 0.0, maxLength, lengthRange);
    };
    auto notNegative = [&](const char* key, double fallback) {
        return in.bounded(s, QLatin1String(key), fallback, 0.0, std::numeric_limits<double>::max(),
                          QStringLiteral("\u2265 0"));
    };
    d.radiusX1 = length("RadiusX1", FileDefaults::radius);
    d.radiusY1 = length("RadiusY1", FileDefaults::radius);
    d.radiusX2 = length("RadiusX2", FileDefaults::radius);
    d.radiusY2 = length("RadiusY2", FileDefaults::radius);
    d.rootOffset = length("RootOffset", FileDefaults::rootOffset);
    d.initialPoints = in.integerWithin(s, QStringLiteral("InitialPoints"), FileDefaults::initialPoints,
                                       minInitialPoints, maxInitialPoints);
    d.pixelSize = in.positive(s, QStringLiteral("PixelSize"), FileDefaults::pixelSize);
    d.margin = in.positive(s, QStringLiteral("Margin"), FileDefaults::margin);
    d.radiusTrunk = notNegative("RadiusTrunk", FileDefaults::radiusTrunk);
    d.trunkPerimeter = notNegative("TrunkPerimeter", FileDefaults::trunkPerimeter);
    d.autoFit = in.boolean(s, QStringLiteral("AutoFit"), FileDefaults::autoFit);
    d.northArrow = in.integerWithin(s, QStringLiteral("NorthArrow"), FileDefaults::northArrow, INT_MIN, INT_MAX);
    d.showNorthArrow = in.boolean(s, QStringLiteral("ShowNorthArrow"), FileDefaults::showNorthArrow);
    d.rootCut = in.boolean(s, QStringLiteral("RootCut"), FileDefaults::rootCut);
    d.customer = in.text(s, QStringLiteral("Customer"));
    d.customer2 = in.text(s, QStringLiteral("Customer2"));
    d.location = in.text(s, QStringLiteral("Location"));
    d.location2 = in.text(s, QStringLiteral("Location2"));
    d.nameLat = in.text(s, QStringLiteral("NameLat"));
    d.nameLocal = in.text(s, QStringLiteral("NameLocal"));
    d.number = in.text(s, QStringLiteral("Number"));
    // Line breaks are stored as "<BR>" in exactly that case.
    d.comment = in.text(s, QStringLiteral("Comment")).replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"));
    d.height = in.text(s, QStringLiteral("Height"));
    d.crown = in.text(s, QStringLiteral("Crown"));

    // The zone rule and the measurements only the diameter-based rules use;
    // a drawing of the default rule has none of these keys. Diameters are
    // metres, within the lengths a drawing may hold.
    d.zoneRule = readZoneRule(in, s);
    d.stemDiameters = in.boundedList(s, QStringLiteral("StemDiameters"), 0.0, maxLength, lengthRange,
                                     lngFormat("MSG_FILE_VALUE_ONE_STEM"));
    d.buttressDiameter = length("ButtressDiameter", FileDefaults::buttressDiameter);
    d.columnar = in.boolean(s, QStringLiteral("Columnar"), FileDefaults::columnar);
    d.palmGroup = in.boolean(s, QStringLiteral("PalmGroup"), FileDefaults::palmGroup);
    d.tpzRadius = length("TpzRadius", FileDefaults::tpzRadius);
    d.shareBase = in.integerWithin(s, QStringLiteral("ShareBase"), 0, 0, 1) == 1 ? ShareBase::ZoneAsDrawn
                                                                                  : ShareBase::CalculatedZone;
}

// The stem diameters as one value: file floats separated by ";".
QString stemDiametersForFile(const std::vector<double>& diameters)
{
    QStringList items;
    for (double d : diameters)
        items << formatFileFloat(d);
    return items.join(u';');
}

// The site position of [Site]: none without the section. A section whose
// EPSG is missing, no number or no whole number, or whose easting or
// northing is missing or no number, gives no position either (never one at
// 0): each such key is recorded, and the section is kept as it stands. An
// EPSG or a coordinate out of range is the file's problem.
std::optional<SitePosition> readSite(const Reader& in, const IniFile& ini)
{
    if (!ini.hasSection(siteSection))
        return std::nullopt;
    const QString none = lngFormat("MSG_FILE_VALUE_NO_SITE");
    constexpr double limit = DrawingLimits::maxSiteCoordinate;
    const QString coordinateRange = QStringLiteral("%1 \u2026 %2").arg(-limit, 0, 'f', 0).arg(limit, 0, 'f', 0);
    bool usable = true;
    auto read = [&](const QString& key, double low, double high, const QString& allowed) {
        const auto text = ini.value(siteSection, key);
        const FileFloat number = text ? classifyFileFloat(*text) : FileFloat{};
        if (number.kind == FileFloat::Kind::NotANumber) {
            in.unusable(siteSection, key, text, QString(), none);
            usable = false;
            return 0.0;
        }
        return in.bounded(siteSection, key, 0.0, low, high, allowed);
    };
    const QString epsgKey = QStringLiteral("EPSG");
    const double epsg = read(epsgKey, 1.0, DrawingLimits::maxEpsg, QStringLiteral("1 \u2026 %1").arg(DrawingLimits::maxEpsg));
    SitePosition site;
    site.epsg = static_cast<int>(epsg);
    if (usable && site.epsg != epsg) {
        in.unusable(siteSection, epsgKey, ini.value(siteSection, epsgKey), QString(), none);
        usable = false;
    }
    site.easting = read(QStringLiteral("Easting"), -limit, limit, coordinateRange);
    site.northing = read(QStringLiteral("Northing"), -limit, limit, coordinateRange);
    if (in.problem() || !usable)
        return std::nullopt;
    return site;
}

// The folder the paths of a drawing file are relative to.
QString folderOf(const QString& fileName)
{
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
}

// A plan path as the file holds it, made absolute against the drawing's
// folder. A text that names no local path (a URL) stays as it is, so that
// opening it fails instead of reaching out.
QString planPathFromFile(const QString& text, const QString& folder)
{
    if (text.isEmpty() || text.contains(QStringLiteral("://")))
        return text;
    // The program writes "/"; a path written by hand on Windows may use "\\".
    QString path = text;
    path.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(path) || folder.isEmpty())
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

// The plan's path for the file: relative to the drawing's folder when the
// two share a folder below the file system's root, absolute otherwise (a
// plan on another drive, or in a place that has nothing to do with the
// drawing's).
QString planPathForFile(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(path))
        return path;
    const QString relative = QDir(folder).relativeFilePath(path);
    if (QDir::isAbsolutePath(relative))
        return path;
    // Each "../" climbs one folder; climbing as many as the drawing's folder
    // is deep reaches the root.
    const QString cleanFolder = QDir::cleanPath(folder);
    const qsizetype depth = cleanFolder == QStringLiteral("/") ? 0 : cleanFolder.count(u'/');
    if (relative.count(QStringLiteral("../")) >= depth)
        return path;
    return relative;
}

// [Underlay]: the site plan. Values that cannot be used take their default
// and are recorded for the load's warning; the section's lines are kept for
// writing back.
SitePlanUnderlay readUnderlay(const IniFile& ini, const Reader& in, const QString& folder)
{
    SitePlanUnderlay u;
    if (!ini.hasSection(underlaySection))
        return u;
    const QString& s = underlaySection;
    u.fileLines = QStringList{ini.sectionHeader(s)} + ini.sectionLines(s);
    u.file = planPathFromFile(in.text(s, underlayFileKey), folder);
    u.page = in.integerWithin(s, QStringLiteral("Page"), 1, 1, INT_MAX) - 1;
    // A plan unit is a point or a pixel of a plan at some scale: far within
    // a micrometre and a kilometre. Plan points lie on the page or image,
    // far within a billion units.
    u.placement.metresPerUnit = in.numberWithin(s, QStringLiteral("MetresPerUnit"), 1.0, 1e-6, 1e3);
    u.placement.trunk.x = in.numberWithin(s, QStringLiteral("TrunkX"), 0.0, -1e9, 1e9);
    u.placement.trunk.y = in.numberWithin(s, QStringLiteral("TrunkY"), 0.0, -1e9, 1e9);
    u.placement.rotation = in.numberWithin(s, QStringLiteral("Rotation"), 0.0, -360.0, 360.0);
    u.opacity = in.integerWithin(s, QStringLiteral("Opacity"), PlanDefaults::opacity, 0, 100);
    u.shown = in.boolean(s, QStringLiteral("Shown"), true);
    u.locked = in.boolean(s, QStringLiteral("Locked"), false);
    return u;
}

// Writes the plan, or removes a section left over from an earlier plan of
// this file when the drawing has none. A plan unchanged since it was read
// goes back as the lines it came in; only its path is brought up to date
// when the drawing is written into another folder.
void writeUnderlay(IniFile& ini, const SitePlanUnderlay& u, const QString& folder)
{
    if (!u.present()) {
        ini.removeSection(underlaySection);
        return;
    }
    if (!u.fileLines.isEmpty()) {
        const QString header = u.fileLines.constFirst();
        IniFile section;
        section.setSectionLines(underlaySection, u.fileLines.mid(1));
        const QString stored = section.value(underlaySection, underlayFileKey).value_or(QString());
        if (!u.file.isEmpty() && planPathFromFile(stored, folder) != u.file)
            section.setValue(underlaySection, underlayFileKey, planPathForFile(u.file, folder));
        ini.setSectionLines(underlaySection, section.sectionLines(underlaySection), header);
        return;
    }
    const QString& s = underlaySection;
    ini.setSectionLines(s, {});
    ini.setValue(s, underlayFileKey, planPathForFile(u.file, folder));
    ini.setValue(s, QStringLiteral("Page"), QString::number(u.page + 1));
    ini.setValue(s, QStringLiteral("MetresPerUnit"), formatFileFloat(u.placement.metresPerUnit));
    ini.setValue(s, QStringLiteral("TrunkX"), formatFileFloat(u.placement.trunk.x));
    ini.setValue(s, QStringLiteral("TrunkY"), formatFileFloat(u.placement.trunk.y));
    ini.setValue(s, QStringLiteral("Rotation"), formatFileFloat(u.placement.rotation));
    ini.setValue(s, QStringLiteral("Opacity"), QString::number(u.opacity));
    ini.setValue(s, QStringLiteral("Shown"), u.shown ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(s, QStringLiteral("Locked"), u.locked ? QStringLiteral("1") : QStringLiteral("0"));
}

// Every CR LF of the comment, and any lone CR or LF, becomes "<BR>": a value
// must stay on its line.
QString commentForFile(const QString& comment)
{
    QString text = comment;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    text.replace(u'\r', QStringLiteral("<BR>"));
    text.replace(u'\n', QStringLiteral("<BR>"));
    return text;
}

// The values of a drawing's file that could not be used (KeptFileValue), by
// folded section and key, for the writer to give them back.
class KeptValues {
public:
    explicit KeptValues(const TreeDrawing& d)
    {
        for (const KeptFileValue& kept : d.keptFileValues)
            m_byKey.insert(fold(kept.section, kept.key), &kept);
    }

    // The file's own text while the drawing still holds the stand-in it was
    // read as (text is what the field would be written as), else text.
    QString textFor(const QString& section, const QString& key, const QString& text) const
    {
        const KeptFileValue* kept = inForce(section, key, text);
        return kept ? kept->text : text;
    }
    const KeptFileValue* inForce(const QString& section, const QString& key, const QString& text) const
    {
        const KeptFileValue* kept = m_byKey.value(fold(section, key), nullptr);
        return kept && kept->written == text ? kept : nullptr;
    }
private:
    static QString fold(const QString& section, const QString& key)
    {
        return (section + u'\n' + key).toCaseFolded();
    }
    QHash<QString, const KeptFileValue*> m_byKey;
};

// Points 0 .. n-1 as X<i> and Y<i>.
void writePoints(IniFile& ini, const KeptValues& kept, const QString& section, const PolygonF& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto k = static_cast<qsizetype>(i);
        ini.setValue(section, xKey(k), kept.textFor(section, xKey(k), formatFileFloat(points[i].x)));
        ini.setValue(section, yKey(k), kept.textFor(section, yKey(k), formatFileFloat(points[i].y)));
    }
}

// Removes the points of an earlier, longer outline beyond the first count,
// so that no reader takes them for points of this one. Other keys of the
// section stay.
void removePointsFrom(IniFile& ini, const QString& section, std::size_t count)
{
    // Keys as the program writes them: no leading zeros (X01 is no point).
    static const QRegularExpression pointKey(QStringLiteral("^[xy](0|[1-9][0-9]*)$"), QRegularExpression::CaseInsensitiveOption);
    ini.removeKeys(section, [&](QStringView key) {
        const QRegularExpressionMatch match = pointKey.match(key);
        if (!match.hasMatch())
            return false;
        // A number too long for any count is beyond the points as well.
        bool fits = false;
        const qulonglong index = match.capturedView(1).toULongLong(&fits);
        return !fits || index >= count;
    });
}

QString cannotWrite(const QString& fileName)
{
    return fileNotWritableMessage(fileName);
}

LoadResult loadFailed(LoadFailure failure, const QString& fileName)
{
    LoadResult result;
    result.failure = failure;
    result.error = failure == LoadFailure::Unreadable ? fileNotReadableMessage(fileName) : notADrawingMessage(fileName);
    return result;
}

LoadResult impossibleValue(const QString& fileName, const ValueProblem& problem)
{
    // A value text may be as long as the file; the message shows its start.
    constexpr qsizetype shown = 40;
    const QString text = problem.text.size() > shown ? problem.text.left(shown) + u'\u2026' : problem.text;
    LoadResult result;
    result.failure = LoadFailure::ImpossibleValue;
    result.error = impossibleValueMessage(fileName, problem.key, text, problem.allowed);
    return result;
}

LoadResult tooManyDamageAreas(const QString& fileName, qsizetype count)
{
    LoadResult result;
    result.failure = LoadFailure::TooManyDamageAreas;
    result.error = tooManyDamageAreasMessage(fileName, count, DrawingLimits::maxDamageAreas);
    return result;
}

// "[Tree] RadiusX1": a key as messages name it.
QString keyLabel(const KeptFileValue& kept)
{
    return QStringLiteral("[%1] %2").arg(kept.section, kept.key);
}

bool isAreaSection(const QString& section)
{
    static const QRegularExpression areaName(QStringLiteral("^area[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return areaName.match(section).hasMatch();
}

// The keys whose values the zone, the crown and the damage areas, and so
// every figure, are made from; the diameters only for the rules that take
// them.
bool isFiguresKey(const KeptFileValue& kept, RootZoneRule rule)
{
    if (kept.section.compare(rootSection, Qt::CaseInsensitive) == 0 || isAreaSection(kept.section))
        return true;
    if (kept.section.compare(treeSection, Qt::CaseInsensitive) != 0)
        return false;
    static const QStringList keys{QStringLiteral("RadiusX1"),     QStringLiteral("RadiusY1"),
                                  QStringLiteral("RadiusX2"),     QStringLiteral("RadiusY2"),
                                  QStringLiteral("RootOffset"),   QStringLiteral("InitialPoints"),
                                  QStringLiteral("RootZoneRule")};
    static const QStringList diameterKeys{QStringLiteral("RadiusTrunk"), QStringLiteral("StemDiameters"),
                                          QStringLiteral("ButtressDiameter")};
    return keys.contains(kept.key, Qt::CaseInsensitive)
           || (rule != RootZoneRule::CrownMargin && diameterKeys.contains(kept.key, Qt::CaseInsensitive));
}

// The line naming the diameters of the drawing's rule when no tree has them
// (ruleStemDiametersPossible). With anyRule, stem diameters no tree has are
// named under the crown-and-margin rule as well, which does not take them.
QStringList impossibleStemLines(const TreeDrawing& d, bool anyRule = false)
{
    TreeGeometry checked = d;
    if (anyRule && checked.zoneRule == RootZoneRule::CrownMargin && !checked.stemDiameters.empty())
        checked.zoneRule = RootZoneRule::Bs5837;
    if (ruleStemDiametersPossible(checked))
        return {};
    if (d.stemDiameters.empty())
        return {impossibleStemDiameterLine(QStringLiteral("[Tree] RadiusTrunk"), formatFileFloat(d.radiusTrunk))};
    return {impossibleStemDiameterLine(QStringLiteral("[Tree] StemDiameters"), stemDiametersForFile(d.stemDiameters))};
}

} // namespace

QStringList unusableTreeData(const TreeDrawing& drawing)
{
    QStringList lines;
    if (!drawing.keptFileValues.empty()) {
        // A value is in force while the writer would give the file's text
        // back for it.
        const IniFile now = IniFile::fromBytes(drawingFileBytes({}, drawing));
        for (const KeptFileValue& kept : drawing.keptFileValues) {
            if (isFiguresKey(kept, drawing.zoneRule) && now.value(kept.section, kept.key) == kept.text)
                lines << unusableValueLine(keyLabel(kept), kept.text, false, kept.instead);
        }
    }
    return lines << impossibleStemLines(drawing);
}

QString unusableTreeDataRefusal(const TreeDrawing& drawing)
{
    const QStringList lines = unusableTreeData(drawing);
    return lines.isEmpty() ? QString() : unusableTreeDataMessage(lines);
}

LoadResult loadDrawing(const QString& fileName, TreeDrawing& drawing, const TraceSink& trace)
{
    // Only a regular file (or a link to one) is opened: opening a named pipe
    // would wait for a writer for ever, and a device never ends.
    if (!QFileInfo(fileName).isFile())
        return loadFailed(LoadFailure::Unreadable, fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return loadFailed(LoadFailure::Unreadable, fileName);
    if (file.size() > maxDrawingFileSize)
        return loadFailed(LoadFailure::NotADrawing, fileName);
    const QByteArray bytes = file.read(maxDrawingFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return loadFailed(LoadFailure::Unreadable, fileName);
    file.close();
    return loadDrawingFromBytes(bytes, fileName, drawing, trace);
}

LoadResult loadDrawingFromBytes(const QByteArray& bytes, const QString& fileName, TreeDrawing& drawing,
                                const TraceSink& trace)
{
    if (bytes.size() > maxDrawingFileSize)
        return loadFailed(LoadFailure::NotADrawing, fileName);
    const IniFile ini = IniFile::fromBytes(bytes);
    if (!ini.hasSection(treeSection))
        return loadFailed(LoadFailure::NotADrawing, fileName);
    const Reader in(ini);

    // Work on a copy so that the caller's drawing changes only on success.
    TreeDrawing d = drawing;
    readTree(in, d);
    d.site = readSite(in, ini);
    if (in.problem())
        return impossibleValue(fileName, *in.problem());

    // Rebuild as the main window does for a new drawing: outlines from the
    // tree data, damage list emptied.
    buildTreeOutlines(d);

    if (d.rootCut) {
        const qsizetype rootCount = in.count(treeSection, QStringLiteral("RootCount"), ini.sectionLineCount(rootSection));
        if (rootCount > 0)
            d.rootPolygon = in.points(rootSection, rootCount);
        // The zone's barriers, which a later trim with the area kept leaves
        // in place, and the area its kept trims could not keep.
        const qsizetype barrierCount =
            in.count(treeSection, QStringLiteral("BarrierCount"), barrierSectionCount(ini));
        for (qsizetype j = 0; j < barrierCount && !in.problem(); ++j) {
            const QString section = barrierSection(j);
            const qsizetype pointCount =
                in.count(section, QStringLiteral("PointCount"), ini.sectionLineCount(section));
            d.rootBarriers.push_back(in.points(section, pointCount));
        }
        d.areaShortfall = in.bounded(treeSection, QStringLiteral("AreaShortfall"), 0.0, 0.0,
                                     std::numeric_limits<double>::max(), QStringLiteral("\u2265 0"));
        if (in.problem())
            return impossibleValue(fileName, *in.problem());
    }

    const qsizetype damageCount = in.count(treeSection, QStringLiteral("DamageCount"), areaSectionCount(ini));
    if (damageCount > DrawingLimits::maxDamageAreas)
        return tooManyDamageAreas(fileName, damageCount);
    d.damageAreas.assign(static_cast<std::size_t>(damageCount), {});
    for (qsizetype j = 0; j < damageCount; ++j) {
        const QString section = areaSection(j);
        const qsizetype pointCount = in.count(section, QStringLiteral("PointCount"), ini.sectionLineCount(section));
        d.damageAreas[static_cast<std::size_t>(j)] = in.points(section, pointCount);
        if (in.problem())
            return impossibleValue(fileName, *in.problem());
        // The kind is kept only where an area has one.
        if (in.boolean(section, QStringLiteral("NewHardSurfacing"), false)) {
            d.damageKinds.resize(static_cast<std::size_t>(damageCount), DamageKind::Unspecified);
            d.damageKinds[static_cast<std::size_t>(j)] = DamageKind::NewHardSurfacing;
        }
    }
    d.damageBoxes.assign(d.damageAreas.size(), {});
    d.activeDamage = static_cast<int>(damageCount) - 1;
    if (damageCount > 0)
        checkDamageContainment(d, trace);
    d.underlay = readUnderlay(ini, in, folderOf(fileName));

    // Values that could not be used go back into the file as they stood
    // (KeptFileValue), except those of damage areas dropped above: the
    // areas after them are renumbered.
    const bool areasRenumbered = d.damageAreas.size() != static_cast<std::size_t>(damageCount);
    d.keptFileValues.clear();
    d.siteFileLines.clear();
    QStringList warningLines;
    for (const UnusableValue& u : in.unusableValues()) {
        warningLines << unusableValueLine(keyLabel(u.kept), u.kept.text, u.missing, u.instead);
        // [Site] and [Underlay] are kept whole; the plan's lines with it.
        if (u.kept.section == siteSection)
            d.siteFileLines = QStringList{ini.sectionHeader(siteSection)} + ini.sectionLines(siteSection);
        else if (u.kept.section == underlaySection)
            continue;
        else if (!(areasRenumbered && isAreaSection(u.kept.section)))
            d.keptFileValues.push_back(u.kept);
    }
    // Stem diameters of metres no tree has are named whatever the rule (a
    // later choice of a standard would take them).
    const QStringList stemLines = impossibleStemLines(d, true);
    warningLines << stemLines;

    // The damage areas' bounding boxes.
    updateDamageBoxes(d);

    drawing = std::move(d);
    LoadResult result;
    result.ok = true;
    result.rootToolEnabled = drawing.activeDamage == -1;
    result.damageAreaCheck = checkDamageAreas(drawing);
    result.valuesWarning = unusableValuesMessage(fileName, warningLines, !unusableTreeData(drawing).isEmpty());
    QStringList warnings{result.valuesWarning, damageAreasMessage(result.damageAreaCheck, fileName)};
    // The columnar rule names 5 m; a file with another margin keeps it, and
    // says so.
    if (drawing.zoneRule == RootZoneRule::CrownMargin && drawing.columnar
        && drawing.rootOffset != NewDrawingDefaults::columnarRootOffset)
        warnings << columnarMarginMessage(fileName, drawing.rootOffset);
    warnings.removeAll(QString());
    result.warning = warnings.join(QStringLiteral("\n\n"));
    return result;
}

namespace {

enum class OldContent { Read, Missing, TooLarge, Unreadable };

// The existing file's bytes, read as a load reads them: up to 4 MiB.
OldContent readOldContent(const QString& fileName, QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.exists())
        return OldContent::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return OldContent::Unreadable;
    if (file.size() > maxDrawingFileSize)
        return OldContent::TooLarge;
    bytes = file.read(maxDrawingFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return OldContent::Unreadable;
    if (bytes.size() > maxDrawingFileSize)
        return OldContent::TooLarge;
    return OldContent::Read;
}

SaveResult saveFailed(SaveFailure failure, const QString& error)
{
    SaveResult result;
    result.failure = failure;
    result.error = error;
    return result;
}

}  // namespace

SaveResult saveDrawingFile(const QString& fileName, const TreeDrawing& drawing, SaveMode mode)
{
    if (const QString refusal = writeTargetRefusal(fileName); !refusal.isEmpty())
        return saveFailed(SaveFailure::NotARegularFile, refusal);
    const QFileInfo target(fileName);
    if (target.exists() && !target.isWritable())
        return saveFailed(SaveFailure::NotWritable, cannotWrite(fileName));

    // The existing file is updated, so its content is needed first.
    QByteArray old;
    if (mode == SaveMode::KeepUnknownContent) {
        switch (readOldContent(fileName, old)) {
        case OldContent::Read:
        case OldContent::Missing:
            break;
        case OldContent::TooLarge: {
            SaveResult result = saveFailed(SaveFailure::OldContentNotKept, oldContentTooLargeMessage(fileName));
            result.question = overwriteWithoutMergingQuestion();
            return result;
        }
        case OldContent::Unreadable: {
            SaveResult result = saveFailed(SaveFailure::OldContentNotKept, oldContentUnreadableMessage(fileName));
            result.question = overwriteWithoutMergingQuestion();
            return result;
        }
        }
    }
    const QByteArray bytes = drawingFileBytes(old, drawing, folderOf(fileName));

    // All or nothing: the new content goes to a temporary file beside the
    // old one, which replaces it only once everything is written.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        // The folder takes no new file (a shared folder, a read-only
        // directory), but the file itself may be written: it is overwritten
        // in place, so the user can still save.
        if (!target.exists() || !overwriteInPlace(fileName, bytes))
            return saveFailed(SaveFailure::NotWritable, cannotWrite(fileName));
        SaveResult result;
        result.ok = true;
        return result;
    }
    // QSaveFile buffers, and commit() ignores a failing final flush (a full
    // disk): it would put a cut file in place of the old one. So flush and
    // check first; without commit() the temporary file is dropped.
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError || !out.commit())
        return saveFailed(SaveFailure::NotWritable, cannotWrite(fileName));
    SaveResult result;
    result.ok = true;
    return result;
}

QByteArray drawingFileBytes(const QByteArray& existing, const TreeDrawing& drawing, const QString& folder)
{
    IniFile ini = IniFile::fromBytes(existing);
    const TreeDrawing& d = drawing;
    const QString& s = treeSection;
    const KeptValues kept(d);
    auto put = [&](const QString& key, const QString& v) { ini.setValue(s, key, kept.textFor(s, key, v)); };
    auto writeFloat = [&](const QString& key, double v) { put(key, formatFileFloat(v)); };
    auto writeInteger = [&](const QString& key, qsizetype v) { put(key, QString::number(v)); };
    auto writeBoolean = [&](const QString& key, bool v) { put(key, v ? QStringLiteral("1") : QStringLiteral("0")); };
    auto writeText = [&](const QString& key, const QString& v) { ini.setValue(s, key, v); };

    writeFloat(QStringLiteral("RadiusX1"), d.radiusX1);
    writeFloat(QStringLiteral("RadiusY1"), d.radiusY1);
    writeFloat(QStringLiteral("RadiusX2"), d.radiusX2);
    writeFloat(QStringLiteral("RadiusY2"), d.radiusY2);
    writeFloat(QStringLiteral("RootOffset"), d.rootOffset);
    writeInteger(QStringLiteral("InitialPoints"), d.initialPoints);
    writeFloat(QStringLiteral("PixelSize"), d.pixelSize);
    writeFloat(QStringLiteral("Margin"), d.margin);
    writeFloat(QStringLiteral("RadiusTrunk"), d.radiusTrunk);
    writeFloat(QStringLiteral("TrunkPerimeter"), d.trunkPerimeter);
    writeBoolean(QStringLiteral("AutoFit"), d.autoFit);
    writeInteger(QStringLiteral("NorthArrow"), d.northArrow);
    writeBoolean(QStringLiteral("ShowNorthArrow"), d.showNorthArrow);
    writeBoolean(QStringLiteral("RootCut"), d.rootCut);
    writeText(QStringLiteral("Customer"), d.customer);
    writeText(QStringLiteral("Customer2"), d.customer2);
    writeText(QStringLiteral("Location"), d.location);
    writeText(QStringLiteral("Location2"), d.location2);
    writeText(QStringLiteral("NameLat"), d.nameLat);
    writeText(QStringLiteral("NameLocal"), d.nameLocal);
    writeText(QStringLiteral("Number"), d.number);
    writeText(QStringLiteral("Comment"), commentForFile(d.comment));
    writeText(QStringLiteral("Height"), d.height);
    writeText(QStringLiteral("Crown"), d.crown);

    // The keys of the zone rules are written when they hold something other
    // than their default, or when the file has them already (so a value set
    // back to its default replaces the old one). A drawing of the default
    // rule without those values adds no key to its file.
    auto writeIfUsed = [&](const QString& key, bool used, const QString& v) {
        if (used || ini.value(s, key) || kept.inForce(s, key, v))
            put(key, v);
    };
    writeIfUsed(QStringLiteral("RootZoneRule"), d.zoneRule != RootZoneRule::CrownMargin,
                QString::number(zoneRuleInfo(d.zoneRule).fileCode));
    writeIfUsed(QStringLiteral("StemDiameters"), !d.stemDiameters.empty(), stemDiametersForFile(d.stemDiameters));
    writeIfUsed(QStringLiteral("ButtressDiameter"), d.buttressDiameter != FileDefaults::buttressDiameter,
                formatFileFloat(d.buttressDiameter));
    writeIfUsed(QStringLiteral("Columnar"), d.columnar != FileDefaults::columnar,
                d.columnar ? QStringLiteral("1") : QStringLiteral("0"));
    writeIfUsed(QStringLiteral("PalmGroup"), d.palmGroup != FileDefaults::palmGroup,
                d.palmGroup ? QStringLiteral("1") : QStringLiteral("0"));
    writeIfUsed(QStringLiteral("TpzRadius"), d.tpzRadius != FileDefaults::tpzRadius, formatFileFloat(d.tpzRadius));
    writeIfUsed(QStringLiteral("ShareBase"), d.shareBase != ShareBase::CalculatedZone,
                d.shareBase == ShareBase::ZoneAsDrawn ? QStringLiteral("1") : QStringLiteral("0"));

    // The counts follow from the points and are always written as they are.
    if (d.rootCut) {
        ini.setValue(s, QStringLiteral("RootCount"), QString::number(d.rootPolygon.size()));
        writePoints(ini, kept, rootSection, d.rootPolygon);
        removePointsFrom(ini, rootSection, d.rootPolygon.size());
        writeIfUsed(QStringLiteral("BarrierCount"), !d.rootBarriers.empty(),
                    QString::number(d.rootBarriers.size()));
        for (std::size_t j = 0; j < d.rootBarriers.size(); ++j) {
            const QString section = barrierSection(static_cast<qsizetype>(j));
            ini.setValue(section, QStringLiteral("PointCount"), QString::number(d.rootBarriers[j].size()));
            writePoints(ini, kept, section, d.rootBarriers[j]);
            removePointsFrom(ini, section, d.rootBarriers[j].size());
        }
        // Barriers the drawing no longer has (undone trims) leave the file.
        for (auto j = static_cast<qsizetype>(d.rootBarriers.size()); ini.hasSection(barrierSection(j)); ++j)
            ini.removeSection(barrierSection(j));
        writeIfUsed(QStringLiteral("AreaShortfall"), d.areaShortfall != 0.0, formatFileFloat(d.areaShortfall));
    }

    ini.setValue(s, QStringLiteral("DamageCount"), QString::number(d.damageAreas.size()));
    for (std::size_t j = 0; j < d.damageAreas.size(); ++j) {
        const QString section = areaSection(static_cast<qsizetype>(j));
        ini.setValue(section, QStringLiteral("PointCount"), QString::number(d.damageAreas[j].size()));
        writePoints(ini, kept, section, d.damageAreas[j]);
        // Written for an area of a kind, or where the file has the key.
        const bool hardSurfacing = damageKindOf(d, j) == DamageKind::NewHardSurfacing;
        if (hardSurfacing || ini.value(section, QStringLiteral("NewHardSurfacing")))
            ini.setValue(section, QStringLiteral("NewHardSurfacing"),
                         hardSurfacing ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // A drawing without a site position writes nothing; one whose position
    // was removed drops the section it had. A section read without a usable
    // position stays as it stands until the drawing gets one.
    if (d.site) {
        ini.setValue(siteSection, QStringLiteral("Easting"), formatFileFloat(d.site->easting));
        ini.setValue(siteSection, QStringLiteral("Northing"), formatFileFloat(d.site->northing));
        ini.setValue(siteSection, QStringLiteral("EPSG"), QString::number(d.site->epsg));
    } else if (!d.siteFileLines.isEmpty()) {
        ini.removeSection(siteSection);
        ini.setSectionLines(siteSection, d.siteFileLines.mid(1), d.siteFileLines.constFirst());
    } else {
        ini.removeSection(siteSection);
    }
    writeUnderlay(ini, d.underlay, folder);
    return ini.toBytes();
}

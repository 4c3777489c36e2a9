#include "SiteFile.h"

#include "lng/Messages.h"
#include "model/DrawingFile.h"
#include "model/FloatText.h"
#include "model/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <array>
#include <cmath>

namespace {

const QString siteSection = QStringLiteral("Site");
const QString underlaySection = QStringLiteral("Underlay");
const QString drawingTreeSection = QStringLiteral("Tree");
const QByteArray utf8Bom("\xEF\xBB\xBF");

struct KindName {
    WorksKind kind;
    const char* text;
};
constexpr std::array<KindName, worksKindCount> kindNames{{
    {WorksKind::Building, "Building"},
    {WorksKind::Excavation, "Excavation"},
    {WorksKind::Trench, "Trench"},
    {WorksKind::HardSurfacing, "HardSurfacing"},
    {WorksKind::LevelChange, "LevelChange"},
    {WorksKind::Storage, "Storage"},
    {WorksKind::Other, "Other"},
    {WorksKind::CutLine, "CutLine"},
    {WorksKind::Barrier, "Barrier"},
}};

constexpr std::array<std::pair<WorksForm, const char*>, 3> formNames{{
    {WorksForm::Polygon, "Polygon"},
    {WorksForm::Strip, "Strip"},
    {WorksForm::Line, "Line"},
}};

constexpr std::array<std::pair<TreeCategory, const char*>, 5> categoryNames{{
    {TreeCategory::None, ""},
    {TreeCategory::A, "A"},
    {TreeCategory::B, "B"},
    {TreeCategory::C, "C"},
    {TreeCategory::U, "U"},
}};

bool isTreeSection(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^Tree[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool isWorksSection(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^Works[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

IniFile readIni(const QByteArray& bytes)
{
    // UTF-8 whether the editor wrote the mark or not.
    if (bytes.startsWith(utf8Bom))
        return IniFile::fromBytes(bytes);
    return IniFile::fromBytes(utf8Bom + bytes);
}

// One section as a file of its own under another name: how a site's tree
// section is read and written by the drawing file's own code.
QByteArray sectionAsFile(const QString& header, const QStringList& lines)
{
    QString text = QStringLiteral("[%1]\r\n").arg(header);
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return utf8Bom + text.toUtf8();
}

QString sectionLabel(const QString& fileName, const QString& section)
{
    return QStringLiteral("%1 [%2]").arg(QDir::toNativeSeparators(fileName), section);
}

QString coordinateRange()
{
    constexpr double limit = DrawingLimits::maxCoordinate;
    return QStringLiteral("%1 \u2026 %2").arg(-limit, 0, 'f', 0).arg(limit, 0, 'f', 0);
}

// A coordinate of the section: a number within the drawing's limits.
// Missing or no number: nullopt with the reason in problem.
std::optional<double> coordinate(const IniFile& ini, const QString& section, const QString& key, QString& problem)
{
    const auto text = ini.value(section, key);
    const FileFloat number = classifyFileFloat(text.value_or(QString()));
    if (text && number.kind == FileFloat::Kind::Finite && std::abs(number.value) <= DrawingLimits::maxCoordinate)
        return number.value;
    if (problem.isEmpty())
        problem = lngFormat("MSG_SITE_BAD_VALUE",
                            {key, text ? *text : lngFormat("MSG_FILE_VALUE_MISSING"), coordinateRange()});
    return std::nullopt;
}

QString sectionNotReadMessage(const QString& fileName, const QString& section, const QString& why)
{
    return lngFormat("MSG_SITE_SECTION_NOT_READ",
                     {sectionLabel(fileName, section), why});
}

// Whether two edges of the closed polygon that are not neighbours cross or
// touch: such a works polygon has no inside to take.
bool polygonCrossesItself(const PolygonF& polygon)
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return true;
    auto orient = [](PointF a, PointF b, PointF c) {
        const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return (v > 0.0) - (v < 0.0);
    };
    auto onSegment = [](PointF a, PointF b, PointF p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
               && p.y <= std::max(a.y, b.y);
    };
    auto meet = [&](PointF a, PointF b, PointF c, PointF d) {
        const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
        if (o1 != o2 && o3 != o4)
            return true;
        return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) || (o3 == 0 && onSegment(c, d, a))
               || (o4 == 0 && onSegment(c, d, b));
    };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1))
                continue;
            if (meet(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]))
                return true;
        }
    }
    return false;
}

std::optional<SiteTree> readTree(const IniFile& ini, const QString& section, const QString& fileName,
                                 QStringList& warnings)
{
    SiteTree tree;
    tree.section = ini.sectionHeader(section).mid(1).chopped(1);
    const QStringList lines = ini.sectionLines(section);
    // The tree data is a drawing's [Tree] section: read by the drawing's
    // own code, with its limits and its warnings.
    const LoadResult load =
        loadDrawingFromBytes(sectionAsFile(drawingTreeSection, lines), sectionLabel(fileName, section), tree.data);
    if (!load.ok) {
        warnings << sectionNotReadMessage(fileName, section, load.error);
        return std::nullopt;
    }
    if (!load.valuesWarning.isEmpty())
        warnings << load.valuesWarning;
    QString problem;
    const auto x = coordinate(ini, section, QStringLiteral("X"), problem);
    const auto y = coordinate(ini, section, QStringLiteral("Y"), problem);
    if (!x || !y) {
        warnings << sectionNotReadMessage(fileName, section, problem);
        return std::nullopt;
    }
    tree.position = PointF{*x, *y};
    const QString category = ini.value(section, QStringLiteral("Category")).value_or(QString()).trimmed();
    for (const auto& [value, text] : categoryNames)
        if (category.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            tree.category = value;
    tree.lifeStage = ini.value(section, QStringLiteral("LifeStage")).value_or(QString());
    tree.condition = ini.value(section, QStringLiteral("Condition")).value_or(QString());
    const auto retained = parseFileInteger(ini.value(section, QStringLiteral("Retained")).value_or(QStringLiteral("1")));
    tree.retained = retained.value_or(1) != 0;
    // A site tree's zone is always its rule's, trimmed by the site's
    // barriers when the losses are computed; a drawing's own trims and
    // damage areas have no place in a site.
    tree.data.rootCut = false;
    tree.data.rootBarriers.clear();
    tree.data.areaShortfall = 0.0;
    tree.data.damageAreas.clear();
    tree.data.damageBoxes.clear();
    tree.data.damageKinds.clear();
    tree.data.activeDamage = -1;
    return tree;
}

std::optional<SiteWorks> readWorks(const IniFile& ini, const QString& section, const QString& fileName,
                                   QStringList& warnings)
{
    SiteWorks works;
    works.section = ini.sectionHeader(section).mid(1).chopped(1);
    works.name = ini.value(section, QStringLiteral("Name")).value_or(QString());
    const QString kindText = ini.value(section, QStringLiteral("Kind")).value_or(QString());
    const auto kind = worksKindOfText(kindText);
    if (!kind) {
        warnings << sectionNotReadMessage(
            fileName, section,
            lngFormat("MSG_SITE_BAD_KIND", {kindText}));
        return std::nullopt;
    }
    works.kind = *kind;
    const QString formText = ini.value(section, QStringLiteral("Form")).value_or(QString());
    works.form = isAreaWorks(works.kind) ? WorksForm::Polygon : WorksForm::Line;
    for (const auto& [value, text] : formNames)
        if (formText.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            works.form = value;
    if (!isAreaWorks(works.kind))
        works.form = WorksForm::Line;
    else if (works.form == WorksForm::Line)
        works.form = WorksForm::Polygon;

    QString problem;
    if (works.form == WorksForm::Strip) {
        const auto text = ini.value(section, QStringLiteral("Width"));
        const FileFloat width = classifyFileFloat(text.value_or(QString()));
        if (width.kind == FileFloat::Kind::Finite && width.value > 0.0 && width.value <= DrawingLimits::maxLength)
            works.width = width.value;
        else
            problem = lngFormat("MSG_SITE_BAD_VALUE",
                                {QStringLiteral("Width"),
                                 text ? *text : lngFormat("MSG_FILE_VALUE_MISSING"),
                                 QStringLiteral("> 0 \u2026 %1").arg(DrawingLimits::maxLength, 0, 'f', 0)});
    }
    works.keepArea = parseFileInteger(ini.value(section, QStringLiteral("KeepArea")).value_or(QStringLiteral("0")))
                         .value_or(0)
                     != 0;
    const qsizetype count =
        std::clamp<qsizetype>(parseFileInteger(ini.value(section, QStringLiteral("PointCount")).value_or(QString()))
                                  .value_or(0),
                              0, ini.sectionLineCount(section));
    for (qsizetype i = 0; i < count && problem.isEmpty(); ++i) {
        const auto x = coordinate(ini, section, QStringLiteral("X%1").arg(i), problem);
        const auto y = coordinate(ini, section, QStringLiteral("Y%1").arg(i), problem);
        if (x && y)
            works.points.push_back(PointF{*x, *y});
    }
    const std::size_t needed = works.form == WorksForm::Polygon ? 3 : 2;
    if (problem.isEmpty() && works.points.size() < needed)
        problem = lngFormat("MSG_SITE_TOO_FEW_POINTS",
                            {QString::number(works.points.size()), QString::number(needed)});
    if (!problem.isEmpty()) {
        warnings << sectionNotReadMessage(fileName, section, problem);
        return std::nullopt;
    }
    if (works.form == WorksForm::Polygon && polygonCrossesItself(works.points)) {
        works.selfCrossing = true;
        warnings << lngFormat("MSG_SITE_WORKS_CROSS_ITSELF",
                              {sectionLabel(fileName, section)});
    }
    return works;
}

}  // namespace

QString worksKindText(WorksKind kind)
{
    for (const KindName& k : kindNames)
        if (k.kind == kind)
            return QLatin1String(k.text);
    return {};
}

std::optional<WorksKind> worksKindOfText(const QString& text)
{
    for (const KindName& k : kindNames)
        if (text.trimmed().compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

SiteLoadResult loadSite(const QString& fileName, Site& site)
{
    SiteLoadResult result;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.error = fileNotReadableMessage(fileName);
        return result;
    }
    const QByteArray bytes = file.read(maxSiteFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = fileNotReadableMessage(fileName);
        return result;
    }
    if (bytes.size() > maxSiteFileSize) {
        result.error = lngFormat("MSG_SITE_NOT_A_SITE",
                                 {QDir::toNativeSeparators(fileName)});
        return result;
    }
    return loadSiteFromBytes(bytes, fileName, site);
}

SiteLoadResult loadSiteFromBytes(const QByteArray& bytes, const QString& fileName, Site& site)
{
    SiteLoadResult result;
    const IniFile ini = readIni(bytes);
    if (!ini.hasSection(siteSection) || bytes.size() > maxSiteFileSize) {
        result.error = lngFormat("MSG_SITE_NOT_A_SITE",
                                 {QDir::toNativeSeparators(fileName)});
        return result;
    }
    Site s;
    s.fileContent = bytes;
    auto text = [&](const char* key) { return ini.value(siteSection, QString::fromLatin1(key)).value_or(QString()); };
    s.title.name = text("Name");
    s.title.client = text("Client");
    s.title.location = text("Location");
    s.title.date = text("Date");
    s.title.reference = text("Reference");

    // The origin and the plan with the drawing file's own keys and checks:
    // [Site] and [Underlay] read as a drawing's.
    if (ini.value(siteSection, QStringLiteral("EPSG")) || ini.value(siteSection, QStringLiteral("Easting"))
        || ini.value(siteSection, QStringLiteral("Northing")) || ini.hasSection(underlaySection)) {
        QStringList siteLines;
        for (const char* key : {"Easting", "Northing", "EPSG"})
            if (const auto v = ini.value(siteSection, QString::fromLatin1(key)))
                siteLines << QStringLiteral("%1=%2").arg(QLatin1String(key), *v);
        QByteArray frame = sectionAsFile(drawingTreeSection, {});
        if (!siteLines.isEmpty())
            frame += sectionAsFile(siteSection, siteLines).mid(utf8Bom.size());
        if (ini.hasSection(underlaySection))
            frame += sectionAsFile(underlaySection, ini.sectionLines(underlaySection)).mid(utf8Bom.size());
        TreeDrawing d;
        const LoadResult load = loadDrawingFromBytes(frame, fileName, d);
        if (!load.ok) {
            result.warnings << sectionNotReadMessage(fileName, siteSection, load.error);
            s.originNotRead = !siteLines.isEmpty();
            s.planNotRead = ini.hasSection(underlaySection);
        } else {
            s.origin = d.site;
            s.originNotRead = !siteLines.isEmpty() && !d.site;
            s.underlay = d.underlay;
            if (!load.valuesWarning.isEmpty())
                result.warnings << load.valuesWarning;
        }
    }

    QHash<QString, QStringList> sectionsOfNumber;
    QStringList numberOrder;
    const QStringList names = ini.sectionNames();
    for (const QString& name : names) {
        if (isTreeSection(name)) {
            if (auto tree = readTree(ini, name, fileName, result.warnings)) {
                const QString number = tree->data.number.trimmed();
                if (!number.isEmpty()) {
                    if (!sectionsOfNumber.contains(number))
                        numberOrder << number;
                    sectionsOfNumber[number] << QStringLiteral("[%1]").arg(tree->section);
                }
                s.trees.push_back(std::move(*tree));
            }
        } else if (isWorksSection(name)) {
            if (auto works = readWorks(ini, name, fileName, result.warnings))
                s.works.push_back(std::move(*works));
        }
    }
    for (const QString& number : numberOrder) {
        const QStringList& sections = sectionsOfNumber[number];
        if (sections.size() > 1)
            result.warnings << lngFormat("MSG_SITE_DUPLICATE_NUMBER",
                                         {QDir::toNativeSeparators(fileName), number, sections.join(QStringLiteral(", "))});
    }
    site = std::move(s);
    result.ok = true;
    return result;
}

QByteArray siteFileBytes(const Site& site, const QString& folder)
{
    IniFile ini = readIni(site.fileContent);
    auto put = [&](const char* key, const QString& value) { ini.setValue(siteSection, QString::fromLatin1(key), value); };
    put("Name", site.title.name);
    put("Client", site.title.client);
    put("Location", site.title.location);
    put("Date", site.title.date);
    put("Reference", site.title.reference);
    if (site.origin) {
        put("EPSG", QString::number(site.origin->epsg));
        put("Easting", formatFileFloat(site.origin->easting));
        put("Northing", formatFileFloat(site.origin->northing));
    } else if (!site.originNotRead) {
        ini.removeKeys(siteSection, [](QStringView key) {
            return key.compare(u"EPSG", Qt::CaseInsensitive) == 0 || key.compare(u"Easting", Qt::CaseInsensitive) == 0
                   || key.compare(u"Northing", Qt::CaseInsensitive) == 0;
        });
    }

    // The plan with the drawing file's writer: [Underlay] of a drawing.
    if (!(site.planNotRead && !site.underlay.present())) {
        TreeDrawing d;
        d.underlay = site.underlay;
        QByteArray old = sectionAsFile(drawingTreeSection, {});
        if (ini.hasSection(underlaySection))
            old += sectionAsFile(underlaySection, ini.sectionLines(underlaySection)).mid(utf8Bom.size());
        const IniFile written = readIni(drawingFileBytes(old, d, folder));
        if (written.hasSection(underlaySection))
            ini.setSectionLines(underlaySection, written.sectionLines(underlaySection));
        else
            ini.removeSection(underlaySection);
    }

    // Sections of trees and works the site no longer has leave the file;
    // those that could not be read stay. A tree's section keeps its name.
    const IniFile old = readIni(site.fileContent);
    QStringList kept;
    for (const SiteTree& t : site.trees)
        kept << t.section.toLower();
    for (const SiteWorks& w : site.works)
        kept << w.section.toLower();
    {
        QStringList ignored;
        for (const QString& name : old.sectionNames()) {
            if (kept.contains(name.toLower()))
                continue;
            // Removed: a section read as a tree or works, that is one the
            // site had and has no more.
            if ((isTreeSection(name) && readTree(old, name, {}, ignored))
                || (isWorksSection(name) && readWorks(old, name, {}, ignored)))
                ini.removeSection(name);
        }
    }

    auto freeSection = [&](const QString& stem) {
        for (int n = 1;; ++n) {
            const QString name = QStringLiteral("%1%2").arg(stem).arg(n);
            if (!ini.hasSection(name) && !kept.contains(name.toLower())) {
                kept << name.toLower();
                return name;
            }
        }
    };

    for (const SiteTree& t : site.trees) {
        const QString section = t.section.isEmpty() ? freeSection(QStringLiteral("Tree")) : t.section;
        // The drawing's [Tree] keys by the drawing's writer, on the
        // section as it stands, so that its other keys stay.
        TreeDrawing d = t.data;
        d.site.reset();
        d.underlay = {};
        const QByteArray existing = sectionAsFile(drawingTreeSection, ini.sectionLines(section));
        IniFile tree = readIni(drawingFileBytes(existing, d));
        tree.setValue(drawingTreeSection, QStringLiteral("X"), formatFileFloat(t.position.x));
        tree.setValue(drawingTreeSection, QStringLiteral("Y"), formatFileFloat(t.position.y));
        for (const auto& [value, text] : categoryNames)
            if (value == t.category)
                tree.setValue(drawingTreeSection, QStringLiteral("Category"), QLatin1String(text));
        tree.setValue(drawingTreeSection, QStringLiteral("LifeStage"), t.lifeStage);
        tree.setValue(drawingTreeSection, QStringLiteral("Condition"), t.condition);
        tree.setValue(drawingTreeSection, QStringLiteral("Retained"), t.retained ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setSectionLines(section, tree.sectionLines(drawingTreeSection), QStringLiteral("[%1]").arg(section));
    }

    for (const SiteWorks& w : site.works) {
        const QString section = w.section.isEmpty() ? freeSection(QStringLiteral("Works")) : w.section;
        auto set = [&](const QString& key, const QString& value) { ini.setValue(section, key, value); };
        set(QStringLiteral("Name"), w.name);
        set(QStringLiteral("Kind"), worksKindText(w.kind));
        for (const auto& [value, text] : formNames)
            if (value == w.form)
                set(QStringLiteral("Form"), QLatin1String(text));
        if (w.form == WorksForm::Strip || ini.value(section, QStringLiteral("Width")))
            set(QStringLiteral("Width"), formatFileFloat(w.width));
        if (w.kind == WorksKind::Barrier || ini.value(section, QStringLiteral("KeepArea")))
            set(QStringLiteral("KeepArea"), w.keepArea ? QStringLiteral("1") : QStringLiteral("0"));
        set(QStringLiteral("PointCount"), QString::number(w.points.size()));
        for (std::size_t i = 0; i < w.points.size(); ++i) {
            set(QStringLiteral("X%1").arg(i), formatFileFloat(w.points[i].x));
            set(QStringLiteral("Y%1").arg(i), formatFileFloat(w.points[i].y));
        }
        // Points beyond the count (an earlier, longer outline's) leave.
        const std::size_t count = w.points.size();
        ini.removeKeys(section, [count](QStringView key) {
            if (key.size() < 2 || (key[0] != u'X' && key[0] != u'Y' && key[0] != u'x' && key[0] != u'y'))
                return false;
            bool number = false;
            const auto i = key.mid(1).toULongLong(&number);
            return number && i >= count;
        });
    }
    return ini.toBytes();
}

void nameNewSections(Site& site)
{
    const IniFile ini = readIni(site.fileContent);
    QStringList taken;
    for (const QString& name : ini.sectionNames())
        taken << name.toLower();
    for (const SiteTree& t : site.trees)
        taken << t.section.toLower();
    for (const SiteWorks& w : site.works)
        taken << w.section.toLower();
    auto next = [&](const QString& stem) {
        for (int n = 1;; ++n) {
            const QString name = QStringLiteral("%1%2").arg(stem).arg(n);
            if (!taken.contains(name.toLower())) {
                taken << name.toLower();
                return name;
            }
        }
    };
    for (SiteTree& t : site.trees)
        if (t.section.isEmpty())
            t.section = next(QStringLiteral("Tree"));
    for (SiteWorks& w : site.works)
        if (w.section.isEmpty())
            w.section = next(QStringLiteral("Works"));
}

bool saveSite(const QString& fileName, Site& site, QString& error)
{
    nameNewSections(site);
    const QByteArray bytes = siteFileBytes(site, QFileInfo(fileName).absolutePath());
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush() || !out.commit()) {
        error = fileNotWritableMessage(fileName);
        return false;
    }
    site.fileContent = bytes;
    return true;
}

#include "DrawingFile.h"

#include "FloatText.h"
#include "IniFile.h"

#include "geometry/DamageList.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Larger files are refused before they are read. A drawing of this size would
// hold some 80,000 points, far beyond anything drawn by hand, and the memory
// the file takes once read stays a small multiple of it.
constexpr qint64 MaxDrawingFileSize = 4 * 1024 * 1024;

const QString TreeSection = QStringLiteral("Tree");
const QString RootSection = QStringLiteral("Root");

QString AreaSection(qsizetype j)
{
    return QStringLiteral("Area") + QString::number(j);
}

// Number of sections named Area<j> (any j, duplicates counted): the most
// damage areas the file can describe.
qsizetype AreaSectionCount(const TIniFile& ini)
{
    static const QRegularExpression areaName(QStringLiteral("^area[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    const QStringList names = ini.SectionNames();
    return std::count_if(names.cbegin(), names.cend(), [](const QString& name) { return areaName.match(name).hasMatch(); });
}

QString XKey(qsizetype i)
{
    return QStringLiteral("X") + QString::number(i);
}

QString YKey(qsizetype i)
{
    return QStringLiteral("Y") + QString::number(i);
}

// Defaults of the [Tree] keys when they are missing or do not parse.
namespace FileDefaults {
constexpr double Radius = 10.0;
constexpr double RootOffset = 1.0;
constexpr int InitialPoints = 36;
constexpr double PixelSize = 1.0;
constexpr double Margin = 1.0;
constexpr double RadiusTrunk = 0.5;
constexpr double TrunkPerimeter = 0.0;
constexpr bool AutoFit = true;
constexpr int NorthArrow = 0;
constexpr bool ShowNorthArrow = true;
constexpr bool RootCut = true;
} // namespace FileDefaults

// The outlines are sampled with one point every 360 / InitialPoints degrees;
// fewer than 4 points make no outline and more than 360 are never entered.
constexpr int MinInitialPoints = 4;
constexpr int MaxInitialPoints = 360;

// Typed reads of one INI file; missing or unparsable values give the default.
class TReader {
public:
    explicit TReader(const TIniFile& ini) : m_ini(ini) {}

    double Float(const QString& section, const QString& key, double fallback) const
    {
        const auto text = m_ini.Value(section, key);
        const auto value = text ? ParseFileFloat(*text) : std::nullopt;
        return value.value_or(fallback);
    }

    int Integer(const QString& section, const QString& key, int fallback) const
    {
        const auto text = m_ini.Value(section, key);
        const auto value = text ? ParseFileInteger(*text) : std::nullopt;
        return value.value_or(fallback);
    }

    bool Boolean(const QString& section, const QString& key, bool fallback) const
    {
        const auto text = m_ini.Value(section, key);
        const auto value = text ? ParseFileInteger(*text) : std::nullopt;
        return value ? *value != 0 : fallback;
    }

    QString Text(const QString& section, const QString& key) const
    {
        return m_ini.Value(section, key).value_or(QString());
    }

    // A count of items stored in the lines of a section: never negative and
    // never more than the lines available to hold the items.
    qsizetype Count(const QString& section, const QString& key, qsizetype lines) const
    {
        const qsizetype count = Integer(section, key, 0);
        return std::clamp<qsizetype>(count, 0, lines);
    }

    // Points 0 .. count-1 from the keys X<i> and Y<i> of section; a missing
    // coordinate is 0.
    TPointDoubleArray Points(const QString& section, qsizetype count) const
    {
        TPointDoubleArray points(static_cast<std::size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            points[static_cast<std::size_t>(i)] = TPointDouble{Float(section, XKey(i), 0.0), Float(section, YKey(i), 0.0)};
        return points;
    }

private:
    const TIniFile& m_ini;
};

double PositiveOr(double value, double fallback)
{
    return std::isfinite(value) && value > 0.0 ? value : fallback;
}

void ReadTree(const TReader& in, TTreeDrawing& d)
{
    const QString& s = TreeSection;
    d.RadiusX1 = in.Float(s, QStringLiteral("RadiusX1"), FileDefaults::Radius);
    d.RadiusY1 = in.Float(s, QStringLiteral("RadiusY1"), FileDefaults::Radius);
    d.RadiusX2 = in.Float(s, QStringLiteral("RadiusX2"), FileDefaults::Radius);
    d.RadiusY2 = in.Float(s, QStringLiteral("RadiusY2"), FileDefaults::Radius);
    d.RootOffset = in.Float(s, QStringLiteral("RootOffset"), FileDefaults::RootOffset);
    d.InitialPoints = std::clamp(in.Integer(s, QStringLiteral("InitialPoints"), FileDefaults::InitialPoints),
                                 MinInitialPoints, MaxInitialPoints);
    d.PixelSize = PositiveOr(in.Float(s, QStringLiteral("PixelSize"), FileDefaults::PixelSize), FileDefaults::PixelSize);
    d.Margin = PositiveOr(in.Float(s, QStringLiteral("Margin"), FileDefaults::Margin), FileDefaults::Margin);
    d.RadiusTrunk = in.Float(s, QStringLiteral("RadiusTrunk"), FileDefaults::RadiusTrunk);
    d.TrunkPerimeter = in.Float(s, QStringLiteral("TrunkPerimeter"), FileDefaults::TrunkPerimeter);
    d.AutoFit = in.Boolean(s, QStringLiteral("AutoFit"), FileDefaults::AutoFit);
    d.NorthArrow = in.Integer(s, QStringLiteral("NorthArrow"), FileDefaults::NorthArrow);
    d.ShowNorthArrow = in.Boolean(s, QStringLiteral("ShowNorthArrow"), FileDefaults::ShowNorthArrow);
    d.RootCut = in.Boolean(s, QStringLiteral("RootCut"), FileDefaults::RootCut);
    d.Customer = in.Text(s, QStringLiteral("Customer"));
    d.Customer2 = in.Text(s, QStringLiteral("Customer2"));
    d.Location = in.Text(s, QStringLiteral("Location"));
    d.Location2 = in.Text(s, QStringLiteral("Location2"));
    d.NameLat = in.Text(s, QStringLiteral("NameLat"));
    d.NameLocal = in.Text(s, QStringLiteral("NameLocal"));
    d.Number = in.Text(s, QStringLiteral("Number"));
    // Line breaks are stored as "<BR>" in exactly that case.
    d.Comment = in.Text(s, QStringLiteral("Comment")).replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"));
    d.Height = in.Text(s, QStringLiteral("Height"));
    d.Crown = in.Text(s, QStringLiteral("Crown"));
}

// OriginX/OriginY of the picture at the drawing's current Zoom. A size beyond
// what an int holds (only from absurd values) is taken at the int limit so the
// origin stays defined; such a picture is the caller's to refuse.
void PlaceOrigin(TTreeDrawing& d)
{
    const TPictureSize size = PictureSize(d);
    auto side = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT_MAX)); };
    SetOrigin(d, side(size.Width), side(size.Height));
}

// Every CR LF of the comment, and any lone CR or LF, becomes "<BR>": a value
// must stay on its line.
QString CommentForFile(const QString& comment)
{
    QString text = comment;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    text.replace(u'\r', QStringLiteral("<BR>"));
    text.replace(u'\n', QStringLiteral("<BR>"));
    return text;
}

void WritePoints(TIniFile& ini, const QString& section, const TPointDoubleArray& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto k = static_cast<qsizetype>(i);
        ini.SetValue(section, XKey(k), FormatFileFloat(points[i].X));
        ini.SetValue(section, YKey(k), FormatFileFloat(points[i].Y));
    }
}

QString CannotWrite(const QString& fileName)
{
    return QStringLiteral("In %1 kann nicht geschrieben werden").arg(fileName);
}

TLoadResult LoadFailed(TLoadFailure failure, const QString& fileName)
{
    TLoadResult result;
    result.Failure = failure;
    result.Error = failure == TLoadFailure::Unreadable ? QStringLiteral("%1 kann nicht gelesen werden").arg(fileName)
                                                       : QStringLiteral("%1 ist keine Quercula-Zeichnung").arg(fileName);
    return result;
}

} // namespace

TLoadResult LoadDrawing(const QString& fileName, TTreeDrawing& drawing, const TTraceSink& trace)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return LoadFailed(TLoadFailure::Unreadable, fileName);
    if (file.size() > MaxDrawingFileSize)
        return LoadFailed(TLoadFailure::NotADrawing, fileName);
    const QByteArray bytes = file.read(MaxDrawingFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return LoadFailed(TLoadFailure::Unreadable, fileName);
    if (bytes.size() > MaxDrawingFileSize)
        return LoadFailed(TLoadFailure::NotADrawing, fileName);
    file.close();

    const TIniFile ini = TIniFile::FromBytes(bytes);
    if (!ini.HasSection(TreeSection))
        return LoadFailed(TLoadFailure::NotADrawing, fileName);
    const TReader in(ini);

    // Work on a copy so that the caller's drawing changes only on success;
    // the copy keeps the caller's Zoom for the rebuild.
    TTreeDrawing d = drawing;
    ReadTree(in, d);

    // Rebuild as the main window does for a new drawing: outlines from the
    // tree data, damage list emptied.
    PlaceOrigin(d);
    BuildTreeOutlines(d);

    if (d.RootCut) {
        const qsizetype rootCount = in.Count(TreeSection, QStringLiteral("RootCount"), ini.SectionLineCount(RootSection));
        if (rootCount > 0)
            d.RootPolygon = in.Points(RootSection, rootCount);
    }

    const qsizetype damageCount = in.Count(TreeSection, QStringLiteral("DamageCount"), AreaSectionCount(ini));
    d.DamageAreas.assign(static_cast<std::size_t>(damageCount), {});
    for (qsizetype j = 0; j < damageCount; ++j) {
        const QString section = AreaSection(j);
        const qsizetype pointCount = in.Count(section, QStringLiteral("PointCount"), ini.SectionLineCount(section));
        d.DamageAreas[static_cast<std::size_t>(j)] = in.Points(section, pointCount);
    }
    d.DamagePixels.assign(d.DamageAreas.size(), {});
    d.ActiveDamage = static_cast<int>(damageCount) - 1;
    if (damageCount > 0)
        CheckDamageContainment(d, trace);

    // Fit view. The pixel copies are computed once, at the final zoom and
    // origin; those at the earlier zoom would be overwritten unseen.
    d.Zoom = 1.0;
    PlaceOrigin(d);
    UpdatePixelCopies(d);

    drawing = std::move(d);
    TLoadResult result;
    result.Ok = true;
    result.RootToolEnabled = drawing.ActiveDamage == -1;
    return result;
}

bool SaveDrawing(const QString& fileName, const TTreeDrawing& drawing, QString* error)
{
    auto fail = [&]() {
        if (error)
            *error = CannotWrite(fileName);
        return false;
    };

    // The existing file is updated, so its content is needed first; a file
    // that exists but cannot be read cannot be updated either.
    TIniFile ini;
    QFile existing(fileName);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return fail();
        const QByteArray bytes = existing.readAll();
        if (existing.error() != QFileDevice::NoError)
            return fail();
        ini = TIniFile::FromBytes(bytes);
    }

    const TTreeDrawing& d = drawing;
    const QString& s = TreeSection;
    auto writeFloat = [&](const QString& key, double v) { ini.SetValue(s, key, FormatFileFloat(v)); };
    auto writeInteger = [&](const QString& key, qsizetype v) { ini.SetValue(s, key, QString::number(v)); };
    auto writeBoolean = [&](const QString& key, bool v) { ini.SetValue(s, key, v ? QStringLiteral("1") : QStringLiteral("0")); };
    auto writeText = [&](const QString& key, const QString& v) { ini.SetValue(s, key, v); };

    writeFloat(QStringLiteral("RadiusX1"), d.RadiusX1);
    writeFloat(QStringLiteral("RadiusY1"), d.RadiusY1);
    writeFloat(QStringLiteral("RadiusX2"), d.RadiusX2);
    writeFloat(QStringLiteral("RadiusY2"), d.RadiusY2);
    writeFloat(QStringLiteral("RootOffset"), d.RootOffset);
    writeInteger(QStringLiteral("InitialPoints"), d.InitialPoints);
    writeFloat(QStringLiteral("PixelSize"), d.PixelSize);
    writeFloat(QStringLiteral("Margin"), d.Margin);
    writeFloat(QStringLiteral("RadiusTrunk"), d.RadiusTrunk);
    writeFloat(QStringLiteral("TrunkPerimeter"), d.TrunkPerimeter);
    writeBoolean(QStringLiteral("AutoFit"), d.AutoFit);
    writeInteger(QStringLiteral("NorthArrow"), d.NorthArrow);
    writeBoolean(QStringLiteral("ShowNorthArrow"), d.ShowNorthArrow);
    writeBoolean(QStringLiteral("RootCut"), d.RootCut);
    writeText(QStringLiteral("Customer"), d.Customer);
    writeText(QStringLiteral("Customer2"), d.Customer2);
    writeText(QStringLiteral("Location"), d.Location);
    writeText(QStringLiteral("Location2"), d.Location2);
    writeText(QStringLiteral("NameLat"), d.NameLat);
    writeText(QStringLiteral("NameLocal"), d.NameLocal);
    writeText(QStringLiteral("Number"), d.Number);
    writeText(QStringLiteral("Comment"), CommentForFile(d.Comment));
    writeText(QStringLiteral("Height"), d.Height);
    writeText(QStringLiteral("Crown"), d.Crown);

    if (d.RootCut) {
        writeInteger(QStringLiteral("RootCount"), static_cast<qsizetype>(d.RootPolygon.size()));
        WritePoints(ini, RootSection, d.RootPolygon);
    }

    writeInteger(QStringLiteral("DamageCount"), static_cast<qsizetype>(d.DamageAreas.size()));
    for (std::size_t j = 0; j < d.DamageAreas.size(); ++j) {
        const QString section = AreaSection(static_cast<qsizetype>(j));
        ini.SetValue(section, QStringLiteral("PointCount"), QString::number(d.DamageAreas[j].size()));
        WritePoints(ini, section, d.DamageAreas[j]);
    }

    // All or nothing: the new content goes to a temporary file beside the
    // old one, which replaces it only once everything is written.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return fail();
    const QByteArray bytes = ini.ToBytes();
    // QSaveFile buffers, and commit() ignores a failing final flush (a full
    // disk): it would put a cut file in place of the old one. So flush and
    // check first; without commit() the temporary file is dropped.
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError)
        return fail();
    if (!out.commit())
        return fail();
    return true;
}

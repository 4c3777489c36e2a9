#include "HtmlReport.h"

#include "ZoneReport.h"

#include "geometry/BarrierEnlargement.h"
#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/WriteTarget.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace {

qsizetype fileNameStart(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

// How a path separates its folders: "/" only (a name may hold "\"), or
// "\" and "/" alike (Windows).
enum class UrlPathKind { Slashed, Backslashed };

// Control characters: C0, DEL and C1.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The path as the part of a file URL after "file://" or "file:///". Only
// what would change the URL's meaning is percent-encoded: "%" (would start
// an escape), "#" (a fragment), "?" (a query), control characters (tab,
// line feed and carriage return are dropped by URL parsers, the others by
// the page), a "\" inside a name on a "/" system (read as a separator), and
// blanks at the end (trimmed from an attribute value). Everything else
// stays as it is, so an ordinary path reads the same in the URL.
QString encodeUrlPath(const QString& path, UrlPathKind kind)
{
    qsizetype keptEnd = path.size();
    while (keptEnd > 0 && path.at(keptEnd - 1).unicode() <= 0x20)
        --keptEnd;
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        bool encode = c == u'%' || c == u'#' || c == u'?' || isControl(c) || i >= keptEnd;
        if (c == u'\\') {
            if (kind == UrlPathKind::Backslashed) {
                out += u'/';
                continue;
            }
            encode = true;
        }
        if (encode)
            out += QStringLiteral("%%1").arg(static_cast<unsigned>(c), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QChar(c);
    }
    return out;
}

bool isWindowsPath(const QString& path)
{
    const QChar first = path.isEmpty() ? QChar() : path.at(0).toUpper();
    const bool driveLetter = path.size() >= 2 && first >= u'A' && first <= u'Z' && path.at(1) == u':';
    return driveLetter || path.contains(u'\\');
}

// Leading and trailing blanks and control characters (what a cell and the
// remarks test ignore).
bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

QString trimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString cell(const QString& drawingText)
{
    return cellText(htmlEscape(drawingText));
}

// The image's width attribute, with its leading blank: the drawing takes a
// share of the page width that follows its aspect ratio, up to the full width.
QString imageWidthAttribute(int width, int height)
{
    QString percent = QStringLiteral("100");
    if (width > 0 && height > 0) {
        const double ratio = static_cast<double>(width) / static_cast<double>(height);
        if (ratio < 1.68)
            percent = formatNoDecimals(ratio * 59.0);
    }
    return QStringLiteral(" width=\"") + percent + QStringLiteral("%\"");
}

// The row of the four radius columns; columns that repeat a neighbour are
// blank.
QString radiusRow(const QString& caption, const std::array<double, 4>& values, const std::array<bool, 4>& shown)
{
    const QString w = QStringLiteral("</TD><TD WIDTH=\"20%\">");
    auto value = [&](std::size_t c) {
        return shown[c] ? formatOneDecimal(values[c]) + QStringLiteral(" m") : QStringLiteral("&nbsp;");
    };
    return QStringLiteral("<TD WIDTH=\"20%\">") + caption + w + formatOneDecimal(values[0])
        + QStringLiteral(" m</TD><TD WIDTH=\"20%\">") + value(1) + w + value(2) + w + value(3)
        + QStringLiteral("</TD>");
}

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// undefined stand for the C1 control of the same number, as Windows maps them.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

ReportPaths reportPathsFor(const QString& drawingFileName)
{
    const qsizetype nameStart = fileNameStart(drawingFileName);
    const qsizetype dot = drawingFileName.lastIndexOf(u'.');
    const QString base = dot >= nameStart ? drawingFileName.left(dot) : drawingFileName;
    return {base + QStringLiteral(".bmp"), base + QStringLiteral(".html")};
}

ReportPaths separateReportPathsFor(const QString& drawingFileName)
{
    const ReportPaths usual = reportPathsFor(drawingFileName);
    const QString base = usual.html.chopped(5);   // without ".html"
    return {base + QStringLiteral(".report.bmp"), base + QStringLiteral(".report.html")};
}

QString fileUrl(const QString& path)
{
    if (path.startsWith(u'/'))
        return QStringLiteral("file://") + encodeUrlPath(path, UrlPathKind::Slashed);
    if (isWindowsPath(path))
        return QStringLiteral("file:///") + encodeUrlPath(path, UrlPathKind::Backslashed);
    if (path.isEmpty())
        return QStringLiteral("file://");
    // A relative path is taken from the current folder.
    return fileUrl(QFileInfo(path).absoluteFilePath());
}

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\t':
        case u'\n':
        case u'\r': out += c; break;
        default:
            if (!isControl(c.unicode()))
                out += c;
        }
    }
    return out;
}

QString cellText(const QString& text)
{
    const QString trimmed = trimBlanksAndControls(text);
    return trimmed.isEmpty() ? QStringLiteral("&nbsp;") : trimmed;
}

QStringList buildReportLines(const ReportInput& input)
{
    const TreeDrawing& d = *input.drawing;
    const ReportFigures& f = input.figures;
    auto lng = [](const char* key) { return getLngText(QString::fromLatin1(key)); };

    QStringList lines;

    // Head.
    lines << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">")
          << QStringLiteral("<HTML>")
          << QStringLiteral("<HEAD>")
          << QStringLiteral("<TITLE>Tannwell Quercula - ")
                 + htmlEscape(input.paths.html.mid(fileNameStart(input.paths.html))) + QStringLiteral("</TITLE>")
          << QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">")
          << QStringLiteral("<META name=\"organization\" content=\"Tannwell UG\">")
          << QStringLiteral("<META name=\"publisher\" content=\"Tannwell UG\">")
          << QString()
          << QStringLiteral("<STYLE type=\"text/css\">")
          << QStringLiteral("@page {")
          << QStringLiteral("  size:21.0cm 29.7cm; margin:1cm 1cm 1cm 1cm;")
          << QStringLiteral("}")
          << QStringLiteral("body {font-family:Verdana; font-size: 9pt;}")
          << QStringLiteral("table{border: 0px solid black;border-collapse:collapse; margin-top: -1px;}")
          << QStringLiteral("td{border: 1px solid black; padding-left: 8px;}")
          << QStringLiteral("small {")
          << QStringLiteral("  font-family:Verdana; font-size: 8pt;")
          << QStringLiteral("}")
          << QStringLiteral("</STYLE>")
          << QStringLiteral("</HEAD>")
          << QStringLiteral("<BODY>")
          << QStringLiteral("<P>");

    // Title.
    lines << QStringLiteral("<TABLE WIDTH=\"100%\" style=\" margin-top: 0px;\">")
          << QStringLiteral("<TR><TD style=\"font-size:14pt\">") + lng("HTML_HEADER")
                 + QStringLiteral("</TD></TR>")
          << QStringLiteral("</TABLE>");

    // The expert's letterhead: four lines as entered, logo on the right.
    lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
          << QStringLiteral("<TR><TD><DIV WIDTH=\"75%\" style=\"float:left\">")
          << htmlEscape(input.line1) + QStringLiteral("<BR>") + htmlEscape(input.line2) + QStringLiteral("<BR>")
                 + htmlEscape(input.line3) + QStringLiteral("<BR>") + htmlEscape(input.line4)
                 + QStringLiteral("</DIV><DIV WIDTH=\"25%\" style=\"float:right\">");
    if (!input.logo.isEmpty() && QFileInfo(input.logo).isFile())
        lines << QStringLiteral("<IMG SRC=\"") + htmlEscape(fileUrl(input.logo)) + QStringLiteral("\"  height=\"60px\">");
    else
        lines << QStringLiteral("&nbsp;");
    lines << QStringLiteral("</DIV></TD></TR>")
          << QStringLiteral("</TABLE>");

    // Client and location.
    lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
          << QStringLiteral("<TR>")
          << QStringLiteral("<TD bgcolor=\"#DFDFDF\" style=\"font-size:11pt\"><B>")
                 + lng("HTML_CUSTOMER") + QStringLiteral("</B></TD>")
          << QStringLiteral("<TD bgcolor=\"#DFDFDF\" style=\"font-size:11pt\"><B>")
                 + lng("HTML_LOCATION") + QStringLiteral("</B></TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << QStringLiteral("<TD style=\"border-bottom-width:0px;\">") + cell(d.customer)
                 + QStringLiteral("</TD><TD style=\"border-bottom-width:0px;\">") + cell(d.location)
                 + QStringLiteral("</TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << QStringLiteral("<TD style=\"border-top-width:0px;\">") + cell(d.customer2)
                 + QStringLiteral("</TD><TD  style=\"border-top-width:0px;\">") + cell(d.location2)
                 + QStringLiteral("</TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("</TABLE>");

    // Tree data.
    const QString a = QStringLiteral("<TR><TD style=\"border-right:0px; border-top:0px; border-bottom:0px;\">");
    const QString b = QStringLiteral("</TD><TD style=\"border:0px;\">");
    const QString b2 = QStringLiteral("</TD><TD  style=\"border:0px;\">");
    const QString l = QStringLiteral("</TD><TD style=\"border-left:0px; border-top:0px; border-bottom:0px;\">");
    const QString l2 = QStringLiteral("</TD><TD  style=\"border-left:0px; border-top:0px; border-bottom:0px;\">");
    lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
          << QStringLiteral("<TR><TD COLSPAN=\"4\"  bgcolor=\"#DFDFDF\"  style=\"font-size:11pt\"><B>")
                 + lng("HTML_TREEDATA") + QStringLiteral("</B></TD><TR>")
          << a + lng("HTML_TREETYPE_BOT") + b2 + cell(d.nameLat) + b2
                 + lng("HTML_TREE_NUMBER") + l2 + cell(d.number)
                 + QStringLiteral("</TD></TR>")
          << a + lng("HTML_TREETYPE") + b + cell(d.nameLocal)
                 + QStringLiteral("</TD><TD style=\"border:0px;\">&nbsp;</TD>"
                                  "<TD style=\"border-left:0px; border-top:0px; border-bottom:0px;\">&nbsp;</TD></TR>")
          << a + lng("HTML_TREEHEIGHT") + b + htmlEscape(d.height)
                 + QStringLiteral(" m</TD><TD style=\"border:0px;\">") + lng("HTML_PERIMETER")
                 + l + formatNoDecimals(f.trunkPerimeter) + QStringLiteral(" cm</TD></TR>")
          << a + lng("HTML_CROWNAREA") + b + formatOneDecimal(f.crownArea)
                 + QStringLiteral(" m&sup2;</TD><TD style=\"border:0px;\">")
                 + lng("HTML_CROWNSTART") + l + htmlEscape(d.crown)
                 + QStringLiteral(" m</TD></TR>")
          << QStringLiteral("</TABLE>");

    // Crown and root zone radii.
    const QString w = QStringLiteral("</TD><TD WIDTH=\"20%\">");
    lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
          << QStringLiteral("<TR><TD COLSPAN=\"5\"  bgcolor=\"#DFDFDF\" style=\"font-size:11pt\"><B>")
                 + lng("HTML_ROOT_CAPTION") + QStringLiteral("</B></TD><TR>")
          << QStringLiteral("<TR>")
          << QStringLiteral("<TD WIDTH=\"20%\">") + lng("HTML_CROWN_RADIUS") + w
                 + lng("HTML_RADIUS_X1") + w + lng("HTML_RADIUS_X2")
                 + w + lng("HTML_RADIUS_Y1") + w
                 + lng("HTML_RADIUS_Y2") + QStringLiteral("</TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << radiusRow(lng("HTML_CROWNSIZE"), f.dripLine, f.shown)
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << radiusRow(lng("HTML_ROOT"), f.rootZone, f.shown)
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << QStringLiteral("</TABLE>");

    // Result.
    const QString r = QStringLiteral("<TD WIDTH=\"30%\" style=\"border-right:0px; border-top:0px; border-bottom:0px;\">");
    const QString s = QStringLiteral("</TD><TD WIDTH=\"70%\"  style=\"border-left:0px; border-top:0px; border-bottom:0px;\">");
    lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
          << QStringLiteral("<TR>")
          << QStringLiteral("<TR><TD COLSPAN=\"2\"  bgcolor=\"#DFDFDF\" style=\"font-size:11pt\"><B>")
                 + lng("HTML_RESULT") + QStringLiteral("</B></TD><TR>")
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << r + lng("HTML_ROOTAREA") + s + formatOneDecimal(f.rootArea)
                 + QStringLiteral(" m&sup2;</TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << r + lng("HTML_DAMAGE") + s + formatOneDecimal(f.rootLoss)
                 + QStringLiteral(" m&sup2;</TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("<TR>")
          << r + lng("HTML_PERCENTAGE")
                 + QStringLiteral("</TD><TD WIDTH=\"70%\"  style=\"font-size:125%;border-left:0px; border-top:0px; "
                                  "border-bottom:0px;\"><B>")
                 + formatShare(f.rootLossShare, assessRootZone(d, input.zoneTiers).thresholds)
                 + QStringLiteral(" %</B></TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("</TABLE>");

    // What a trim with the area kept left for the expert to judge: an area
    // the barriers left no room for, a zone reaching far along a gap.
    if (d.rootCut) {
        QStringList notes;
        if (d.areaShortfall > 0.0)
            notes << areaNotKeptMessage() + QLatin1Char(' ') + areaShortfallMessage(d.areaShortfall);
        KeptArea kept;
        kept.reach = zoneReach(d.rootPolygon);
        kept.ruleReach = ruleZoneReach(d);
        if (kept.reachesFar())
            notes << areaReachesFarMessage(kept.reach, kept.ruleReach);
        if (!notes.isEmpty()) {
            lines << QStringLiteral("<TABLE WIDTH=\"100%\">");
            for (const QString& note : notes)
                lines << QStringLiteral("<TR><TD>") + htmlEscape(note) + QStringLiteral("</TD></TR>");
            lines << QStringLiteral("</TABLE>");
        }
    }

    // The zone rule's section, for the standards only.
    lines << zoneReportLines(d, input.zoneTiers);

    // The drawing.
    lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
          << QStringLiteral("<TD>")
          << QStringLiteral("<DIV ALIGN=\"center\">")
          << QStringLiteral("<IMG SRC=\"") + htmlEscape(fileUrl(input.paths.bitmap)) + QStringLiteral("\"")
                 + imageWidthAttribute(input.bitmapWidth, input.bitmapHeight) + QStringLiteral(">")
          << QStringLiteral("</DIV>")
          << QStringLiteral("</TD>")
          << QStringLiteral("</TR>")
          << QStringLiteral("</TABLE>");

    // Remarks, only when there are any.
    if (!trimBlanksAndControls(d.comment).isEmpty()) {
        QString comment = htmlEscape(d.comment);
        comment.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
        lines << QStringLiteral("<TABLE WIDTH=\"100%\">")
              << QStringLiteral("<TR><TD bgcolor=\"#DFDFDF\" style=\"font-size:11pt\"><B>")
                     + lng("HTML_COMMENT") + QStringLiteral("</B></TD></TR>")
              << QStringLiteral("<TR><TD>") + comment + QStringLiteral("</TD></TR>")
              << QStringLiteral("</TABLE>");
    }

    // Footer: the maker's line in small print (the style sheet's "small"). No
    // web address follows it.
    lines << QStringLiteral("<P>")
          << QStringLiteral("<SMALL>")
                 + lng("HTML_COPYRIGHT")
                 + QStringLiteral("</SMALL>")
          << QStringLiteral("<P>")
          << QStringLiteral("</BODY>")
          << QStringLiteral("</HTML>");
    return lines;
}

QByteArray encodeWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        const auto high = std::find(cp1252High.begin(), cp1252High.end(), code);
        if (high != cp1252High.end()) {
            out += static_cast<char>(0x80 + (high - cp1252High.begin()));
            continue;
        }
        // Not in the code page: a numeric character reference keeps the
        // character in the page instead of a question mark.
        out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
    }
    return out;
}

QByteArray reportFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encodeWindows1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool writeReportFile(const QString& fileName, const QStringList& lines, QString* error)
{
    const QByteArray bytes = reportFileBytes(lines);

    if (const QString refusal = writeTargetRefusal(fileName); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }

    // The old report is replaced only once the new one is complete. The
    // buffer is flushed and checked before commit(), which would not notice
    // a failing final flush (a full disk).
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || file.error() != QFileDevice::NoError || !file.commit()) {
        if (error)
            *error = fileNotWritableMessage(fileName, file.errorString());
        return false;
    }
    return true;
}

#include "lng/Messages.h"

#include "lng/DecimalSeparator.h"
#include "lng/Lng.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// A number with the user's decimal separator: fixed with `decimals`
// decimals, or in exponent form with three digits when it is that large.
QString userNumber(double value, int decimals)
{
    QString text = std::fabs(value) < 1e15 ? QString::number(value, 'f', decimals) : QString::number(value, 'g', 3);
    text.replace(QLatin1Char('.'), userDecimalSeparator());
    return text;
}

QString native(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

}  // namespace

QString lngFormat(const char* key, const QStringList& args)
{
    const QString text = getLngText(QString::fromLatin1(key));
    QString out;
    out.reserve(text.size());
    qsizetype next = 0;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QLatin1String("%s")); at >= 0 && next < args.size();
         at = text.indexOf(QLatin1String("%s"), from)) {
        out += QStringView(text).mid(from, at - from);
        out += args.at(next++);
        from = at + 2;
    }
    out += QStringView(text).mid(from);
    return out;
}

QString fileNotReadableMessage(const QString& fileName)
{
    return lngFormat("MSG_FILE_NOT_READABLE", {QDir::toNativeSeparators(fileName)});
}

QString notADrawingMessage(const QString& fileName)
{
    return lngFormat("MSG_FILE_NOT_DRAWING", {QDir::toNativeSeparators(fileName)});
}

QString fileNotWritableMessage(const QString& fileName, const QString& reason)
{
    QString text =
        lngFormat("MSG_FILE_NOT_WRITABLE", {QDir::toNativeSeparators(fileName)});
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString notAPictureMessage(const QString& fileName)
{
    return lngFormat("MSG_FILE_NOT_PICTURE",
                     {QDir::toNativeSeparators(fileName)});
}

QString impossibleValueMessage(const QString& fileName, const QString& key, const QString& text, const QString& allowed)
{
    return lngFormat("MSG_FILE_BAD_VALUE",
                     {QDir::toNativeSeparators(fileName), key, text, allowed});
}

QString tooManyDamageAreasMessage(const QString& fileName, qsizetype count, int limit)
{
    return lngFormat("MSG_FILE_TOO_MANY_AREAS",
                     {QDir::toNativeSeparators(fileName), QString::number(count), QString::number(limit)});
}

QString reportNotFiniteMessage()
{
    return lngFormat("MSG_REPORT_NOT_FINITE");
}

QString areaNotKeptMessage()
{
    return lngFormat("MSG_AREA_NOT_KEPT");
}

QString areaShortfallMessage(double shortfall)
{
    return lngFormat("MSG_AREA_SHORTFALL", {userNumber(shortfall, 1)});
}

QString areaReachesFarMessage(double reach, double ruleReach)
{
    return lngFormat("MSG_AREA_REACHES_FAR",
                     {userNumber(reach, 1), userNumber(ruleReach, 1)});
}

QString settingsNotSavedMessage(const QString& location)
{
    return lngFormat("MSG_SETTINGS_NOT_SAVED",
                     {QDir::toNativeSeparators(location)});
}

QString notARegularFileMessage(const QString& fileName, const QString& what)
{
    return lngFormat("MSG_FILE_NOT_REGULAR",
                     {native(fileName), what});
}

QString oldContentTooLargeMessage(const QString& fileName)
{
    return lngFormat("MSG_SAVE_OLD_TOO_LARGE",
                     {native(fileName)});
}

QString oldContentUnreadableMessage(const QString& fileName)
{
    return lngFormat("MSG_SAVE_OLD_UNREADABLE",
                     {native(fileName)});
}

QString overwriteWithoutMergingQuestion()
{
    return lngFormat("MSG_SAVE_OVERWRITE_ASK");
}

QString reportIsDrawingMessage(const QString& reportFile, const QString& alternativeHtml,
                               const QString& alternativeBitmap)
{
    return lngFormat("MSG_REPORT_IS_DRAWING",
                     {native(reportFile)})
        + QLatin1Char('\n')
        + lngFormat("MSG_REPORT_ALTERNATIVE",
                    {native(alternativeHtml), native(alternativeBitmap)});
}

QString reportAlternativeQuestion()
{
    return lngFormat("MSG_REPORT_ALTERNATIVE_ASK");
}

QString pdfIsDrawingMessage(const QString& pdfFile)
{
    return lngFormat("MSG_PDF_IS_DRAWING",
                     {native(pdfFile)});
}

QString outputIsDrawingMessage(const QString& outputFile)
{
    return lngFormat("MSG_OUTPUT_IS_DRAWING",
                     {native(outputFile)});
}

QString outputOfOtherWriterMessage(const QString& outputFile, const QString& writtenAs)
{
    return lngFormat("MSG_OUTPUT_OF_OTHER_WRITER",
                     {native(outputFile), writtenAs});
}

QString columnarMarginMessage(const QString& fileName, double rootOffset)
{
    return lngFormat("MSG_COLUMNAR_MARGIN",
                     {native(fileName), userNumber(rootOffset, 2), userNumber(rootOffset, 2)});
}

QString damageAreasMessage(const DamageAreaCheck& check, const QString& fileName)
{
    if (check.ok())
        return {};
    constexpr std::size_t shown = 10;
    QStringList lines;
    lines << (fileName.isEmpty()
                  ? lngFormat("MSG_AREAS_IMPOSSIBLE_DRAWING")
                  : lngFormat("MSG_AREAS_IMPOSSIBLE",
                              {native(fileName)}));
    auto number = [](int area) { return QString::number(area + 1); };
    for (std::size_t i = 0; i < check.problems.size() && i < shown; ++i) {
        const DamageAreaProblem& p = check.problems[i];
        switch (p.kind) {
        case DamageAreaProblem::Kind::OutsideRootZone:
            lines << lngFormat("MSG_AREA_OUTSIDE",
                               {number(p.area), userNumber(p.amount, 2)});
            break;
        case DamageAreaProblem::Kind::Overlap:
            lines << lngFormat("MSG_AREAS_OVERLAP",
                               {number(p.area), number(p.otherArea), userNumber(p.amount, 2)});
            break;
        case DamageAreaProblem::Kind::LossAboveRootArea:
            lines << lngFormat("MSG_AREAS_LOSS_ABOVE_ROOT",
                               {userNumber(p.amount, 2), userNumber(p.otherAmount, 2)});
            break;
        case DamageAreaProblem::Kind::NotCheckable:
            lines << lngFormat("MSG_AREAS_NOT_CHECKABLE");
            break;
        }
    }
    const std::size_t others = check.more + (check.problems.size() > shown ? check.problems.size() - shown : 0);
    if (others > 0)
        lines << lngFormat("MSG_AREAS_MORE", {QString::number(others)});
    lines << lngFormat("MSG_AREAS_IMPOSSIBLE_HINT");
    return lines.join(QLatin1Char('\n'));
}

QString unusableValueLine(const QString& key, const QString& text, bool missing, const QString& instead)
{
    // A value may be as long as the file; the line shows its start.
    constexpr qsizetype shown = 40;
    const QString value = missing ? lngFormat("MSG_FILE_VALUE_MISSING")
                          : text.size() > shown ? text.left(shown) + u'\u2026'
                                                : text;
    return lngFormat("MSG_FILE_VALUE_UNUSABLE", {key, value, instead});
}

QString impossibleStemDiameterLine(const QString& key, const QString& text)
{
    return lngFormat("MSG_FILE_STEM_IMPOSSIBLE",
                     {key, text});
}

namespace {

QStringList firstTen(const QStringList& lines)
{
    constexpr qsizetype shown = 10;
    QStringList out = lines.mid(0, shown);
    if (lines.size() > shown)
        out << lngFormat("MSG_AREAS_MORE", {QString::number(lines.size() - shown)});
    return out;
}

}  // namespace

QString unusableValuesMessage(const QString& fileName, const QStringList& lines, bool noReport)
{
    if (lines.isEmpty())
        return {};
    QStringList text;
    text << lngFormat("MSG_FILE_VALUES_UNUSABLE",
                      {native(fileName)});
    text << firstTen(lines);
    text << lngFormat("MSG_FILE_VALUES_KEPT");
    if (noReport)
        text << lngFormat("MSG_FILE_VALUES_NO_REPORT");
    return text.join(QLatin1Char('\n'));
}

QString unusableTreeDataMessage(const QStringList& lines)
{
    QStringList text;
    text << lngFormat("MSG_REPORT_TREE_DATA_UNUSABLE");
    text << firstTen(lines);
    text << lngFormat("MSG_REPORT_TREE_DATA_HINT");
    return text.join(QLatin1Char('\n'));
}

QString settingsNotReadMessage(const QString& fileName, const QString& what)
{
    return lngFormat("MSG_SETTINGS_NOT_READ",
                     {native(fileName), what});
}

QString pictureTooLargeMessage(const PictureSize& size)
{
    // A side beyond 64 bits is named by its unrounded value; one that is no
    // finite number at all has no size to name.
    auto side = [](std::int64_t rounded, double exact) {
        return rounded >= 0 ? QString::number(rounded) : userNumber(exact, 0);
    };
    const bool finite = (size.width >= 0 || std::isfinite(size.exactWidth))
        && (size.height >= 0 || std::isfinite(size.exactHeight));
    const bool known = (size.width >= 0 || size.exactWidth != 0.0) && (size.height >= 0 || size.exactHeight != 0.0);
    QString reason;
    if (!finite || !known) {
        reason = lngFormat("MSG_PICTURE_SIZE_INFINITE");
    } else {
        const QString asked = side(size.width, size.exactWidth) + QStringLiteral(" x ") + side(size.height, size.exactHeight);
        const double width = size.width >= 0 ? static_cast<double>(std::max<std::int64_t>(size.width, 1)) : size.exactWidth;
        const double height =
            size.height >= 0 ? static_cast<double>(std::max<std::int64_t>(size.height, 1)) : size.exactHeight;
        const double longest = static_cast<double>(maxPictureSide);
        if (width > longest || height > longest) {
            reason = lngFormat("MSG_PICTURE_SIDE_TOO_LONG",
                               {asked, QString::number(maxPictureSide)});
        } else if (width * height > static_cast<double>(maxPicturePixels)) {
            // Rounded up, so that a picture just above the limit does not
            // read as one at the limit.
            const double megapixels = std::ceil(width * height / 100'000.0) / 10.0;
            reason = lngFormat("MSG_PICTURE_TOO_LARGE",
                               {asked, userNumber(megapixels, 1), QString::number(maxPicturePixels / 1'000'000)});
        } else {
            reason = lngFormat("MSG_PICTURE_NO_MEMORY",
                               {asked});
        }
    }
    return reason + QLatin1Char('\n')
        + lngFormat("MSG_PICTURE_TOO_LARGE_HINT");
}

QString logoUnreadableMessage(const QString& fileName)
{
    return lngFormat("MSG_LOGO_UNREADABLE",
                     {native(fileName)});
}

QString logoTooLargeMessage(const QString& fileName, qint64 width, qint64 height, int limitMegabytes)
{
    return lngFormat("MSG_LOGO_TOO_LARGE",
                     {native(fileName), QStringLiteral("%1 x %2").arg(width).arg(height), QString::number(limitMegabytes)});
}

QString fileNameNotUtf8Message(const QString& fileName)
{
    return lngFormat("MSG_FILE_NAME_NOT_UTF8",
                     {native(fileName)});
}

QString planNotReadableMessage(const QString& fileName)
{
    return lngFormat("MSG_PLAN_NOT_READABLE",
                     {native(fileName)});
}

QString planNoTiffReaderMessage(const QString& fileName)
{
    return lngFormat("MSG_PLAN_NO_TIFF_READER",
                     {native(fileName)});
}

QString planNotLocalMessage(const QString& fileName)
{
    return lngFormat("MSG_PLAN_NOT_LOCAL",
                     {native(fileName)});
}

QString planTooLargeMessage(const QString& fileName, int width, int height)
{
    return lngFormat("MSG_PLAN_TOO_LARGE",
                     {native(fileName), QStringLiteral("%1 x %2").arg(width).arg(height)});
}

QString planPdfUnavailableMessage(const QString& fileName, const QString& reason)
{
    QString text = lngFormat("MSG_PLAN_NO_PDF",
                             {native(fileName)});
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString planMissingMessage(const QString& fileName)
{
    return lngFormat("MSG_PLAN_MISSING",
                     {native(fileName)});
}

QString planNotFoundMessage(const QString& fileName)
{
    return lngFormat("MSG_PLAN_NOT_FOUND",
                     {native(fileName)});
}

QString planLeftOutMessage(const QString& drawingFile)
{
    return lngFormat("MSG_PLAN_LEFT_OUT",
                     {native(drawingFile)});
}

QString planStrictMessage(const QString& drawingFile)
{
    return lngFormat("MSG_PLAN_STRICT", {native(drawingFile)});
}

QString planNeedsMemoryMessage(const QString& fileName, qint64 bytes)
{
    constexpr qint64 mebibyte = qint64(1) << 20;
    constexpr qint64 gibibyte = qint64(1) << 30;
    const QString amount = bytes % gibibyte == 0 ? QStringLiteral("%1 GB").arg(bytes / gibibyte)
                                                 : QStringLiteral("%1 MB").arg((bytes + mebibyte - 1) / mebibyte);
    return lngFormat("MSG_PLAN_NEEDS_MEMORY",
                     {native(fileName), amount});
}

QString planNotAnsweredMessage(const QString& fileName, int milliseconds)
{
    QString seconds = QString::number(milliseconds / 1000.0, 'g', 4);
    seconds.replace(QLatin1Char('.'), userDecimalSeparator());
    return lngFormat("MSG_PLAN_NOT_ANSWERED",
                     {native(fileName), seconds});
}

QString planHelperEndedMessage(const QString& fileName)
{
    return lngFormat("MSG_PLAN_HELPER_ENDED",
                     {native(fileName)});
}

#include "FileDialogFilter.h"

#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>

QString qtFileDialogFilter(const QString& pairs)
{
    static const QRegularExpression trailingGroup(QStringLiteral("\\(([^()]*)\\)\\s*$"));

    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        patterns.removeAll(QString());
        const QString joined = patterns.join(QLatin1Char(' '));

        const QRegularExpressionMatch match = trailingGroup.match(description);
        if (match.hasMatch()) {
            if (match.captured(1) != joined)
                description.replace(match.capturedStart(1), match.capturedLength(1), joined);
        } else {
            description = description.trimmed() + QStringLiteral(" (") + joined + QLatin1Char(')');
        }
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

QString withReadablePictures(const QString& pairs, const QStringList& readableFormats)
{
    static const QStringList pictureSuffixes{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                             QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("tif"),
                                             QStringLiteral("tiff"), QStringLiteral("webp")};
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList kept;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString suffix = pattern.trimmed().section(QLatin1Char('.'), -1).toLower();
            if (!pictureSuffixes.contains(suffix) || readableFormats.contains(suffix))
                patterns << pattern;
        }
        if (!patterns.isEmpty())
            kept << parts[i] << patterns.join(QLatin1Char(';'));
    }
    return kept.join(QLatin1Char('|'));
}

QString withReadablePictures(const QString& pairs)
{
    QStringList formats;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        formats << QString::fromLatin1(format).toLower();
    return withReadablePictures(pairs, formats);
}

#include "FileDialogFilter.h"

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

#include "loader/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QStringList programModuleCandidates(const QString& fileName)
{
    const QString programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QStringList candidates{programDir + fileName};
#ifdef QUERCULA_MODULE_INSTALL_DIR
    candidates << QDir::cleanPath(programDir + QStringLiteral(QUERCULA_MODULE_INSTALL_DIR) + QLatin1Char('/') + fileName);
#endif
    return candidates;
}

bool loadProgramModule(const QString& fileName, QString* error)
{
    const QStringList candidates = programModuleCandidates(fileName);
    QString reasons;
    for (const QString& candidate : candidates) {
        if (!QFileInfo::exists(candidate))
            continue;
        // Every symbol is resolved at once, so that a module that does not
        // fit the program is refused here rather than failing later. The
        // module stays loaded for the rest of the run.
        QLibrary module(candidate);
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (module.load())
            return true;
        reasons += module.errorString() + QLatin1Char('\n');
    }
    if (error)
        *error = reasons.isEmpty() ? QDir::toNativeSeparators(candidates.join(QLatin1Char('\n'))) : reasons.trimmed();
    return false;
}

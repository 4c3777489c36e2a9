#include "WebEngineStart.h"

#include "lng/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
const char* const kProcessName = "QtWebEngineProcess.exe";
#else
const char* const kProcessName = "QtWebEngineProcess";
#endif

// Whether a file exists where Qt looks: only at the path the environment
// variable gives when it is set, else at any of the usual places.
bool foundWhereQtLooks(const char* variable, const QString& fileName, const QStringList& folders)
{
    if (qEnvironmentVariableIsSet(variable)) {
        const QString path = qEnvironmentVariable(variable);
        return QFileInfo(QFileInfo(path).isDir() ? path + QLatin1Char('/') + fileName : path).isFile();
    }
    for (const QString& folder : folders)
        if (QFileInfo(folder + QLatin1Char('/') + fileName).isFile())
            return true;
    return false;
}

const char* const kGlIntegration = "QT_XCB_GL_INTEGRATION";
bool glIntegrationSwitchedOff = false;

bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    return getuid() == 0 || geteuid() == 0;
#else
    return false;
#endif
}

bool sandboxAlreadyOff()
{
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

QtMessageHandler messagesBeforeEngine = nullptr;

void withoutEngineNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QLatin1String category(context.category ? context.category : "default");
    const bool engineNote = type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg;
    if (engineNote && (category == QLatin1String("default") || category.startsWith(QLatin1String("qt.webengine"))))
        return;
    // Qt hands out its default handler when none was installed before.
    if (messagesBeforeEngine)
        messagesBeforeEngine(type, context, message);
}

}  // namespace

void keepWebEngineNotesOffStandardError()
{
    static bool installed = false;
    if (installed || qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        return;
    installed = true;
    messagesBeforeEngine = qInstallMessageHandler(withoutEngineNotes);
}

void setWebEngineApplicationAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine describes its graphics set-up at every start; QT_LOGGING_RULES
    // still brings it back.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void useGraphicsWithoutWebEngine()
{
    if (qEnvironmentVariableIsSet(kGlIntegration))
        return;
    qputenv(kGlIntegration, "none");
    glIntegrationSwitchedOff = true;
}

void restoreGraphicsEnvironment()
{
    if (glIntegrationSwitchedOff)
        qunsetenv(kGlIntegration);
}

bool webEngineInstalled()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    return foundWhereQtLooks("QTWEBENGINEPROCESS_PATH", QString::fromLatin1(kProcessName),
                             {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath), appDir})
        && foundWhereQtLooks("QTWEBENGINE_RESOURCES_PATH", QStringLiteral("qtwebengine_resources.pak"),
                             {QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources"),
                              appDir + QStringLiteral("/resources"), appDir});
}

QString webEngineStartRefusal()
{
    if (!runsAsRoot() || sandboxAlreadyOff())
        return {};
    return lngFormat("MSG_ROOT_SANDBOX");
}

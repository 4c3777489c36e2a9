#include "CommandLine.h"

#include "lng/Lng.h"
#include "lng/Messages.h"
#include "view/SheetLayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const QLatin1String kEngineArguments("--webEngineArgs");
const QLatin1String kReportWindow("--report-window");

QString text(const char* key)
{
    return getLngText(QLatin1String(key));
}

// Qt's parser words its help and version lines itself (context
// "QCommandLineParser"); these come from the language table instead, so
// that --help reads in one language.
class ParserTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        if (qstrcmp(sourceText, "Displays help on commandline options.") == 0)
            return text("CMDLINE_HELP_ARG");
        if (qstrcmp(sourceText, "Displays help including Qt specific options.") == 0)
            return text("CMDLINE_HELPALL_ARG");
        return {};
    }
};

// The parser's help options (-h, --help and --help-all) with the table's
// texts: the translator is asked while the options are made.
QCommandLineOption addHelpOption(QCommandLineParser& parser)
{
    if (!QCoreApplication::instance())
        return parser.addHelpOption();
    ParserTexts texts;
    QCoreApplication::installTranslator(&texts);
    const QCommandLineOption help = parser.addHelpOption();
    QCoreApplication::removeTranslator(&texts);
    return help;
}

// The argument that gave the option name, as typed ("-x", "--bogus",
// "--bogus=1").
QString typedOption(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments) {
        for (const QString& dashes : {QStringLiteral("-"), QStringLiteral("--")}) {
            if (argument == dashes + name || argument.startsWith(dashes + name + QLatin1Char('=')))
                return argument;
        }
    }
    return QStringLiteral("--") + name;
}

// The option of the first argument that gives a value to an option which
// takes none ("--report" of "--report=1"); valued names the options that
// take one.
QString switchWithValue(const QStringList& arguments, const QStringList& valued)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || !argument.contains(QLatin1Char('=')))
            continue;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        QString name = option.mid(1);
        if (name.startsWith(QLatin1Char('-')))
            name = name.mid(1);
        if (!valued.contains(name))
            return option;
    }
    return {};
}

// The arguments that are the program's: those before --webEngineArgs.
QStringList programArguments(const QStringList& arguments)
{
    const qsizetype engine = arguments.indexOf(kEngineArguments);
    return engine < 0 ? arguments : arguments.mid(0, engine);
}

bool isPdfName(const QString& argument)
{
    return !argument.startsWith(QLatin1Char('-')) && argument.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// The arguments with --pdf's optional file name taken out.
QStringList withoutPdfName(const QStringList& arguments, QString* pdfFile)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            rest += arguments.mid(i);
            break;
        }
        if (argument.startsWith(QLatin1String("--pdf="))) {
            *pdfFile = argument.mid(6);
            rest << QStringLiteral("--pdf");
            continue;
        }
        rest << argument;
        if (argument == QLatin1String("--pdf") && i + 1 < arguments.size() && isPdfName(arguments.at(i + 1)))
            *pdfFile = arguments.at(++i);
    }
    return rest;
}

// "DE", "EN" or "FR" for a language --lang may name, empty for any other.
QString knownLanguage(const QString& asked)
{
    const QString code = asked.toUpper();
    if (code == QLatin1String("DE") || code == QLatin1String("EN") || code == QLatin1String("FR"))
        return code;
    return {};
}

}  // namespace

CommandLine::CommandLine(const QStringList& arguments)
    : m_help(addHelpOption(m_parser)),
      m_version({QStringLiteral("v"), QStringLiteral("version")},
                text("CMDLINE_VERSION_ARG")),
      m_report(QStringLiteral("report"),
               text("CMDLINE_REPORT_ARG")),
      m_pdf(QStringLiteral("pdf"),
            text("CMDLINE_PDF_ARG")),
      m_lang(QStringLiteral("lang"),
             text("CMDLINE_LANG_ARG"),
             QStringLiteral("de|en|fr")),
      m_plan(QStringLiteral("plan"), text("CMDLINE_PLAN_ARG"),
             QStringLiteral("FILE")),
      m_scaleOption(QStringLiteral("scale"),
                    text("CMDLINE_SCALE_ARG"),
                    QStringLiteral("N")),
      m_paperOption(QStringLiteral("paper"), text("CMDLINE_PAPER_ARG"),
                    QStringLiteral("A4..A0")),
      m_portraitOption(QStringLiteral("portrait"), text("CMDLINE_PORTRAIT_ARG")),
      m_noGrid(QStringLiteral("no-grid"), text("CMDLINE_NOGRID_ARG")),
      m_export(QStringLiteral("export"),
               text("CMDLINE_EXPORT_ARG"),
               QStringLiteral("FILE")),
      m_site(QStringLiteral("site"),
             text("CMDLINE_SITE_ARG"),
             QStringLiteral("E,N,EPSG")),
      m_strict(QStringLiteral("strict"),
               text("CMDLINE_STRICT_ARG")),
      m_force(QStringLiteral("force"),
              text("CMDLINE_FORCE_ARG"))
{
    m_parser.setApplicationDescription(
        text("CMDLINE_DESCRIPTION"));
    m_parser.addOptions({m_version, m_report, m_pdf, m_lang, m_plan, m_scaleOption, m_paperOption, m_portraitOption,
                         m_noGrid, m_export, m_site, m_strict, m_force});
    m_parser.addPositionalArgument(
        QStringLiteral("drawing"), text("CMDLINE_DRAWING_ARG"),
        QStringLiteral("[drawing.qlf ...]"));
    // "-lang" is --lang, not the letters l, a, n, g.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList ours = withoutPdfName(programArguments(arguments), &m_pdfFile);
    const bool parsed = m_parser.parse(ours);
    if (const QStringList unknown = m_parser.unknownOptionNames(); !unknown.isEmpty()) {
        m_unknownOption = typedOption(ours, unknown.constFirst());
    } else if (!parsed) {
        // Without an unknown option the parse fails for a value: an option
        // that takes one (the PDF's name is taken out before) as the last
        // argument, or a value given to a switch.
        const QString last = ours.isEmpty() ? QString() : ours.constLast();
        QStringList valued;
        for (const QCommandLineOption* option :
             {&m_lang, &m_plan, &m_scaleOption, &m_paperOption, &m_export, &m_site}) {
            const QString name = option->names().constFirst();
            valued << name;
            if (last == QLatin1String("--") + name || last == QLatin1Char('-') + name) {
                m_missingValue = last;
                m_missingValueName = option->valueName();
            }
        }
        if (m_missingValue.isEmpty())
            m_unexpectedValue = switchWithValue(ours, valued);
        if (m_missingValue.isEmpty() && m_unexpectedValue.isEmpty())
            m_parserError = m_parser.errorText();   // none known; Qt's own words then
    }

    if (m_parser.isSet(m_lang)) {
        const QString asked = m_parser.value(m_lang);
        if (asked.isEmpty()) {
            if (m_missingValue.isEmpty()) {
                m_missingValue = QStringLiteral("--lang");   // "--lang="
                m_missingValueName = m_lang.valueName();
            }
        } else {
            m_language = knownLanguage(asked);
            if (m_language.isEmpty())
                m_badLanguage = asked;
        }
    }
    if (m_parser.isSet(m_scaleOption)) {
        QString value = m_parser.value(m_scaleOption).trimmed();
        if (value.startsWith(QLatin1String("1:")))
            value = value.mid(2);
        bool ok = false;
        m_scale = value.toInt(&ok);
        m_scaleValid = ok && m_scale >= 1 && m_scale <= 100000;
    }
    if (m_parser.isSet(m_paperOption)) {
        const std::optional<PaperSize> paper = paperFromName(m_parser.value(m_paperOption).trimmed());
        m_paper = paper ? static_cast<int>(*paper) : -1;
        m_paperValid = paper.has_value();
    }
    if (m_parser.isSet(m_site)) {
        const QStringList parts = m_parser.value(m_site).split(QLatin1Char(','));
        bool okE = false, okN = false, okEpsg = false;
        if (parts.size() == 3) {
            m_siteEasting = parts.at(0).trimmed().toDouble(&okE);
            m_siteNorthing = parts.at(1).trimmed().toDouble(&okN);
            m_siteEpsg = parts.at(2).trimmed().remove(QStringLiteral("EPSG:"), Qt::CaseInsensitive).toInt(&okEpsg);
        }
        m_siteValid = okE && okN && okEpsg && m_siteEpsg > 0 && m_siteEpsg <= 999999
                      && std::abs(m_siteEasting) <= 1.0e9 && std::abs(m_siteNorthing) <= 1.0e9;
    }
}

bool CommandLine::asksForHelpAll(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--") || argument == kEngineArguments)
            break;
        if (argument == QLatin1String("--help-all"))
            return true;
    }
    return false;
}

void CommandLine::printHelpAll(const QCoreApplication& app)
{
    // Qt's parser prints it, with the options the application class adds,
    // when it finds --help-all among the application's arguments; it ends
    // the program there.
    m_parser.process(app);
    std::fputs(helpText().toLocal8Bit().constData(), stdout);
    std::exit(0);
}

QString CommandLine::requestedLanguage(const QStringList& arguments)
{
    // The same parse as above with --lang alone and no texts.
    QCommandLineParser parser;
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("de|en|fr"));
    parser.addOption(lang);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QString pdfFile;
    parser.parse(withoutPdfName(programArguments(arguments), &pdfFile));
    return parser.isSet(lang) ? knownLanguage(parser.value(lang)) : QString();
}

QStringList CommandLine::withoutQtOptions(const QStringList& arguments)
{
    // QGuiApplication's and QApplication's own options, with a value and
    // without.
    static const QStringList valued{
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),        QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),  QStringLiteral("session"),            QStringLiteral("display"),
        QStringLiteral("geometry"),      QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("title"),         QStringLiteral("name"),               QStringLiteral("visual"),
        QStringLiteral("ncols"),         QStringLiteral("cmap"),               QStringLiteral("qmljsdebugger")};
    static const QStringList switches{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                      QStringLiteral("sync"),    QStringLiteral("testability")};
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (i == 0 || argument == QLatin1String("--") || argument == kEngineArguments) {
            if (i > 0) {
                rest += arguments.mid(i);
                break;
            }
            rest << argument;
            continue;
        }
        QString name = argument;
        if (name.startsWith(QLatin1String("--")))
            name = name.mid(2);
        else if (name.startsWith(QLatin1Char('-')))
            name = name.mid(1);
        else {
            rest << argument;
            continue;
        }
        const bool withValue = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        if (switches.contains(name))
            continue;
        if (valued.contains(name)) {
            if (!withValue)
                ++i;   // the value follows
            continue;
        }
        rest << argument;
    }
    return rest;
}

CommandLine::Run CommandLine::runOf(const QStringList& arguments)
{
    bool reports = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--") || argument == kEngineArguments)
            break;
        if (argument == kReportWindow)
            return Run::ReportWindow;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help") || argument == QLatin1String("-?")
            || argument == QLatin1String("--help-all") || argument == QLatin1String("-v")
            || argument == QLatin1String("--version"))
            return Run::Text;
        if (argument == QLatin1String("--report") || argument == QLatin1String("--pdf")
            || argument.startsWith(QLatin1String("--pdf=")) || argument == QLatin1String("--plan")
            || argument.startsWith(QLatin1String("--plan=")) || argument == QLatin1String("--export")
            || argument.startsWith(QLatin1String("--export=")))
            reports = true;
    }
    return reports ? Run::Reports : Run::Window;
}

QString CommandLine::reportWindowServer(const QStringList& arguments)
{
    const QStringList ours = programArguments(arguments);
    const qsizetype at = ours.indexOf(kReportWindow);
    return at >= 0 ? ours.value(at + 1) : QString();
}

QString CommandLine::error() const
{
    if (!m_unknownOption.isEmpty())
        return lngFormat("MSG_CMDLINE_UNKNOWN_OPTION", {m_unknownOption});
    if (!m_parserError.isEmpty())
        return m_parserError;
    if (!m_unexpectedValue.isEmpty())
        return lngFormat("MSG_CMDLINE_UNEXPECTED_VALUE", {m_unexpectedValue});
    if (!m_missingValue.isEmpty())
        return lngFormat("MSG_CMDLINE_MISSING_VALUE",
                         {m_missingValue, m_missingValueName});
    if (!m_badLanguage.isEmpty())
        return lngFormat("MSG_CMDLINE_LANGUAGE", {m_badLanguage});
    if (wantsReports() && drawings().isEmpty())
        return lngFormat("MSG_CMDLINE_NO_DRAWING");
    if (wantsReports() && !m_pdfFile.isEmpty() && drawings().size() > 1)
        return lngFormat("MSG_CMDLINE_PDF_NAME");
    if (wantsPlan() || wantsExport()) {
        if (drawings().isEmpty())
            return lngFormat("MSG_CMDLINE_NO_DRAWING");
        if (drawings().size() > 1)
            return lngFormat("MSG_CMDLINE_ONE_DRAWING");
    }
    if (wantsPlan()) {
        const QString suffix = QFileInfo(planFile()).suffix().toLower();
        if (suffix != QLatin1String("pdf") && suffix != QLatin1String("svg"))
            return lngFormat("MSG_PLAN_FORMAT", {planFile()});
    }
    if (!m_scaleValid)
        return lngFormat("MSG_CMDLINE_SCALE",
                         {m_parser.value(m_scaleOption)});
    if (!m_paperValid)
        return lngFormat("MSG_CMDLINE_PAPER",
                         {m_parser.value(m_paperOption)});
    if (wantsExport()) {
        const QString suffix = QFileInfo(exportFile()).suffix().toLower();
        if (!QStringList{QStringLiteral("dxf"), QStringLiteral("gpkg"), QStringLiteral("geojson"), QStringLiteral("json"),
                         QStringLiteral("zip")}
                 .contains(suffix))
            return lngFormat("MSG_EXPORT_FORMAT",
                             {exportFile()});
    }
    if (m_parser.isSet(m_site) && !m_siteValid)
        return lngFormat("MSG_CMDLINE_SITE",
                         {m_parser.value(m_site)});
    return {};
}

QString CommandLine::helpHint()
{
    return lngFormat("MSG_CMDLINE_HELP_HINT");
}

QStringList CommandLine::argumentsOf(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(QByteArray(argv[i]));
    return arguments;
}

QStringList CommandLine::undecodableArguments(int argc, const char* const* argv)
{
    QStringList names;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) != bytes)
            names << name;
    }
    return names;
}

#pragma once
// The program's command line:
//
//   quercula [drawing.qlf]                      opens the drawing in the window
//   quercula --report DRAWING.qlf ...           writes each drawing's report
//   quercula --report --pdf [OUT.pdf] DRAWING.qlf ...   ... and its PDF
//   quercula --plan OUT.pdf|OUT.svg [--scale 200] [--paper A3]
//            [--portrait] [--no-grid] DRAWING.qlf
//                                               the plan at scale, no window
//   quercula --export OUT.dxf|OUT.gpkg|OUT.geojson|OUT.zip
//            [--site EASTING,NORTHING,EPSG] DRAWING.qlf
//                                               the CAD and GIS export
//   --strict           a site plan that is missing or cannot be read is an
//                      error: nothing is written for that drawing (exit 1)
//   --force            replaces a file that another of the program's
//                      writers made (a report's PDF by a plan, ...)
//   --lang de|en|fr    language (and decimal separator) of this run
//   --help, --help-all, --version
//
// --plan and --export take one drawing each; they may come with each other
// and with --report. --scale is the N of 1:N (also "1:200"), without it the
// largest of 1:50 ... 1:1000 that fits; --paper A4 to A0, landscape unless
// --portrait.
//
// "--report-window NAME" is the program's own: the run that shows the report
// window for a program running as the server NAME (ReportProcess.h). It is
// not listed by --help.
//
// --pdf implies --report. Its file name is optional: an argument right after
// it that ends in ".pdf" is taken as the name (also --pdf=OUT.pdf); without
// one each PDF goes next to its drawing. Options are looked for anywhere;
// "--" ends them (what follows are drawings), and "--webEngineArgs" hands
// everything after it to the report view's web engine.
//
// An unknown option, an option without its value (--lang) and a value that
// is not possible (--lang xx) make the line one that cannot be carried out
// (error()). Qt's own options (-platform, -style, -reverse, ...) are not
// ours: a CommandLine is made from QCoreApplication::arguments() once the
// QApplication exists, which has taken those out. With --help or --version
// the line only prints text and its errors do not count.
//
// File names are taken as the file system gives them (argumentsOf).
//
// The option texts of --help come from the language table, so a
// CommandLine is made after the language has been chosen;
// requestedLanguage() tells which language --lang asks for before that.
// The lines of --help and --help-all that Qt's parser words itself are
// worded by the table too.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class QCoreApplication;

class CommandLine {
public:
    explicit CommandLine(const QStringList& arguments);

    // What the line asks for, judged on the raw arguments before any
    // application object exists: text only (--help, --help-all,
    // --version), reports without a window (--report, --pdf), the
    // window, or the report window for another run (--report-window).
    enum class Run { Text, Reports, Window, ReportWindow };
    static Run runOf(const QStringList& arguments);
    // The server named by --report-window; empty without one.
    static QString reportWindowServer(const QStringList& arguments);
    // --help-all among the raw arguments: the help with Qt's options, which
    // needs a QApplication (printHelpAll).
    static bool asksForHelpAll(const QStringList& arguments);
    // "DE", "EN" or "FR" from --lang; empty without it or when it names no
    // known language. Reads no texts, so it runs before the language
    // table is filled.
    static QString requestedLanguage(const QStringList& arguments);
    // The raw arguments without the options Qt's application classes take
    // for themselves (-platform NAME, -display NAME, -style NAME, -reverse,
    // ..., also with two dashes or NAME after "="), for judging the line
    // before the QApplication exists: a window start without a display
    // reports a bad option first.
    static QStringList withoutQtOptions(const QStringList& arguments);

    // The program's arguments, decoded as the file system's names are
    // (QFile::decodeName), so that a drawing's name reaches the file
    // functions as the system gave it.
    static QStringList argumentsOf(int argc, const char* const* argv);
    // Those of the arguments whose bytes no text can name: a name that is
    // not valid UTF-8 comes back from decoding with replacement characters,
    // and a file of that name cannot be opened through Qt. The caller says so
    // (lng/Messages.h fileNameNotUtf8Message) instead of "cannot be read".
    static QStringList undecodableArguments(int argc, const char* const* argv);

    bool wantsHelp() const { return m_parser.isSet(m_help); }
    bool wantsVersion() const { return m_parser.isSet(m_version); }
    // --report or --pdf: the report files (--plan and --export alone write none).
    bool wantsReports() const { return m_parser.isSet(m_report) || wantsPdf(); }
    bool wantsPdf() const { return m_parser.isSet(m_pdf); }
    QString pdfFile() const { return m_pdfFile; }   // empty: next to each drawing
    // "DE", "EN" or "FR" from --lang, empty without it (or when it names no
    // known language: see error()).
    QString languageCode() const { return m_language; }
    QStringList drawings() const { return m_parser.positionalArguments(); }

    bool strict() const { return m_parser.isSet(m_strict); }
    bool force() const { return m_parser.isSet(m_force); }

    bool wantsPlan() const { return m_parser.isSet(m_plan); }
    QString planFile() const { return m_parser.value(m_plan); }
    int planScale() const { return m_scale; }                 // 0: the largest that fits
    int planPaper() const { return m_paper; }                 // PaperSize ordinal (A4 = 0 .. A0 = 4)
    bool planPortrait() const { return m_parser.isSet(m_portraitOption); }
    bool planGrid() const { return !m_parser.isSet(m_noGrid); }
    bool wantsExport() const { return m_parser.isSet(m_export); }
    QString exportFile() const { return m_parser.value(m_export); }
    // --site: easting and northing in metres and the EPSG code.
    bool hasSite() const { return m_parser.isSet(m_site) && m_siteValid; }
    double siteEasting() const { return m_siteEasting; }
    double siteNorthing() const { return m_siteNorthing; }
    int siteEpsg() const { return m_siteEpsg; }

    // Why the line cannot be carried out, in the current language; empty
    // when it can. The first fault found, in the order: an unknown option,
    // a value given to a switch or missing after --lang, an impossible
    // language, then what --report needs.
    QString error() const;
    // The line after an error that tells where the options are listed.
    static QString helpHint();
    // The help text (QCommandLineParser's layout).
    QString helpText() const { return m_parser.helpText(); }
    // Prints the help with Qt's own options on stdout and ends the program
    // with exit code 0 (QCommandLineParser's --help-all). app is the
    // program's QApplication: its class decides which Qt options exist.
    [[noreturn]] void printHelpAll(const QCoreApplication& app);

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_report;
    QCommandLineOption m_pdf;
    QCommandLineOption m_lang;
    QCommandLineOption m_plan;
    QCommandLineOption m_scaleOption;
    QCommandLineOption m_paperOption;
    QCommandLineOption m_portraitOption;
    QCommandLineOption m_noGrid;
    QCommandLineOption m_export;
    QCommandLineOption m_site;
    QCommandLineOption m_strict;
    QCommandLineOption m_force;
    int m_scale = 0;
    int m_paper = 1;            // A3
    bool m_scaleValid = true;
    bool m_paperValid = true;
    bool m_siteValid = true;
    double m_siteEasting = 0.0;
    double m_siteNorthing = 0.0;
    int m_siteEpsg = 0;
    QString m_missingValueName;   // the value the option without one takes ("de|en|fr")
    QString m_pdfFile;
    QString m_language;
    QString m_badLanguage;
    QString m_unknownOption;   // the first option that is not ours, as typed
    QString m_missingValue;    // the option given without its value
    QString m_unexpectedValue; // a switch given a value, as typed
    QString m_parserError;     // any other fault the parser found
};

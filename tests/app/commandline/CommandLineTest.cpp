// The command line: what it asks for, and the program run with --report and
// --pdf. The reports it writes are compared byte for byte with those the
// window's report command writes for the same drawing and settings.

#include "app/CommandLine.h"
#include "../../support/HostilePlans.h"

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/DrawingFile.h"
#include "model/OutputMark.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"
#include "document/Document.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <cstdio>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDamaged = QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/damaged.qlf");

TEST(CommandLineTest, WhatTheLineAsksFor)
{
    struct Case {
        QStringList arguments;
        CommandLine::Run run;
        bool reports;
        bool pdf;
        const char* pdfFile;
        const char* language;
        QStringList drawings;
    };
    const Case cases[] = {
        {{}, CommandLine::Run::Window, false, false, "", "", {}},
        {{"a.qlf", "b.qlf"}, CommandLine::Run::Window, false, false, "", "", {"a.qlf", "b.qlf"}},
        {{"--report", "a.qlf", "b.qlf"}, CommandLine::Run::Reports, true, false, "", "", {"a.qlf", "b.qlf"}},
        {{"a.qlf", "--pdf"}, CommandLine::Run::Reports, true, true, "", "", {"a.qlf"}},
        {{"--pdf", "a.qlf"}, CommandLine::Run::Reports, true, true, "", "", {"a.qlf"}},
        {{"--report", "--pdf", "out.PDF", "a.qlf"}, CommandLine::Run::Reports, true, true, "out.PDF", "", {"a.qlf"}},
        {{"--pdf=out.pdf", "a.qlf"}, CommandLine::Run::Reports, true, true, "out.pdf", "", {"a.qlf"}},
        {{"--lang", "fr", "--report", "a.qlf"}, CommandLine::Run::Reports, true, false, "", "FR", {"a.qlf"}},
        {{"--lang=EN", "a.qlf"}, CommandLine::Run::Window, false, false, "", "EN", {"a.qlf"}},
        {{"--version", "--report", "a.qlf"}, CommandLine::Run::Text, true, false, "", "", {"a.qlf"}},
        {{"--", "--report"}, CommandLine::Run::Window, false, false, "", "", {"--report"}},
        {{"-lang", "de", "a.qlf"}, CommandLine::Run::Window, false, false, "", "DE", {"a.qlf"}},
        // The web engine's own arguments are not the program's.
        {{"a.qlf", "--webEngineArgs", "--report", "--bogus"}, CommandLine::Run::Window, false, false, "", "", {"a.qlf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const QStringList arguments = QStringList{QStringLiteral("quercula")} + c.arguments;
        EXPECT_EQ(CommandLine::runOf(arguments), c.run);
        const CommandLine line(arguments);
        EXPECT_EQ(line.wantsReports(), c.reports);
        EXPECT_EQ(line.wantsPdf(), c.pdf);
        EXPECT_EQ(line.pdfFile(), QLatin1String(c.pdfFile));
        EXPECT_EQ(line.languageCode(), QLatin1String(c.language));
        EXPECT_EQ(CommandLine::requestedLanguage(arguments), QLatin1String(c.language));
        EXPECT_EQ(line.drawings(), c.drawings);
        EXPECT_TRUE(line.error().isEmpty()) << line.error().toStdString();
    }
}

// The language is asked for before the table is filled; in debug mode a
// lookup then would show "[KEY] not found!" boxes at every start.
TEST(CommandLineTest, PlanAndExportOptions)
{
    const CommandLine line({QStringLiteral("quercula"), QStringLiteral("--plan"), QStringLiteral("p.svg"),
                            QStringLiteral("--scale"), QStringLiteral("1:250"), QStringLiteral("--paper"),
                            QStringLiteral("a1"), QStringLiteral("--portrait"), QStringLiteral("--no-grid"), QStringLiteral("--export=e.gpkg"), QStringLiteral("--site"),
                            QStringLiteral("412345.5, 5312345.25, EPSG:25832"), QStringLiteral("a.qlf")});
    EXPECT_EQ(CommandLine::runOf({QStringLiteral("quercula"), QStringLiteral("--export"), QStringLiteral("e.dxf")}),
              CommandLine::Run::Reports);
    EXPECT_TRUE(line.error().isEmpty()) << line.error().toStdString();
    EXPECT_FALSE(line.wantsReports());
    EXPECT_TRUE(line.wantsPlan());
    EXPECT_EQ(line.planFile(), QStringLiteral("p.svg"));
    EXPECT_EQ(line.planScale(), 250);
    EXPECT_EQ(line.planPaper(), 3);
    EXPECT_TRUE(line.planPortrait());
    EXPECT_FALSE(line.planGrid());
    EXPECT_TRUE(line.wantsExport());
    EXPECT_EQ(line.exportFile(), QStringLiteral("e.gpkg"));
    ASSERT_TRUE(line.hasSite());
    EXPECT_EQ(line.siteEasting(), 412345.5);
    EXPECT_EQ(line.siteNorthing(), 5312345.25);
    EXPECT_EQ(line.siteEpsg(), 25832);
    EXPECT_EQ(line.drawings(), QStringList{QStringLiteral("a.qlf")});
}

TEST(CommandLineTest, TheRequestedLanguageIsReadWithoutTexts)
{
    setCurrentLanguage(QString());
    reloadLanguageTable();
    setDebugMode(true);
    QStringList missing;
    setMissingKeyHook([&missing](const QString& message) { missing << message; });
    EXPECT_EQ(CommandLine::requestedLanguage({QStringLiteral("quercula"), QStringLiteral("--lang=de")}),
              QLatin1String("DE"));
    EXPECT_EQ(CommandLine::requestedLanguage({QStringLiteral("quercula"), QStringLiteral("--lang"),
                                              QStringLiteral("es")}),
              QString());
    setMissingKeyHook({});
    setDebugMode(false);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

TEST(CommandLineTest, LinesThatCannotBeCarriedOut)
{
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    struct Case {
        QStringList arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"--report"}, "Keine Zeichnung angegeben."},
        {{"--pdf", "out.pdf"}, "Keine Zeichnung angegeben."},
        {{"--lang", "es", "a.qlf"}, "Unbekannte Sprache es: möglich sind de, en und fr."},
        {{"--pdf", "out.pdf", "a.qlf", "b.qlf"}, "Ein Name für das PDF passt nur zu einer einzigen Zeichnung."},
        {{"--bogus", "a.qlf"}, "Unbekannte Option --bogus."},
        {{"a.qlf", "-x"}, "Unbekannte Option -x."},
        {{"-bogus"}, "Unbekannte Option -bogus."},
        {{"--report", "--bogus=1", "a.qlf"}, "Unbekannte Option --bogus=1."},
        {{"--lang"}, "Die Option --lang braucht einen Wert: de|en|fr."},
        {{"a.qlf", "-lang"}, "Die Option -lang braucht einen Wert: de|en|fr."},
        {{"--lang=", "a.qlf"}, "Die Option --lang braucht einen Wert: de|en|fr."},
        {{"--report=yes", "a.qlf"}, "Die Option --report nimmt keinen Wert."},
        // The first fault counts.
        {{"--lang", "xx", "--bogus"}, "Unbekannte Option --bogus."},
        {{"--plan", "out.pdf"}, "Keine Zeichnung angegeben."},
        {{"--export", "out.dxf", "a.qlf", "b.qlf"}, "--plan und --export nehmen genau eine Zeichnung."},
        {{"--plan", "out.png", "a.qlf"}, "out.png: Ein Plan wird als .pdf oder .svg geschrieben."},
        {{"--plan", "out.pdf", "--scale", "1:0", "a.qlf"}, "Unbekannter Maßstab 1:0: erwartet wird N von 1:N, etwa 200."},
        {{"--plan", "out.pdf", "--paper", "A5", "a.qlf"}, "Unbekanntes Papier A5: möglich sind A4, A3, A2, A1 und A0."},
        {{"--portrait=yes", "--plan", "out.pdf", "a.qlf"}, "Die Option --portrait nimmt keinen Wert."},
        {{"--export", "out.kml", "a.qlf"},
         "out.kml: Dieses Format kann nicht geschrieben werden. Möglich sind .dxf, .gpkg, .geojson und .zip (Shapefiles)."},
        {{"--export", "out.dxf", "--site", "1,2", "a.qlf"},
         "Unbekannte Lage 1,2: erwartet werden Rechtswert und Hochwert in m und ein EPSG-Code, etwa "
         "412345.5,5312345.2,25832."},
        {{"a.qlf", "--plan"}, "Die Option --plan braucht einen Wert: FILE."},
        {{"--no-grid=1", "a.qlf"}, "Die Option --no-grid nimmt keinen Wert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(CommandLine(QStringList{QStringLiteral("quercula")} + c.arguments).error(), QString::fromUtf8(c.error));
    }
}

// The help's own lines (-h, --help-all, -v) read in the run's language,
// like the program's options; Qt words them in English otherwise.
TEST(CommandLineTest, HelpLinesInTheLanguageOfTheRun)
{
    struct Case {
        const char* language;
        const char* help;
        const char* helpAll;
        const char* version;
    };
    const Case cases[] = {
        {"DE", "Zeigt diese Hilfe", "Zeigt die Hilfe samt den Optionen von Qt", "Zeigt die Versionsangaben"},
        {"EN", "Shows this help", "Shows this help with Qt's own options", "Shows the version information"},
        {"FR", "Affiche cette aide", "Affiche cette aide avec les options propres à Qt",
         "Affiche les informations de version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setCurrentLanguage(QLatin1String(c.language));
        reloadLanguageTable();
        const QString help = CommandLine({QStringLiteral("quercula"), QStringLiteral("--help")}).helpText();
        // QCommandLineParser's layout: names, blanks up to the column, text.
        const auto line = [&help](const char* names, const char* text) {
            return QRegularExpression(QStringLiteral("\\n  ") + QRegularExpression::escape(QLatin1String(names))
                                      + QStringLiteral(" +") + QRegularExpression::escape(QString::fromUtf8(text))
                                      + QStringLiteral("\\n"))
                .match(help)
                .hasMatch();
        };
        EXPECT_TRUE(line("-h, --help", c.help)) << help.toStdString();
        EXPECT_TRUE(line("--help-all", c.helpAll)) << help.toStdString();
        EXPECT_TRUE(line("-v, --version", c.version)) << help.toStdString();
        EXPECT_FALSE(help.contains(QStringLiteral("Displays"))) << help.toStdString();
    }
}

// The program, run in a temporary home with its own settings file.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        ASSERT_TRUE(QDir().mkpath(m_temp.filePath(QStringLiteral("config/Tannwell"))));
        m_settingsFile = m_temp.filePath(QStringLiteral("config/Tannwell/Quercula.conf"));
        QSettings store(m_settingsFile, QSettings::IniFormat);
        store.setValue(QStringLiteral("Company/Line1"), QStringLiteral(u"Baumbüro Weiß & Söhne"));
        store.setValue(QStringLiteral("Company/Line2"), QStringLiteral("Am Hang 1"));
        store.setValue(QStringLiteral("Company/Logo"), QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/logo.png"));
        store.setValue(QStringLiteral("Options/CrownStyleBrush"), QStringLiteral("6"));
        // The drawing's own switch (on) wins over this one once it is opened.
        store.setValue(QStringLiteral("Options/ShowNorthArrow"), QStringLiteral("0"));
        store.sync();
    }

    // Runs the program; no display and no platform named, as in a script,
    // unless m_environment sets them. The variables named in removed are
    // taken out of its environment too; programFile runs another copy of
    // the program.
    int run(const QStringList& arguments, const QStringList& removed = {},
            const QString& programFile = QStringLiteral(QUERCULA_PROGRAM))
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : removed)
            environment.remove(variable);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("HOME"), m_temp.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_temp.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_temp.filePath(QStringLiteral("data")));
        environment.insert(m_environment);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(m_temp.path());
        program.start(programFile, arguments);
        if (!program.waitForFinished(100000))
            return -1;
        m_out = QString::fromLocal8Bit(program.readAllStandardOutput());
        m_err = QString::fromLocal8Bit(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QString copyOfDamaged(const QString& name) const
    {
        const QString file = m_temp.filePath(name);
        EXPECT_TRUE(QFile::copy(kDamaged, file));
        return file;
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir m_temp;
    QString m_settingsFile;
    QProcessEnvironment m_environment;   // added to the program's
    QString m_out;
    QString m_err;
};

TEST_F(ProgramTest, ReportIsTheOneTheWindowWrites)
{
    const QString drawing = copyOfDamaged(QStringLiteral("Eiche 12.qlf"));
    const QString bitmap = m_temp.filePath(QStringLiteral("Eiche 12.bmp"));
    const QString html = m_temp.filePath(QStringLiteral("Eiche 12.html"));
    // A relative name, as typed in the drawing's folder.
    ASSERT_EQ(run({QStringLiteral("--report"), QStringLiteral("--lang"), QStringLiteral("de"), QStringLiteral("Eiche 12.qlf")}), 0)
        << m_err.toStdString();
    EXPECT_EQ(m_out, bitmap + QLatin1Char('\n') + html + QLatin1Char('\n'));
    const QByteArray programHtml = bytesOf(html);
    const QByteArray programBitmap = bytesOf(bitmap);
    ASSERT_FALSE(programHtml.isEmpty());
    ASSERT_FALSE(programBitmap.isEmpty());
    EXPECT_TRUE(programHtml.contains("Baumb\xFCro Wei\xDF &amp; S\xF6hne"));
    EXPECT_TRUE(programHtml.contains("anteiliger Wurzelverlust"));
    ASSERT_TRUE(QFile::remove(html));
    ASSERT_TRUE(QFile::remove(bitmap));

    // The window, with the same settings and language, writes the same.
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    setUserDecimalSeparator(QLatin1Char(','));
    QSettings store(m_settingsFile, QSettings::IniFormat);
    AppSettings settings;
    loadAppSettings(store, settings, QString());
    Document document;
    {
        MainWindow window(document, settings, store);
        window.setFirstActivationPending(false);
        window.setReportPageHandler([](const QString&) {});
        ASSERT_TRUE(window.openDrawing(drawing));
        window.createReport();
    }
    setUserDecimalSeparator(QChar());
    EXPECT_EQ(bytesOf(html), programHtml);
    EXPECT_EQ(bytesOf(bitmap), programBitmap);
}

TEST_F(ProgramTest, BadFilesAreReportedAndTheOthersWritten)
{
    const QString notes = m_temp.filePath(QStringLiteral("notes.qlf"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shopping list\r\n");
    }
    const QString missing = m_temp.filePath(QStringLiteral("missing.qlf"));
    copyOfDamaged(QStringLiteral("good.qlf"));
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("de"), QStringLiteral("--report"), notes, missing,
                   QStringLiteral("good.qlf")}),
              1);
    EXPECT_TRUE(m_err.contains(notes + QStringLiteral(" ist keine Quercula-Zeichnung\n"))) << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(missing + QStringLiteral(" kann nicht gelesen werden\n"))) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(m_temp.filePath(QStringLiteral("good.html"))));
    EXPECT_TRUE(QFile::exists(m_temp.filePath(QStringLiteral("good.html"))));
    EXPECT_FALSE(QFile::exists(m_temp.filePath(QStringLiteral("notes.html"))));

    // A line that cannot be carried out writes nothing.
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--report")}), 2);
    EXPECT_TRUE(m_err.contains(QStringLiteral("No drawing given.\n"))) << m_err.toStdString();
}

// Guards the fault: "quercula --report tree.html" exited 0 with tree.html
// now the report. The drawing stays byte for byte, the report is refused
// with the names beside it that could take it, and the exit code says so.
TEST_F(ProgramTest, ADrawingNamedLikeItsReportStaysAsItIs)
{
    for (const char* name : {"tree.html", "Eiche.bmp"}) {
        SCOPED_TRACE(name);
        const QString drawing = copyOfDamaged(QLatin1String(name));
        const QByteArray before = bytesOf(drawing);
        EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("de"), QStringLiteral("--report"), QLatin1String(name)}), 1);
        EXPECT_EQ(bytesOf(drawing), before);
        const QString base = drawing.left(drawing.lastIndexOf(QLatin1Char('.')));
        EXPECT_TRUE(m_err.contains(QStringLiteral("Der Bericht wird nicht nach %1 geschrieben: Das ist die Zeichnung "
                                                  "selbst.\nDaneben kann er als %2.report.html und %2.report.bmp "
                                                  "geschrieben werden.\n")
                                       .arg(drawing, base)))
            << m_err.toStdString();
        EXPECT_TRUE(m_out.isEmpty());
    }
}

// Guards the fault: hand-edited damage areas gave a report with a loss above
// 100 % (or on a root zone of 0 m²). The command line refuses it with the
// message the window warns with after loading.
TEST_F(ProgramTest, ImpossibleDamageAreasGetNoReport)
{
    for (const char* name : {"overlapping-areas.qlf", "escaping-areas.qlf"}) {
        SCOPED_TRACE(name);
        const QString drawing = m_temp.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/") + QLatin1String(name), drawing));
        EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--report"), drawing}), 1);
        setCurrentLanguage(QStringLiteral("EN"));
        reloadLanguageTable();
        setUserDecimalSeparator(QLatin1Char('.'));
        TreeDrawing loaded;
        const LoadResult result = loadDrawing(drawing, loaded);
        setUserDecimalSeparator(QChar());
        ASSERT_TRUE(result.ok);
        EXPECT_TRUE(result.warning.startsWith(QStringLiteral("The damage areas of %1 give impossible figures:").arg(drawing)));
        EXPECT_EQ(m_err.count(result.warning + QLatin1Char('\n')), 1) << m_err.toStdString();
        EXPECT_FALSE(QFile::exists(m_temp.filePath(QLatin1String(name)).replace(QStringLiteral(".qlf"), QStringLiteral(".html"))));
    }
}

// Guards the faults: a stem diameter written in centimetres gave a report of
// 50 m stems with exit 0, and a site position that could not be read gave an
// export at 0, 0 without a word. The load's warning names them; the report
// is refused with exit 1, the export says that the position is missing.
TEST_F(ProgramTest, ValuesThatCannotBeUsedAreNamed)
{
    const QString drawing = m_temp.filePath(QStringLiteral("Linde.qlf"));
    QByteArray content = bytesOf(kDamaged);
    content.replace("[Tree]\r\n", "[Tree]\r\nRootZoneRule=1\r\nStemDiameters=30;40\r\n");
    content += "[Site]\r\nEasting=abc\r\nNorthing=5312345\r\nEPSG=25832\r\n";
    {
        QFile out(drawing);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--report"), drawing}), 1);
    EXPECT_TRUE(m_err.contains(QStringLiteral("%1 holds values that Quercula cannot use:\n").arg(drawing)))
        << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("[Tree] StemDiameters = 30;40: no tree has a stem diameter")));
    EXPECT_TRUE(m_err.contains(QStringLiteral("[Site] Easting = abc: used instead: no position of the trunk")));
    EXPECT_TRUE(m_err.contains(QStringLiteral("The report cannot be made: the tree data cannot be used:")));
    EXPECT_FALSE(QFile::exists(m_temp.filePath(QStringLiteral("Linde.html"))));

    const QString json = m_temp.filePath(QStringLiteral("tree.geojson"));
    run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--export"), json, drawing});
    EXPECT_TRUE(m_err.contains(QStringLiteral("[Site] Easting = abc: used instead: no position of the trunk (the export has no "
                                                 "coordinate system")))
        << m_err.toStdString();
    // Nothing of it is lost from the file.
    EXPECT_EQ(bytesOf(drawing), content);
}

// Guards the faults: a settings file that is a named pipe held up --report
// for good; a picture that could not be made was reported as "cannot write
// X.bmp"; a logo that could not be read showed as a broken image; a name
// that is not valid UTF-8 could not be opened and said nothing useful.
TEST_F(ProgramTest, SpecialSettingsFileImpossiblePictureBrokenLogoAndByteNames)
{
    // The logo cannot be read: the report is written without it, and says so.
    const QString logo = m_temp.filePath(QStringLiteral("logo.png"));
    {
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    {
        QSettings store(m_settingsFile, QSettings::IniFormat);
        store.setValue(QStringLiteral("Company/Logo"), logo);
    }
    copyOfDamaged(QStringLiteral("Eiche.qlf"));
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--report"), QStringLiteral("Eiche.qlf")}), 0)
        << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("The logo %1 cannot be read and is left out of the report.\n").arg(logo)))
        << m_err.toStdString();
    EXPECT_FALSE(bytesOf(m_temp.filePath(QStringLiteral("Eiche.html"))).contains("logo.png"));

    // The settings file is a named pipe: not read, said once, the report
    // written with the defaults.
    ASSERT_TRUE(QFile::remove(m_settingsFile));
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_settingsFile).constData(), 0600), 0);
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--report"), QStringLiteral("Eiche.qlf")}), 0)
        << m_err.toStdString();
    EXPECT_EQ(m_err.count(QStringLiteral("The settings are not read from %1: it is not a regular file (named pipe). "
                                         "Quercula starts with the default settings and saves no settings in this run.\n")
                              .arg(m_settingsFile)),
              1)
        << m_err.toStdString();
    EXPECT_TRUE(bytesOf(m_temp.filePath(QStringLiteral("Eiche.html"))).contains("Tannwell UG"));

    // A scale no picture can have: the reason, not "cannot write".
    QByteArray tiny = bytesOf(kDamaged);
    tiny.replace("PixelSize=5", "PixelSize=1e-320");
    {
        QFile file(m_temp.filePath(QStringLiteral("tiny.qlf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tiny);
    }
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--report"), QStringLiteral("tiny.qlf")}), 1);
    EXPECT_TRUE(m_err.contains(QStringLiteral("The picture would have no finite size"))) << m_err.toStdString();
    EXPECT_FALSE(m_err.contains(QStringLiteral("Cannot write"))) << m_err.toStdString();

    // A name of bytes that are not UTF-8 (Latin-1 "ü"), passed as the shell
    // passes it.
    const QByteArray latin1Name = QFile::encodeName(m_temp.path()) + "/M\xFCller.qlf";
    ASSERT_TRUE(QFile::copy(kDamaged, m_temp.filePath(QStringLiteral("copy.qlf"))));
    ASSERT_EQ(::rename(QFile::encodeName(m_temp.filePath(QStringLiteral("copy.qlf"))).constData(), latin1Name.constData()), 0);
    const QByteArray before = QByteArray(bytesOf(kDamaged));
    EXPECT_EQ(run({QStringLiteral("-c"), QStringLiteral("exec \"$0\" --lang en --report \"$(printf '%1/M\\374ller.qlf')\"")
                                             .arg(m_temp.path()),
                   QStringLiteral(QUERCULA_PROGRAM)},
                  {}, QStringLiteral("/bin/sh")),
              1);
    EXPECT_TRUE(m_err.contains(QStringLiteral("the file name is not valid UTF-8"))) << m_err.toStdString();
    ::unlink(latin1Name.constData());
}

TEST_F(ProgramTest, PdfInTheLanguageAsked)
{
    copyOfDamaged(QStringLiteral("Baum #12.qlf"));
    const QString pdf = m_temp.filePath(QStringLiteral("Rapport.pdf"));
    ASSERT_EQ(run({QStringLiteral("--pdf"), pdf, QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("Baum #12.qlf")}), 0)
        << m_err.toStdString();
    EXPECT_TRUE(m_out.endsWith(pdf + QLatin1Char('\n'))) << m_out.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral(u"Protocole des résultats"))) << content.toStdString();
    // French figures carry a decimal comma: the damage area of 10 m².
    EXPECT_TRUE(content.contains(QStringLiteral(u"10,0 m²"))) << content.toStdString();
}

// The web engine's notes about its start (the sandbox, the graphics) stay
// off standard error, which has only the program's own messages; a
// developer who asks for Qt's messages gets them.
TEST_F(ProgramTest, PdfKeepsTheEnginesNotesOffStandardError)
{
    copyOfDamaged(QStringLiteral("Eiche.qlf"));
    // A session's runtime folder, which Qt asks for (and warns without).
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_temp.path());
    ASSERT_EQ(run({QStringLiteral("--pdf"), QStringLiteral("Eiche.qlf")}), 0) << m_err.toStdString();
    EXPECT_EQ(m_err, QString());
    EXPECT_TRUE(m_out.endsWith(m_temp.filePath(QStringLiteral("Eiche.pdf")) + QLatin1Char('\n'))) << m_out.toStdString();

    m_environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=true"));
    ASSERT_EQ(run({QStringLiteral("--pdf"), QStringLiteral("Eiche.qlf")}), 0) << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("Sandboxing disabled by user."))) << m_err.toStdString();
}

// As root the web engine would stop the program with its sandbox on, and the
// program never switches the sandbox off itself: the PDF is refused with the
// reason, the report files are still written.
TEST_F(ProgramTest, PdfAsRootWithTheSandboxOnIsRefusedWithTheReason)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a run as root is refused";
    copyOfDamaged(QStringLiteral("Eiche.qlf"));
    EXPECT_EQ(run({QStringLiteral("--pdf"), QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("Eiche.qlf")},
                  {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")}),
              1);
    EXPECT_TRUE(m_err.contains(QStringLiteral("The report's PDF cannot be made."))) << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("Quercula runs as root. The report view starts only with its sandbox")))
        << m_err.toStdString();
    EXPECT_TRUE(QFile::exists(m_temp.filePath(QStringLiteral("Eiche.html"))));
    EXPECT_FALSE(QFile::exists(m_temp.filePath(QStringLiteral("Eiche.pdf"))));
}

#ifdef QUERCULA_REPORT_VIEW_MODULE
// A copy of the program without the report view module beside it (or in an
// installation's module folder) still writes the report, and says that the
// PDF cannot be made.
TEST_F(ProgramTest, PdfWithoutTheReportViewModuleIsAnError)
{
    const QString programDir = m_temp.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    const QString program = programDir + QStringLiteral("/quercula");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_PROGRAM), program));
    copyOfDamaged(QStringLiteral("Eiche.qlf"));
    EXPECT_EQ(run({QStringLiteral("--pdf"), QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("Eiche.qlf")}, {}, program), 1);
    EXPECT_TRUE(m_err.contains(QStringLiteral("The report's PDF cannot be made.\n")
                                 + QDir::toNativeSeparators(m_temp.filePath(QStringLiteral("Eiche.pdf")))))
        << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("libquercula_reportview.so"))) << m_err.toStdString();
    EXPECT_TRUE(QFile::exists(m_temp.filePath(QStringLiteral("Eiche.html"))));
    EXPECT_FALSE(QFile::exists(m_temp.filePath(QStringLiteral("Eiche.pdf"))));
}
#endif

// A line the program cannot carry out is reported with exit code 2 before
// any window shows, also in window mode; Qt's own options are not among
// the faults.
TEST_F(ProgramTest, BadLinesEndWithAMessageAndExitCode2)
{
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_environment.insert(QStringLiteral("QUERCULA_NO_REGISTRATION"), QStringLiteral("1"));
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--lang", "en", "--bogus"}, "Unknown option --bogus.\nquercula --help lists the possible options.\n"},
        {{"-platform", "offscreen", "-style", "fusion", "--lang", "en", "--bogus"}, "Unknown option --bogus.\n"},
        {{"--lang"}, "--lang"},
        {{"--lang", "xx"}, "xx"},
        {{"--lang", "fr", "-x", "--report", "a.qlf"}, "Option inconnue -x.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(c.arguments), 2) << m_err.toStdString();
        EXPECT_TRUE(m_err.contains(QString::fromUtf8(c.message))) << m_err.toStdString();
        EXPECT_TRUE(m_out.isEmpty()) << m_out.toStdString();
    }
}

// Without a display the window cannot open: one line and exit code 2, not
// Qt's lines and its abort. Also with a display named that cannot be
// reached.
TEST_F(ProgramTest, WindowWithoutADisplayIsOneLineAndExitCode2)
{
    m_environment.insert(QStringLiteral("QUERCULA_NO_REGISTRATION"), QStringLiteral("1"));
    const QString expected = QStringLiteral(
        "Quercula cannot open a window: no display can be reached (DISPLAY, WAYLAND_DISPLAY). Reports without a "
        "window: quercula --report.\n");
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en")}), 2);
    EXPECT_EQ(m_err, expected);

    // Qt's own options are no fault of the line; a bad option is the
    // first thing said.
    EXPECT_EQ(run({QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse"),
                   QStringLiteral("--lang"), QStringLiteral("en")}),
              2);
    EXPECT_EQ(m_err, expected);
    const QString bogus = QStringLiteral("Unknown option --bogus.\nquercula --help lists the possible options.\n");
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--bogus")}), 2);
    EXPECT_EQ(m_err, bogus);

    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en")}), 2);
    EXPECT_EQ(m_err, expected);
    EXPECT_EQ(run({QStringLiteral("-display"), QStringLiteral(":97"), QStringLiteral("--lang"), QStringLiteral("en"),
                   QStringLiteral("--bogus")}),
              2);
    EXPECT_EQ(m_err, bogus);
}

// The window's run starts its report window's run in the background once a
// report is possible (the drawing it opens has a damage area), hands it the
// environment as the user had it (the window's run goes without OpenGL on
// X11, the report window's must not), and the report window's run ends with
// the window's, however that ends.
TEST_F(ProgramTest, ReportWindowRunStartsInTheBackgroundAndEndsWithTheWindow)
{
    const auto processesWhoseLineHas = [](const QByteArray& part) {
        QList<qint64> found;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            QFile line(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (number && line.open(QIODevice::ReadOnly) && line.readAll().contains(part))
                found << pid;
        }
        return found;
    };
    const auto waitFor = [](const std::function<bool()>& holds, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!holds() && clock.elapsed() < ms)
            QThread::msleep(50);
        return holds();
    };

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUERCULA_NO_REGISTRATION"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), m_temp.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_temp.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUERCULA_PROGRAM), {QStringLiteral("--lang"), QStringLiteral("en"), copyOfDamaged(QStringLiteral("Eiche.qlf"))});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QByteArray server = "quercula-report-" + QByteArray::number(program.processId()) + '-';

    QList<qint64> reportRuns;
    EXPECT_TRUE(waitFor([&] { return !(reportRuns = processesWhoseLineHas(server)).isEmpty(); }, 30000))
        << "no report window run started";
    for (const qint64 pid : reportRuns) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
        EXPECT_FALSE(environ.readAll().split('\0').contains("QT_XCB_GL_INTEGRATION=none"));
    }

    // Ended as hard as it can be: the report window's run follows by itself.
    program.kill();
    program.waitForFinished(10000);
    EXPECT_TRUE(waitFor([&] { return processesWhoseLineHas(server).isEmpty(); }, 20000))
        << "the report window's run outlived the program";
    for (const qint64 pid : processesWhoseLineHas(server))
        ::kill(pid_t(pid), SIGKILL);
}

// --help-all lists Qt's own options after the program's, the help's own
// lines in the language asked for.
TEST_F(ProgramTest, HelpAllListsQtsOptions)
{
    ASSERT_EQ(run({QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("--help-all")}), 0) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(QStringLiteral("--lang <de|en|fr>"))) << m_out.toStdString();
    EXPECT_TRUE(m_out.contains(QStringLiteral("--platform <"))) << m_out.toStdString();
    EXPECT_TRUE(m_out.simplified().contains(QStringLiteral(u"Affiche cette aide avec les options propres à Qt")))
        << m_out.toStdString();
    EXPECT_FALSE(m_out.contains(QStringLiteral("Displays help"))) << m_out.toStdString();
}

}  // namespace

// --plan and --export write their files and print them; a drawing that does
// not fit the paper at the scale asked for fails with the largest scale that
// does (exit 1); a line that cannot be carried out exits 2.
// A site plan that the plan helper gives up on: the plan and the report are
// written without it, a message names it, and the drawing stays as it was.
TEST_F(ProgramTest, PlansThatCannotBeDrawnAreNamedAndLeftOut)
{
    const struct {
        const char* file;
        std::function<bool(const QString&)> write;
        const char* says;
    } cases[] = {
        {"truncated.png", hostile::writeTruncatedPng, "cannot be read"},
        {"progressive-40000.jpg", [](const QString& p) { return hostile::writeProgressiveJpeg(p, 40000, 40000); },
         "40000 x 40000"},
        {"page-tree-holding-itself.pdf", hostile::writePageTreeHoldingItself, "did not answer in 10 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString plan = m_temp.filePath(QLatin1String(c.file));
        ASSERT_TRUE(c.write(plan));
        const QString drawing = copyOfDamaged(QStringLiteral("oak.qlf"));
        QFile file(drawing);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[Underlay]\r\nFile=" + QByteArray(c.file) + "\r\nMetresPerUnit=0.05\r\nShown=1\r\n");
        file.close();
        const QByteArray before = bytesOf(drawing);
        const QString pdf = m_temp.filePath(QStringLiteral("oak-plan.pdf"));
        EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--plan"), pdf,
                       QStringLiteral("--report"), drawing}),
                  0)
            << m_err.toStdString();
        EXPECT_TRUE(m_err.contains(QLatin1String(c.file))) << m_err.toStdString();
        EXPECT_TRUE(m_err.contains(QLatin1String(c.says))) << m_err.toStdString();
        EXPECT_TRUE(bytesOf(pdf).startsWith("%PDF"));
        EXPECT_TRUE(QFile::exists(m_temp.filePath(QStringLiteral("oak.html"))));
        EXPECT_EQ(bytesOf(drawing), before);
        QFile::remove(drawing);
    }
}

TEST_F(ProgramTest, PlanAndExportWriteTheirFiles)
{
    const QString drawing = copyOfDamaged(QStringLiteral("Eiche 12.qlf"));
    const QString pdf = m_temp.filePath(QStringLiteral("plan.pdf"));
    const QString dxf = m_temp.filePath(QStringLiteral("tree.dxf"));
    ASSERT_EQ(run({QStringLiteral("--plan"), pdf, QStringLiteral("--scale"), QStringLiteral("200"),
                   QStringLiteral("--paper"), QStringLiteral("A3"), QStringLiteral("--export"), dxf, drawing}),
              0)
        << m_err.toStdString();
    EXPECT_EQ(m_out, QDir::toNativeSeparators(pdf) + QLatin1Char('\n') + QDir::toNativeSeparators(dxf) + QLatin1Char('\n'));
    EXPECT_TRUE(bytesOf(pdf).startsWith("%PDF"));
    EXPECT_TRUE(bytesOf(dxf).contains("ENTITIES"));

    ASSERT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--plan"), pdf,
                   QStringLiteral("--scale"), QStringLiteral("50"), QStringLiteral("--paper"), QStringLiteral("A4"),
                   QStringLiteral("--portrait"), drawing}),
              1);
    EXPECT_TRUE(m_err.contains(QStringLiteral("At 1:50 the drawing does not fit A4 Portrait. The largest scale at "
                                                 "which it fits is 1:")))
        << m_err.toStdString();

    EXPECT_EQ(run({QStringLiteral("--plan"), QStringLiteral("plan.png"), drawing}), 2);
    EXPECT_EQ(run({QStringLiteral("--export"), dxf, m_temp.filePath(QStringLiteral("missing.qlf"))}), 1);
}

namespace {

// Guards the fault: "--plan tree.pdf tree.pdf", "--export tree.geojson
// tree.geojson" and a plan through a link to the drawing exited 0 with the
// drawing gone. Every writer refuses its drawing, by any name, and leaves it
// byte for byte.
TEST_F(ProgramTest, NoWriterReplacesTheDrawingItself)
{
    const struct {
        const char* drawing;
        const char* option;
        const char* target;   // a link to the drawing where it differs
    } cases[] = {
        {"tree.pdf", "--plan", "tree.pdf"},
        {"tree.svg", "--plan", "tree.svg"},
        {"tree.geojson", "--export", "tree.geojson"},
        {"tree.dxf", "--export", "tree.dxf"},
        {"oak.qlf", "--plan", "plan.pdf"},
        {"oak.qlf", "--export", "oak.gpkg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.target + " " + c.drawing);
        const QString drawing = copyOfDamaged(QLatin1String(c.drawing));
        const QString target = m_temp.filePath(QLatin1String(c.target));
        if (target != drawing) {
            ASSERT_TRUE(QFile::link(drawing, target));
        }
        const QByteArray before = bytesOf(drawing);
        EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QLatin1String(c.option), target, drawing}), 1);
        EXPECT_TRUE(m_err.contains(target + QStringLiteral(" is not written: that is the drawing itself.\n")))
            << m_err.toStdString();
        EXPECT_EQ(bytesOf(drawing), before);
        EXPECT_TRUE(m_out.isEmpty());
        QFile::remove(target);
        QFile::remove(drawing);
    }
}

// Guards the fault: a drawing with impossible damage areas got exit 1 from
// --report but 0 from --plan and --export, which showed its figures. Both
// refuse it with the report's message and write nothing.
TEST_F(ProgramTest, ImpossibleDamageAreasGetNoPlanAndNoExport)
{
    const QString drawing = m_temp.filePath(QStringLiteral("overlapping-areas.qlf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/overlapping-areas.qlf"), drawing));
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    setUserDecimalSeparator(QLatin1Char('.'));
    TreeDrawing loaded;
    const LoadResult result = loadDrawing(drawing, loaded);
    setUserDecimalSeparator(QChar());
    ASSERT_TRUE(result.ok);
    ASSERT_FALSE(result.warning.isEmpty());
    for (const char* option : {"--plan", "--export"}) {
        for (const char* file : {"out.pdf", "out.svg", "out.dxf", "out.geojson"}) {
            const bool plan = qstrcmp(option, "--plan") == 0;
            const bool planFile = QByteArray(file).endsWith("pdf") || QByteArray(file).endsWith("svg");
            if (plan != planFile)
                continue;
            SCOPED_TRACE(std::string(option) + " " + file);
            const QString target = m_temp.filePath(QLatin1String(file));
            EXPECT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QLatin1String(option), target, drawing}), 1);
            EXPECT_EQ(m_err.count(result.warning + QLatin1Char('\n')), 1) << m_err.toStdString();
            EXPECT_FALSE(QFile::exists(target));
            EXPECT_TRUE(m_out.isEmpty());
        }
    }
}

// Guards the fault: the plan's PDF and the report's PDF had one name, and
// "--report --pdf" replaced the A3 plan with the A4 report without a word.
// Neither writer replaces the other's file without --force; each replaces
// its own, and a PDF the program did not write, as before.
TEST_F(ProgramTest, APlanAndTheReportsPdfDoNotReplaceEachOtherWithoutForce)
{
    const QString drawing = copyOfDamaged(QStringLiteral("Eiche 12.qlf"));
    const QString pdf = m_temp.filePath(QStringLiteral("Eiche 12.pdf"));
    const QStringList plan{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--plan"), pdf, drawing};
    const QStringList report{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--pdf"), drawing};
    {
        QFile other(pdf);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("%PDF-1.4\n% not Quercula's\n%%EOF\n");
    }
    ASSERT_EQ(run(plan), 0) << m_err.toStdString();   // a PDF of someone else's: replaced as ever
    const QByteArray planBytes = bytesOf(pdf);
    EXPECT_EQ(outputKindOf(pdf), OutputKind::SheetPdf);
    ASSERT_EQ(run(plan), 0) << m_err.toStdString();   // its own: replaced
    const QByteArray ownBytes = bytesOf(pdf);

#ifdef QUERCULA_REPORT_VIEW_MODULE
    const bool reportPdfs = true;
#else
    const bool reportPdfs = false;
#endif
    EXPECT_EQ(run(report), 1);
    EXPECT_TRUE(m_err.contains(pdf + QStringLiteral(" is not replaced: Quercula wrote it as the plan at scale. "
                                                    "With --force it is replaced.\n")))
        << m_err.toStdString();
    EXPECT_EQ(bytesOf(pdf), ownBytes);
    EXPECT_EQ(outputKindOf(pdf), OutputKind::SheetPdf);
    EXPECT_TRUE(m_out.contains(QStringLiteral("Eiche 12.html")));   // the page and picture are written
    if (!reportPdfs)
        return;
    ASSERT_EQ(run(report + QStringList{QStringLiteral("--force")}), 0) << m_err.toStdString();
    ASSERT_EQ(outputKindOf(pdf), OutputKind::ReportPdf);
    EXPECT_NE(bytesOf(pdf), planBytes);
    const QByteArray reportBytes = bytesOf(pdf);

    EXPECT_EQ(run(plan), 1);
    EXPECT_TRUE(m_err.contains(pdf + QStringLiteral(" is not replaced: Quercula wrote it as the report's PDF. "
                                                    "With --force it is replaced.\n")))
        << m_err.toStdString();
    EXPECT_EQ(bytesOf(pdf), reportBytes);
    ASSERT_EQ(run(plan + QStringList{QStringLiteral("--force")}), 0) << m_err.toStdString();
    EXPECT_EQ(outputKindOf(pdf), OutputKind::SheetPdf);
}

// Guards the fault: --report, --plan and --export left out a site plan they
// could not read without a word. Each names the plan and why on stderr, once
// a drawing, and writes without it; --strict makes it exit 1 with nothing
// written.
TEST_F(ProgramTest, ASitePlanThatCannotBeReadIsNamed)
{
    const QString unreadable = m_temp.filePath(QStringLiteral("scan.png"));
    {
        QFile file(unreadable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const struct {
        const char* plan;
        const char* reason;
    } plans[] = {
        {"missing.pdf", "The site plan %1 is missing: there is no file of that name.\n"},
        {"scan.png", "The site plan %1 cannot be read.\n"},
    };
    for (const auto& p : plans) {
        SCOPED_TRACE(p.plan);
        const QString drawing = m_temp.filePath(QStringLiteral("with plan.qlf"));
        QFile::remove(drawing);
        ASSERT_TRUE(QFile::copy(kDamaged, drawing));
        {
            QFile file(drawing);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(QByteArray("[Underlay]\r\nFile=") + p.plan + "\r\nMetresPerUnit=0.01\r\nTrunkX=10\r\nTrunkY=10\r\n");
        }
        const QString reason = QString::fromLatin1(p.reason).arg(m_temp.filePath(QLatin1String(p.plan)));
        const QString pdf = m_temp.filePath(QStringLiteral("plan.pdf"));
        const QString dxf = m_temp.filePath(QStringLiteral("tree.dxf"));
        const QString html = m_temp.filePath(QStringLiteral("with plan.html"));
        for (const QString& file : {pdf, dxf, html})
            QFile::remove(file);
        const QStringList line{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--report"),
                               QStringLiteral("--plan"), pdf, QStringLiteral("--export"), dxf, drawing};
        ASSERT_EQ(run(line), 0) << m_err.toStdString();
        EXPECT_EQ(m_err.count(reason), 1) << m_err.toStdString();
        EXPECT_EQ(m_err.count(QStringLiteral("What is written for %1 is written without the site plan.\n").arg(drawing)), 1)
            << m_err.toStdString();
        for (const QString& file : {pdf, dxf, html})
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();

        for (const QString& file : {pdf, dxf, html})
            QFile::remove(file);
        EXPECT_EQ(run(QStringList{QStringLiteral("--strict")} + line), 1);
        EXPECT_EQ(m_err.count(reason), 1) << m_err.toStdString();
        EXPECT_EQ(m_err.count(QStringLiteral("With --strict nothing is written for %1.\n").arg(drawing)), 1)
            << m_err.toStdString();
        for (const QString& file : {pdf, dxf, html})
            EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
        EXPECT_TRUE(m_out.isEmpty()) << m_out.toStdString();
    }
}

}  // namespace

// The report window with the real web engine: the report command shows the
// page and asks for the print preview, Save as PDF writes the report with
// its figures, a report edited to load remote content makes no network
// request, and an engine that cannot start is reported with the file's
// place. Modal dialogs are answered through the windows' runners.

#include "document/Document.h"
#include "ui/MainWindow.h"
#include "reportview/ReportPrinting.h"
#include "reportview/ReportWindow.h"

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kEngineWaitMs = 60000;  // the engine's first start can be slow on a busy machine

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        setUserDecimalSeparator(QLatin1Char(','));
        ASSERT_TRUE(m_temp.isValid());
        m_store = std::make_unique<QSettings>(m_temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    }

    void TearDown() override
    {
        m_window.reset();
        setUserDecimalSeparator(QChar());
    }

    // The main window with a copy of the drawing with one damage area,
    // stored under name.
    void openDamagedDrawing(const QString& name)
    {
        m_window = std::make_unique<MainWindow>(m_document, m_settings, *m_store);
        m_window->setFirstActivationPending(false);
        m_window->show();
        m_drawingFile = m_temp.filePath(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/damaged.qlf"), m_drawingFile));
        ASSERT_TRUE(m_window->openDrawing(m_drawingFile));
        ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    }

    // Runs the report command on a copy of the drawing stored under name and
    // returns the text of the message box it shows (answered with No).
    QString messageOfReportCommand(const QString& name)
    {
        openDamagedDrawing(name);
        QString message;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll.stop();
                message = box->text();
                box->done(QMessageBox::No);
            }
        });
        poll.start();
        m_window->findChild<QAction*>(QStringLiteral("printAction"))->trigger();
        return message;
    }

    // Runs the report command; the report window records the dialogs it
    // would have shown instead of running them.
    ReportWindow* report()
    {
        m_window->findChild<QAction*>(QStringLiteral("printAction"))->trigger();
        auto* shown = qobject_cast<ReportWindow*>(m_window->reportWindow());
        if (shown)
            shown->setDialogRunner([this](QDialog& dialog) {
                m_dialogs << QString::fromLatin1(dialog.metaObject()->className());
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                    // Draw the preview's pages as showing it would.
                    auto* pages = preview->findChild<QPrintPreviewWidget*>();
                    pages->updatePreview();
                    m_previewPages = pages->pageCount();
                    m_previewLayout = preview->printer()->pageLayout();
                }
                return int(QDialog::Rejected);
            });
        return shown;
    }

    QTemporaryDir m_temp;
    std::unique_ptr<QSettings> m_store;
    Document m_document;
    TreeDrawing& m_drawing = m_document.drawing();
    AppSettings m_settings;
    std::unique_ptr<MainWindow> m_window;
    QString m_drawingFile;
    QStringList m_dialogs;
    int m_previewPages = 0;
    QPageLayout m_previewLayout;
};

TEST_F(ReportWindowTest, ReportCommandShowsThePageAndOpensThePreview)
{
    openDamagedDrawing(QStringLiteral("Eiche.qlf"));
    const QImage view = m_window->picture();
    ReportWindow* shown = report();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    const QString html = m_temp.filePath(QStringLiteral("Eiche.html"));
    EXPECT_EQ(shown->reportFile(), html);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.isEmpty(); }, kEngineWaitMs));
    EXPECT_EQ(m_dialogs, QStringList{QStringLiteral("QPrintPreviewDialog")});
    EXPECT_TRUE(shown->pageLoaded());
    EXPECT_EQ(shown->view()->url(), QUrl::fromLocalFile(html));
    EXPECT_EQ(m_previewPages, 1);
    EXPECT_EQ(m_previewLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(m_previewLayout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(m_previewLayout.margins(QPageLayout::Inch), QMarginsF(0.4, 0.4, 0.4, 0.4));
    EXPECT_TRUE(shown->isVisible());   // closing the preview keeps the report
    EXPECT_EQ(m_window->picture(), view);

    // A second report reuses the window, loads the page again and opens
    // the preview again.
    m_dialogs.clear();
    EXPECT_EQ(report(), shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.isEmpty(); }, kEngineWaitMs));
    EXPECT_EQ(m_dialogs, QStringList{QStringLiteral("QPrintPreviewDialog")});
}

TEST_F(ReportWindowTest, SaveAsPdfWritesTheReportWithItsFiguresAndPicture)
{
    // A "#" in the name: the picture's URL must still find the bitmap.
    openDamagedDrawing(QStringLiteral("Baum #12.qlf"));
    ReportWindow* shown = report();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.isEmpty(); }, kEngineWaitMs));

    const QString proposed = m_temp.filePath(QStringLiteral("Baum #12.pdf"));
    QString pdf;
    shown->setFileDialogRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(m_temp.path()).absolutePath());
        EXPECT_EQ(dialog.selectedFiles().value(0), proposed);
        return proposed;
    });
    QObject::connect(shown, &ReportWindow::pdfSaved, [&](const QString& file) { pdf = file; });
    shown->findChild<QAction*>(QStringLiteral("reportPdfAction"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pdf.isEmpty(); }, kEngineWaitMs));
    EXPECT_EQ(pdf, proposed);

    // Text, not a picture of it: the figures can be read from the file.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("ERGEBNISPROTOKOLL"))) << text.toStdString();
    const ReportFigures figures = computeReportFigures(m_drawing);
    for (const double value : {figures.crownArea, figures.rootArea, figures.rootLoss})
        EXPECT_TRUE(text.contains(formatOneDecimal(value) + QStringLiteral(" m²"))) << formatOneDecimal(value).toStdString();
    EXPECT_TRUE(text.contains(formatOneDecimal(figures.rootLossShare) + QStringLiteral(" %")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stieleiche")));

    // The drawing's bitmap is in the page: one picture of 768 x 768.
    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+\\d+\\s+image\\s+768\\s+768\\s")))) << images.toStdString();

    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), 1);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    EXPECT_NEAR(document.pagePointSize(0).width(), a4.width(), 1.0);
    EXPECT_NEAR(document.pagePointSize(0).height(), a4.height(), 1.0);

    // A named pipe as the PDF's name is refused with a message naming it,
    // before anything is made or opened (writing would block for good).
    const QString pipe = m_temp.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    shown->setFileDialogRunner([&](QFileDialog&) { return pipe; });
    QString refusal;
    shown->setDialogRunner([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            refusal = box->text();
        return int(QDialog::Rejected);
    });
    shown->findChild<QAction*>(QStringLiteral("reportPdfAction"))->trigger();
    EXPECT_EQ(refusal, QStringLiteral("Quercula schreibt nicht in %1: Das ist keine gewöhnliche Datei (benannte Pipe).")
                           .arg(pipe));
    EXPECT_FALSE(QFileInfo(pipe).isFile());

    // Printing draws each page at the printer's resolution: a 300 dpi
    // printer gets an A4 page of 2480 x 3508 pixels.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    const QString printed = m_temp.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    applyReportPageSettings(printer);
    ASSERT_TRUE(paintPdfPages(document, printer));
    const QString printedImages = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printed});
    EXPECT_TRUE(printedImages.contains(QRegularExpression(QStringLiteral("image\\s+24(79|80)\\s+3508\\s"))))
        << printedImages.toStdString();
}

// Guards the fault: for a drawing named X.pdf (its report page X.html) the
// report window proposed X.pdf and wrote its PDF over the drawing. It
// proposes X.report.pdf, and the drawing chosen anyway is refused and kept.
TEST_F(ReportWindowTest, SaveAsPdfNeverReplacesTheDrawing)
{
    openDamagedDrawing(QStringLiteral("Eiche.pdf"));
    const QByteArray before = [&] {
        QFile in(m_drawingFile);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    ReportWindow* shown = report();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.isEmpty(); }, kEngineWaitMs));
    QString proposed;
    shown->setFileDialogRunner([&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles().value(0);
        return m_drawingFile;
    });
    QString refusal;
    shown->setDialogRunner([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            refusal = box->text();
        return int(QDialog::Rejected);
    });
    bool saved = false;
    QObject::connect(shown, &ReportWindow::pdfSaved, [&](const QString&) { saved = true; });
    shown->findChild<QAction*>(QStringLiteral("reportPdfAction"))->trigger();
    EXPECT_EQ(proposed, m_temp.filePath(QStringLiteral("Eiche.report.pdf")));
    EXPECT_EQ(refusal, QStringLiteral("Das PDF wird nicht nach %1 geschrieben: Das ist die Zeichnung selbst.")
                           .arg(QDir::toNativeSeparators(m_drawingFile)));
    QTest::qWait(100);
    EXPECT_FALSE(saved);
    QFile in(m_drawingFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
}

// A report file edited by hand to load things from the network. The local
// server stands in for the network: it sees any connection the view makes.
TEST_F(ReportWindowTest, EditedReportMakesNoNetworkRequest)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    const QString html = m_temp.filePath(QStringLiteral("edited.html"));
    const QString other = m_temp.filePath(QStringLiteral("other.html"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<HTML><BODY>elsewhere</BODY></HTML>");
    }
    {
        QFile file(html);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString page = QStringLiteral(
            "<HTML><HEAD>"
            "<META http-equiv=\"refresh\" content=\"1; url=other.html\">"
            "<LINK rel=\"stylesheet\" href=\"http://HOST/style.css\">"
            "<LINK rel=\"preconnect\" href=\"http://HOST/\">"
            "<LINK rel=\"dns-prefetch\" href=\"http://HOST/\">"
            "<LINK rel=\"icon\" href=\"http://HOST/favicon.ico\">"
            "<SCRIPT src=\"http://HOST/script.js\"></SCRIPT>"
            "</HEAD><BODY style=\"background:url(http://HOST/back.png)\">"
            "ERGEBNISPROTOKOLL<IMG SRC=\"http://HOST/a.png\"><IMG SRC=\"https://HOST/b.png\">"
            "<IFRAME src=\"http://HOST/frame.html\"></IFRAME>"
            "<OBJECT data=\"http://HOST/object.swf\"></OBJECT>"
            "</BODY></HTML>");
        page.replace(QStringLiteral("HOST"), host);
        file.write(page.toUtf8());
    }

    // Control: a page allowed to reach the network fetches from the server,
    // so the server would see what the report window asks for.
    {
        QWebEnginePage plain;
        plain.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        plain.load(QUrl::fromLocalFile(html));
        ASSERT_TRUE(QTest::qWaitFor([&] { return connections > 0; }, kEngineWaitMs));
    }
    QTest::qWait(500);
    connections = 0;

    auto window = std::make_unique<ReportWindow>();
    window->setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    window->showReport(html);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->pageLoaded(); }, kEngineWaitMs));
    // Time for the refresh and for anything loaded late.
    QTest::qWait(2500);
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(window->view()->url(), QUrl::fromLocalFile(html));  // the refresh was refused
}

// An engine that would end the program when started is not started: not
// installed, or run as root with its sandbox on (the program never switches
// the sandbox off itself). The test suite runs as root with the sandbox
// switched off in its environment; the second case takes that away.
TEST_F(ReportWindowTest, EngineThatCannotStartIsReportedWithTheFilesPlace)
{
    struct Case {
        const char* name;
        const char* variable;   // set to value, or removed when value is null
        const char* value;
        const char* reason;     // the line after the first, empty for none
    };
    const QByteArray missingProcess = QFile::encodeName(m_temp.filePath(QStringLiteral("missing/QtWebEngineProcess")));
    const Case cases[] = {
        {"engine not installed", "QTWEBENGINEPROCESS_PATH", missingProcess.constData(), ""},
        {"root with the sandbox on", "QTWEBENGINE_DISABLE_SANDBOX", nullptr,
         "Quercula läuft als root. Die Berichtsansicht startet nur mit ihrer Sandbox, und die läuft nicht für root: "
         "Starten Sie Quercula als normaler Benutzer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.value && geteuid() != 0)
            continue;   // only a run as root is refused
        const QByteArray before = qgetenv(c.variable);
        const bool wasSet = qEnvironmentVariableIsSet(c.variable);
        if (c.value)
            qputenv(c.variable, c.value);
        else
            qunsetenv(c.variable);
        const QString message = messageOfReportCommand(QStringLiteral("Eiche.qlf"));
        if (wasSet)
            qputenv(c.variable, before);
        else
            qunsetenv(c.variable);

        QStringList expectedStart{QStringLiteral("Der Bericht kann im Programm nicht angezeigt werden.")};
        if (*c.reason)
            expectedStart << QString::fromUtf8(c.reason);
        EXPECT_TRUE(message.startsWith(expectedStart.join(QLatin1Char('\n')) + QStringLiteral("\n\n")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(m_temp.filePath(QStringLiteral("Eiche.html")))));
        EXPECT_TRUE(message.endsWith(QStringLiteral("Soll er im Browser geöffnet werden?")));
        EXPECT_EQ(m_window->reportWindow(), nullptr);
        EXPECT_TRUE(QFile::exists(m_temp.filePath(QStringLiteral("Eiche.html"))));
        m_window.reset();
        QFile::remove(m_drawingFile);
    }
}

}  // namespace

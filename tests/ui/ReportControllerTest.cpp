// The report command without the main window: the page goes to the report
// window's own process, here a stand-in that shows the page, fails it,
// crashes or never answers, or a program that cannot be started; whenever
// the page cannot be shown there it is offered in the browser and opened on
// yes. A report that cannot go beside the drawing goes where the drawing
// is saved again.

#include "ui/ReportController.h"

#include "ModalDialogs.h"

#include "document/Document.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "reportview/ReportProcess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A stand-in for the report window's process, started as the program is
// (so that the report process lets it in): it says its window is made,
// takes the page and then behaves as --behave says.
const char* const kStandInWindow = R"(#!/usr/bin/python3
import os, socket, struct, sys, time
def text(s):
    data = s.encode('utf-16-be')
    return struct.pack('>I', len(data)) + data
def frame(kind, s):
    payload = struct.pack('>B', kind) + text(s) + struct.pack('>ii', 0, 0) + struct.pack('>iiii', 0, 0, 0, 0) \
        + struct.pack('>iiii', 0, 0, -1, -1) + struct.pack('>Q', 0)
    return struct.pack('>I', len(payload)) + payload
def exactly(s, n):
    data = b''
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            sys.exit(0)
        data += chunk
    return data
def page(s):
    payload = exactly(s, struct.unpack('>I', exactly(s, 4))[0])
    size = struct.unpack('>I', payload[1:5])[0]
    return payload[5:5 + size].decode('utf-16-be')
READY, LOADED, PREVIEW, FAILED = 2, 4, 5, 6
server = sys.argv[sys.argv.index('--report-window') + 1]
behave = sys.argv[sys.argv.index('--behave') + 1]
s = socket.socket(socket.AF_UNIX)
s.connect(server)
s.sendall(frame(READY, ''))
while True:
    shown = page(s)
    if behave == 'shows':
        s.sendall(frame(LOADED, shown) + frame(PREVIEW, shown))
    elif behave == 'fails':
        s.sendall(frame(FAILED, shown))
    elif behave == 'crashes':
        os._exit(1)
    elif behave == 'slow':
        time.sleep(120)
)";

class ReportControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        ASSERT_TRUE(m_temp.isValid());
        // As root the web engine may start only with its sandbox declared
        // off; the report window's process is a stand-in here anyway.
        m_sandboxWasOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

        m_standIn = m_temp.filePath(QStringLiteral("report-window"));
        QFile script(m_standIn);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kStandInWindow);
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        m_drawingFile = m_temp.filePath(QStringLiteral("Eiche.qlf"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/damaged.qlf"), m_drawingFile));
        ASSERT_TRUE(m_document.open(m_drawingFile).ok);

        m_window.resize(400, 300);
        m_window.show();
        ReportController::Host host;
        host.drawingShown = [] { return true; };
        host.saveDrawingAs = [this] {
            ++m_savesAsked;
            return !m_saveAsFile.isEmpty() && m_document.saveAs(m_saveAsFile).ok;
        };
        host.planSources = [] { return nullptr; };
        m_controller = std::make_unique<ReportController>(m_document, m_settings, &m_window, std::move(host));
        m_controller->setBrowserOpener([this](const QString& page) {
            m_openedInBrowser << page;
            return true;
        });

        // Every question is answered yes, every other message box closed; the
        // texts are kept.
        m_answerBoxes.setInterval(10);
        QObject::connect(&m_answerBoxes, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_messages << box->text();
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->done(QMessageBox::Ok);
            }
        });
        m_answerBoxes.start();
    }

    void TearDown() override
    {
        m_controller.reset();
        m_process.reset();
        if (!m_sandboxWasOff)
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    }

    // The report process, started as program with the stand-in's behaviour.
    ReportProcess& useProcess(const QString& program, const QString& behaviour)
    {
        ReportProcess::Launch launch;
        launch.program = program;
        launch.arguments = {QStringLiteral("--behave"), behaviour};
        launch.environment = QProcessEnvironment::systemEnvironment();
        m_controller->setReportProcess(nullptr);   // the process is to outlive its use
        m_process = std::make_unique<ReportProcess>(launch);
        m_process->setTimeouts(5000, 1500);
        m_controller->setReportProcess(m_process.get());
        return *m_process;
    }

    QString reportPage() const { return m_temp.filePath(QStringLiteral("Eiche.html")); }

    QTemporaryDir m_temp;
    bool m_sandboxWasOff = false;
    QString m_standIn;
    QString m_drawingFile;
    Document m_document;
    AppSettings m_settings;
    QWidget m_window;
    std::unique_ptr<ReportController> m_controller;
    std::unique_ptr<ReportProcess> m_process;
    QString m_saveAsFile;   // where the save before a report goes; empty: the dialog is cancelled
    int m_savesAsked = 0;
    QStringList m_openedInBrowser;
    QStringList m_messages;
    QTimer m_answerBoxes;
};

TEST_F(ReportControllerTest, APageTheReportProcessCannotShowIsOfferedInTheBrowser)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no python3";
    const struct Case {
        const char* behaviour;
        bool missingProgram;
    } cases[] = {
        {"fails", false},     // the process says the page cannot be shown
        {"crashes", false},   // it ends while the page is on the way
        {"slow", false},      // it does not answer in time and is ended
        {"shows", true},      // the program cannot be started at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        m_openedInBrowser.clear();
        m_messages.clear();
        ReportProcess& process = useProcess(
            c.missingProgram ? m_temp.filePath(QStringLiteral("no-such-program")) : m_standIn,
            QString::fromLatin1(c.behaviour));
        QSignalSpy failed(&process, &ReportProcess::failed);
        m_controller->createReport();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_openedInBrowser.isEmpty(); }, 10000))
            << m_messages.join(QLatin1Char('|')).toStdString() << " failed " << failed.count();
        EXPECT_EQ(m_openedInBrowser, QStringList{reportPage()});
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(
            m_messages.first().startsWith(QStringLiteral("Der Bericht kann im Programm nicht angezeigt werden.\n\n")))
            << m_messages.first().toStdString();
        EXPECT_TRUE(m_messages.first().contains(QDir::toNativeSeparators(reportPage())));
        EXPECT_EQ(failed.count(), 1);
        EXPECT_FALSE(c.behaviour == std::string("slow") && process.isRunning()) << "a process that hangs is ended";
        EXPECT_TRUE(QFile::exists(reportPage()));
    }
}

// A process that shows the page offers nothing; it is started in the
// background once the report is possible and reused for the next report.
TEST_F(ReportControllerTest, TheReportProcessStartsInTheBackgroundAndShowsEveryPage)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no python3";
    ReportProcess& process = useProcess(m_standIn, QStringLiteral("shows"));
    QSignalSpy ready(&process, &ReportProcess::ready);
    QSignalSpy loaded(&process, &ReportProcess::loaded);
    EXPECT_FALSE(m_controller->printAction()->isEnabled());
    m_controller->setAvailable(true);
    EXPECT_TRUE(m_controller->printAction()->isEnabled());
    EXPECT_TRUE(m_controller->reportAction()->isEnabled());
    EXPECT_FALSE(process.isRunning()) << "the start's own work comes first";
    ASSERT_TRUE(ready.wait(10000));
    const qint64 pid = process.processId();

    for (int report = 0; report < 2; ++report) {
        m_controller->printAction()->trigger();
        ASSERT_TRUE(loaded.count() > report || loaded.wait(10000));
        EXPECT_EQ(loaded.at(report).first().toString(), reportPage());
    }
    QTest::qWait(300);
    EXPECT_EQ(process.processId(), pid);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_openedInBrowser.isEmpty());
    EXPECT_EQ(m_controller->reportWindow(), nullptr);
}

// Where the report cannot go beside the drawing (its page's name is taken
// by a folder), the drawing may be saved in another place and the report
// written there; a cancelled save ends the command.
TEST_F(ReportControllerTest, AReportThatCannotGoBesideTheDrawingGoesWhereItIsSavedAgain)
{
    QStringList pages;
    m_controller->setPageHandler([&pages](const QString& page) { pages << page; });
    ASSERT_TRUE(QDir(m_temp.path()).mkdir(QStringLiteral("Eiche.html")));

    m_controller->createReport();
    EXPECT_EQ(m_savesAsked, 1);
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(m_messages.size(), 1) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_messages.first().endsWith(QStringLiteral("dort geschrieben werden?")))
        << m_messages.first().toStdString();

    ASSERT_TRUE(QDir(m_temp.path()).mkdir(QStringLiteral("elsewhere")));
    m_saveAsFile = m_temp.filePath(QStringLiteral("elsewhere/Eiche.qlf"));
    m_controller->createReport();
    EXPECT_EQ(m_savesAsked, 2);
    EXPECT_EQ(pages, QStringList{m_temp.filePath(QStringLiteral("elsewhere/Eiche.html"))});
    EXPECT_EQ(m_document.fileName(), m_saveAsFile);
}

}  // namespace

// The real program and its main window, measured by hand (not a Google
// Benchmark). Run it on the X11 platform of a virtual display (the OpenGL
// set-up of X11 is part of what is measured), for example
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/window_bench start drawing.qlf
//
//   window_bench start DRAWING [RUNS]
//       the program with the drawing beside bare_window (an empty
//       QMainWindow, built beside this benchmark) and bare_window --text
//       (the same with a menu bar, so with text), started in turn RUNS
//       times each (7 by default): the time from starting the process to
//       its window being mapped (the X server asked every 2 ms), the
//       resident memory 3 s after the start, and the time from closing the
//       window (as a window manager does for Alt+F4) to the parent's wait
//       returning. Best and median of each, and the program's ratios to
//       both.
//   window_bench report DRAWING [RUNS] [WAIT_MS]
//       the first report of a fresh start, RUNS times (5 by default): the
//       program (in German) with a copy of the drawing, which must have a
//       damage area, WAIT_MS after its window is mapped (3000 by default)
//       gets Ctrl+P (xdotool); measured is the time to the print preview's
//       window being mapped, then the exit after the main window is closed
//       and how long the report window's process outlives it.
//   window_bench zoom DRAWING [ROUNDS]
//       the zoom steps of the View menu in the window of this process, from
//       the command to the picture painted and flushed to the window
//       system, each level in turn up to 400 % and back down to 50 %; for
//       a drawing with a site plan also the time the plan then takes to be
//       rendered at the new scale.
//   window_bench steps DRAWING
//       where the start of this process goes, step by step, from the
//       process's start to the picture on screen, then the peak resident
//       memory and whether Qt PDF or an image format plugin was loaded.
//   window_bench idle DRAWING [ZOOM] [SECONDS]
//       the process CPU time of the shown window while nothing happens, the
//       pointer resting over the picture (zoom 1, 2, 3 or 4; 10 s by
//       default).
//   window_bench pointer DRAWING [SECONDS]
//       the pointer moving over the picture every 16 ms in the window of
//       this process, first while nothing else happens, then while the
//       report window's process starts in the background: how late the
//       moves are handled (the stutter the user would see).
//
// The programs started get a settings folder of their own and do not
// register the file type; the user's settings are never touched.
// QUERCULA_BENCH_PROGRAM names another build of the program to measure (an
// earlier one, for a comparison) instead of the one built with this.

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "document/Document.h"
#include "ui/DeferredIconStyle.h"
#include "ui/MainWindow.h"
#include "ui/PictureWidget.h"
#include "ui/SitePlanController.h"
#include "reportview/ReportProcess.h"
#include "reportview/WebEngineStart.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <xcb/xcb.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Figures

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double best(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Seconds since the process started, from the kernel's start time of the
// process (clock ticks since boot) and the time since boot.
double secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray text = stat.readAll();
    // The fields after the command name (which may hold blanks), field 22 is
    // the start time.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1.0;
    const double started = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9 - started;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident memory of a process in MB (VmRSS), 0 when it is gone.
double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

void sleepMs(int ms)
{
    QThread::usleep(static_cast<unsigned long>(ms) * 1000);
}

// ---------------------------------------------------------------------------
// The X server's windows, asked directly (xcb), so that a window is seen
// within 2 ms of being mapped.

class XWindows {
public:
    XWindows()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            std::fputs("window_bench: no X display (run it under xvfb-run)\n", stderr);
            std::exit(2);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_pid = atom("_NET_WM_PID");
        m_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_protocols = atom("WM_PROTOCOLS");
        m_delete = atom("WM_DELETE_WINDOW");
    }
    ~XWindows() { xcb_disconnect(m_connection); }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    struct Window {
        xcb_window_t id = 0;
        qint64 pid = 0;
        QString name;
    };

    // Every window that is viewable (mapped with all its ancestors) and
    // carries a process id: the programs' own windows, also inside a window
    // manager's frames.
    std::vector<Window> viewable()
    {
        std::vector<Window> found;
        std::vector<xcb_window_t> level{m_root};
        while (!level.empty()) {
            std::vector<xcb_query_tree_cookie_t> trees;
            for (const xcb_window_t window : level)
                trees.push_back(xcb_query_tree(m_connection, window));
            std::vector<xcb_window_t> children;
            for (const xcb_query_tree_cookie_t cookie : trees) {
                xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, cookie, nullptr);
                if (!tree)
                    continue;
                const xcb_window_t* list = xcb_query_tree_children(tree);
                children.insert(children.end(), list, list + xcb_query_tree_children_length(tree));
                std::free(tree);
            }
            std::vector<xcb_get_window_attributes_cookie_t> attributes;
            std::vector<xcb_get_property_cookie_t> pids;
            std::vector<xcb_get_property_cookie_t> names;
            for (const xcb_window_t window : children) {
                attributes.push_back(xcb_get_window_attributes(m_connection, window));
                pids.push_back(xcb_get_property(m_connection, 0, window, m_pid, XCB_ATOM_CARDINAL, 0, 1));
                names.push_back(xcb_get_property(m_connection, 0, window, m_name, m_utf8, 0, 256));
            }
            std::vector<xcb_window_t> next;
            for (std::size_t i = 0; i < children.size(); ++i) {
                xcb_get_window_attributes_reply_t* attribute =
                    xcb_get_window_attributes_reply(m_connection, attributes[i], nullptr);
                const bool shown = attribute && attribute->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(attribute);
                xcb_get_property_reply_t* pid = xcb_get_property_reply(m_connection, pids[i], nullptr);
                xcb_get_property_reply_t* name = xcb_get_property_reply(m_connection, names[i], nullptr);
                if (shown) {
                    next.push_back(children[i]);
                    if (pid && xcb_get_property_value_length(pid) == 4) {
                        Window window;
                        window.id = children[i];
                        window.pid = *static_cast<const quint32*>(xcb_get_property_value(pid));
                        if (name)
                            window.name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)),
                                                            xcb_get_property_value_length(name));
                        found.push_back(window);
                    }
                }
                std::free(pid);
                std::free(name);
            }
            level.swap(next);
        }
        return found;
    }

    // The first viewable window that test accepts, asked every 2 ms until
    // timeoutMs; 0 when none came.
    xcb_window_t waitFor(const std::function<bool(const Window&)>& test, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            for (const Window& window : viewable())
                if (test(window))
                    return window.id;
            sleepMs(2);
        }
        return 0;
    }

    // What a window manager sends for Alt+F4.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_delete;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

    void focus(xcb_window_t window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<quint16>(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pid = 0;
    xcb_atom_t m_name = 0;
    xcb_atom_t m_utf8 = 0;
    xcb_atom_t m_protocols = 0;
    xcb_atom_t m_delete = 0;
};

// ---------------------------------------------------------------------------
// Other programs, started as a user starts them.

QString programFile()
{
    const QString other = qEnvironmentVariable("QUERCULA_BENCH_PROGRAM");
    return other.isEmpty() ? QStringLiteral(QUERCULA_PROGRAM) : other;
}

// A settings folder of the run's own, no file-type registration, the
// display of this process.
QProcessEnvironment programEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("QUERCULA_NO_REGISTRATION"), QStringLiteral("1"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

struct StartFigures {
    double mappedMs = 0.0;
    double residentMb = 0.0;
    double exitMs = 0.0;
};

// Starts program, waits for its window, reads its memory 3 s after the
// start, closes the window and waits for the process to end.
bool measureStart(XWindows& x, const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, StartFigures* figures)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    const qint64 pid = process.processId();
    const xcb_window_t window = x.waitFor([pid](const XWindows::Window& w) { return w.pid == pid; }, 30000);
    figures->mappedMs = clock.nsecsElapsed() / 1e6;
    if (!window) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    sleepMs(static_cast<int>(std::max<qint64>(0, 3000 - clock.elapsed())));
    figures->residentMb = residentMegabytes(pid);
    QElapsedTimer closing;
    closing.start();
    x.close(window);
    const bool ended = process.waitForFinished(20000);
    figures->exitMs = closing.nsecsElapsed() / 1e6;
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    return ended;
}

void printSummary(const char* what, const char* yardstick, const std::vector<double>& program,
                  const std::vector<double>& bare, const char* unit)
{
    std::printf("%-22s program best %8.1f median %8.1f %s | %-10s best %8.1f median %8.1f %s | ratio best %.2f "
                "median %.2f\n",
                what, best(program), median(program), unit, yardstick, best(bare), median(bare), unit,
                best(bare) > 0 ? best(program) / best(bare) : 0.0,
                median(bare) > 0 ? median(program) / median(bare) : 0.0);
}

int startComparison(const QString& drawing, int runs)
{
    XWindows x;
    QTemporaryDir home;
    const QProcessEnvironment environment = programEnvironment(home);
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
    } contenders[] = {
        {"program", programFile(), {drawing}},
        {"bare", QStringLiteral(QUERCULA_BARE_WINDOW), {}},
        // The bare window with a menu bar: the cost of a window's first
        // text (the font database and fontconfig), which the empty one
        // never pays.
        {"bare+text", QStringLiteral(QUERCULA_BARE_WINDOW), {QStringLiteral("--text")}},
    };
    constexpr int kinds = int(std::size(contenders));
    std::vector<double> mapped[kinds], resident[kinds], exits[kinds];
    std::printf("run  what       mapped ms  resident MB  exit ms\n");
    for (int run = 0; run < runs; ++run) {
        // In turn, each run starting with another, so that none always
        // follows the same one.
        for (int turn = 0; turn < kinds; ++turn) {
            const int which = (run + turn) % kinds;
            const auto& contender = contenders[which];
            StartFigures figures;
            if (!measureStart(x, contender.program, contender.arguments, environment, &figures)) {
                std::fprintf(stderr, "window_bench: %s did not show its window or end\n", contender.name);
                return 1;
            }
            std::printf("%3d  %-9s %10.1f %12.1f %8.1f\n", run + 1, contender.name, figures.mappedMs,
                        figures.residentMb, figures.exitMs);
            std::fflush(stdout);
            mapped[which].push_back(figures.mappedMs);
            resident[which].push_back(figures.residentMb);
            exits[which].push_back(figures.exitMs);
        }
    }
    for (int yardstick = 1; yardstick < kinds; ++yardstick) {
        const char* name = contenders[yardstick].name;
        printSummary("start to window mapped", name, mapped[0], mapped[yardstick], "ms");
        printSummary("resident after 3 s", name, resident[0], resident[yardstick], "MB");
        printSummary("exit after close", name, exits[0], exits[yardstick], "ms");
    }
    return 0;
}

// Runs a command line and waits for it.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int firstReport(const QString& drawing, int runs, int waitMs)
{
    XWindows x;
    std::vector<double> previews, exits, outlived;
    const QString previewTitle = QStringLiteral("Druckvorschau");
    std::printf("run  Ctrl+P to preview ms  exit ms  report process outlived ms\n");
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        const QString copy = home.filePath(QStringLiteral("Eiche.qlf"));
        if (!QFile::copy(drawing, copy))
            return 1;
        QProcess process;
        process.setProcessEnvironment(programEnvironment(home));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(programFile(), {QStringLiteral("--lang"), QStringLiteral("de"), copy});
        if (!process.waitForStarted(10000))
            return 1;
        const qint64 pid = process.processId();
        const xcb_window_t window = x.waitFor([pid](const XWindows::Window& w) { return w.pid == pid; }, 30000);
        if (!window)
            return 1;
        sleepMs(waitMs);
        x.focus(window);
        sleepMs(100);
        QElapsedTimer clock;
        clock.start();
        if (!run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+p")})) {
            std::fputs("window_bench: xdotool is needed for the keys\n", stderr);
            return 2;
        }
        qint64 reportPid = 0;
        const xcb_window_t preview = x.waitFor(
            [&](const XWindows::Window& w) {
                if (w.name != previewTitle)
                    return false;
                reportPid = w.pid;
                return true;
            },
            60000);
        const double previewMs = clock.nsecsElapsed() / 1e6;
        if (!preview) {
            std::fputs("window_bench: no print preview within a minute\n", stderr);
            return 1;
        }
        sleepMs(1000);
        QElapsedTimer closing;
        closing.start();
        x.close(window);
        const bool ended = process.waitForFinished(20000);
        const double exitMs = closing.nsecsElapsed() / 1e6;
        // The report window's process follows on its own.
        while (reportPid != pid && QFileInfo::exists(QStringLiteral("/proc/%1").arg(reportPid))
               && closing.elapsed() < 20000)
            sleepMs(2);
        const double outlivedMs = closing.nsecsElapsed() / 1e6 - exitMs;
        if (!ended)
            return 1;
        std::printf("%3d %21.1f %8.1f %27.1f\n", i + 1, previewMs, exitMs, outlivedMs);
        std::fflush(stdout);
        previews.push_back(previewMs);
        exits.push_back(exitMs);
        outlived.push_back(outlivedMs);
    }
    std::printf("Ctrl+P to print preview: best %.1f ms, median %.1f ms (Ctrl+P %d ms after the window showed)\n",
                best(previews), median(previews), waitMs);
    std::printf("exit after close: best %.1f ms, median %.1f ms; report process ended after it: median %.1f ms\n",
                best(exits), median(exits), median(outlived));
    return 0;
}

// ---------------------------------------------------------------------------
// The window of this process.

// The process's peak resident memory, kB (VmHWM).
long peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Which of Qt PDF and the image format plugins the process has loaded (they
// should be only for a drawing with a site plan).
QByteArray loadedPlanLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "?";
    QList<QByteArray> found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QByteArray path = line.mid(line.indexOf('/'));
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if ((name.startsWith("libQt6Pdf") || path.contains("/imageformats/") || name.startsWith("libquercula_planpdf"))
            && !found.contains(name))
            found << name;
    }
    return found.isEmpty() ? QByteArray("none") : found.join(' ');
}

struct Stopwatch {
    QElapsedTimer clock;
    double atStart = 0.0;   // process age when the clock started
    void lap(const char* what) const
    {
        std::printf("%8.1f ms  %s\n", 1000.0 * (atStart + clock.nsecsElapsed() / 1e9), what);
    }
};

// Notes each paint of the picture widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The program's start steps in this process: language, Qt's translations,
// settings, the window with the drawing, shown and painted.
struct ShownWindow {
    QTemporaryDir home;
    std::unique_ptr<QSettings> store;
    AppSettings settings;
    Document document;
    std::unique_ptr<MainWindow> window;
    PictureWidget* picture = nullptr;
    PaintCounter paints;

    bool open(const QString& drawing, const Stopwatch* watch)
    {
        auto lap = [watch](const char* what) {
            if (watch)
                watch->lap(what);
        };
        chooseLanguageFromSystemLocale();
        lap("language chosen, language table filled");
        const QString language = currentLanguage().toLower();
        if (language == QLatin1String("de") || language == QLatin1String("fr")) {
            auto* translator = new QTranslator(qApp);
            if (translator->load(QStringLiteral("qtbase_") + language,
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(translator);
        }
        lap("Qt's translations");
        store = std::make_unique<QSettings>(home.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        loadAppSettings(*store, settings, defaultLogoPath());
        lap("settings");
        document.drawing().showNorthArrow = settings.showNorthArrow;
        QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
        window = std::make_unique<MainWindow>(document, settings, *store);
        lap("main window made");
        window->loadCommandLineFile(drawing);
        if (window->picture().isNull()) {
            std::fprintf(stderr, "%s: no drawing\n", qPrintable(drawing));
            return false;
        }
        lap("drawing loaded, first picture painted");
        picture = window->findChild<PictureWidget*>(QStringLiteral("picture"));
        picture->installEventFilter(&paints);
        window->show();
        while (paints.paints == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        lap("window shown with its picture");
        return true;
    }

    // Processes events until the picture widget has been painted again; the
    // window's backing store is flushed in the same pass.
    void waitForPaint()
    {
        const int before = paints.paints;
        while (paints.paints == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
};

int zoomSteps(const QString& drawing, int rounds)
{
    ShownWindow shown;
    if (!shown.open(drawing, nullptr))
        return 1;
    const char* const levels[] = {"zoom50Action", "zoom75Action", "zoomFitAction", "zoom150Action",
                                  "zoom200Action", "zoom300Action", "zoom400Action"};
    // Up from "Ganzer Bildschirm" to 400 %, down to 50 % and up again.
    const int path[] = {3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1, 2};
    std::vector<double> all;
    std::vector<double> byLevel[7];
    std::vector<double> sharp;
    QSize largest;
    for (int round = 0; round < rounds; ++round) {
        for (const int level : path) {
            QAction* entry = shown.window->findChild<QAction*>(QLatin1String(levels[level]));
            QElapsedTimer clock;
            clock.start();
            entry->trigger();
            shown.waitForPaint();
            const double ms = clock.nsecsElapsed() / 1e6;
            all.push_back(ms);
            byLevel[level].push_back(ms);
            // A site plan is shown scaled from the picture before at once
            // and rendered at the new scale once the zoom rests.
            clock.restart();
            const int paintsBefore = shown.paints.paints;
            shown.window->planController()->sharpenNow();
            QCoreApplication::processEvents();
            if (shown.paints.paints != paintsBefore)
                sharp.push_back(clock.nsecsElapsed() / 1e6);
            if (shown.window->picture().width() > largest.width())
                largest = shown.window->picture().size();
        }
    }
    for (int level = 0; level < 7; ++level)
        std::printf("to %-14s best %7.1f ms  median %7.1f ms\n", levels[level], best(byLevel[level]),
                    median(byLevel[level]));
    std::printf("zoom step to the painted picture: best %.1f ms, median %.1f ms, worst %.1f ms (%zu steps, view %d x "
                "%d, largest picture %d x %d)\n",
                best(all), median(all), *std::max_element(all.begin(), all.end()), all.size(),
                shown.picture->parentWidget()->parentWidget()->width(),
                shown.picture->parentWidget()->parentWidget()->height(), largest.width(), largest.height());
    if (!sharp.empty())
        std::printf("site plan rendered at the new scale afterwards: best %.1f ms, median %.1f ms, worst %.1f ms\n",
                    best(sharp), median(sharp), *std::max_element(sharp.begin(), sharp.end()));
    std::printf("peak resident memory %.1f MiB\n", peakResidentKilobytes() / 1024.0);
    return 0;
}

int idleCost(const QString& drawing, int zoom, double seconds)
{
    ShownWindow shown;
    if (!shown.open(drawing, nullptr))
        return 1;
    const char* const zoomEntries[] = {"zoomFitAction", "zoom200Action", "zoom300Action", "zoom400Action"};
    shown.window->findChild<QAction*>(QLatin1String(zoomEntries[zoom - 1]))->trigger();
    // The pointer comes to rest over the picture.
    PictureWidget* picture = shown.picture;
    const QPoint over(picture->width() / 3, picture->height() / 3);
    QMouseEvent move(QEvent::MouseMove, over, picture->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QCoreApplication::processEvents();

    const double cpuBefore = processCpuSeconds();
    QElapsedTimer idle;
    idle.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), qApp, &QCoreApplication::quit);
    QApplication::exec();
    const double cpu = processCpuSeconds() - cpuBefore;
    const double wall = idle.nsecsElapsed() / 1e9;
    std::printf("idle at zoom %d00 %%, picture %d x %d: %.3f s CPU in %.1f s = %.3f %% of a core\n", zoom,
                shown.window->picture().width(), shown.window->picture().height(), cpu, wall, 100.0 * cpu / wall);
    return 0;
}

// Moves the pointer over the picture every 16 ms for seconds; returns how
// late each move was handled after it was due, ms.
std::vector<double> pointerLateness(ShownWindow& shown, double seconds)
{
    PictureWidget* picture = shown.picture;
    std::vector<double> late;
    QElapsedTimer clock;
    clock.start();
    const double periodMs = 16.0;
    int step = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        if (now < step * periodMs)
            return;
        const double due = step * periodMs;
        ++step;
        const QPoint at(picture->width() / 4 + (step * 7) % (picture->width() / 2),
                        picture->height() / 4 + (step * 5) % (picture->height() / 2));
        QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
        late.push_back(clock.nsecsElapsed() / 1e6 - due);
        if (now > seconds * 1000)
            QCoreApplication::exit();
    });
    tick.start();
    QApplication::exec();
    return late;
}

void printLateness(const char* what, std::vector<double> late)
{
    std::sort(late.begin(), late.end());
    const auto at = [&](double share) { return late[std::min(late.size() - 1, std::size_t(share * late.size()))]; };
    std::printf("%-42s moves %4zu  median %6.2f ms  99 %% %6.2f ms  worst %6.2f ms  later than 16 ms: %zu\n", what,
                late.size(), at(0.5), at(0.99), late.back(),
                static_cast<std::size_t>(std::count_if(late.begin(), late.end(), [](double v) { return v > 16.0; })));
}

int pointerWhileWarming(const QString& drawing, double seconds)
{
    ShownWindow shown;
    if (!shown.open(drawing, nullptr))
        return 1;
    printLateness("pointer moves, nothing else", pointerLateness(shown, seconds));
    ReportProcess::Launch launch;
    launch.program = programFile();
    launch.environment = QProcessEnvironment::systemEnvironment();
    ReportProcess reports(launch);
    bool ready = false;
    QObject::connect(&reports, &ReportProcess::ready, [&] { ready = true; });
    QElapsedTimer clock;
    clock.start();
    reports.warmUp();
    printLateness("pointer moves, report process starting", pointerLateness(shown, seconds));
    std::printf("report process ready: %s after %.0f ms\n", ready ? "yes" : "no", clock.nsecsElapsed() / 1e6);
    return 0;
}

int usage()
{
    std::fputs("usage: window_bench start DRAWING [RUNS] | report DRAWING [RUNS] [WAIT_MS] | zoom DRAWING [ROUNDS]\n"
               "                    | steps DRAWING | idle DRAWING [ZOOM] [SECONDS] | pointer DRAWING [SECONDS]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    Stopwatch watch;
    watch.clock.start();
    watch.atStart = secondsSinceProcessStart();
    if (argc < 3)
        return usage();
    const QByteArray mode = argv[1];
    const QString drawing = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const auto number = [&](int index, double fallback) { return argc > index ? std::atof(argv[index]) : fallback; };

    if (mode == "start" || mode == "report") {
        QCoreApplication app(argc, argv);
        if (mode == "start")
            return startComparison(drawing, static_cast<int>(number(3, 7)));
        return firstReport(drawing, static_cast<int>(number(3, 5)), static_cast<int>(number(4, 3000)));
    }
    if (mode != "steps" && mode != "idle" && mode != "zoom" && mode != "pointer")
        return usage();

    // A settings store of its own, so that the user's is never touched.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    watch.lap("main() reached (loading and linking the program)");
    // The main process of the program never starts the web engine.
    useGraphicsWithoutWebEngine();
    QApplication app(argc, argv);
    restoreGraphicsEnvironment();
    watch.lap("application object made (platform)");

    if (mode == "steps") {
        ShownWindow shown;
        if (!shown.open(drawing, &watch))
            return 1;
        std::printf("%8.1f ms  CPU time of the process so far\n", 1000.0 * processCpuSeconds());
        std::printf("peak resident memory %.1f MiB\n", peakResidentKilobytes() / 1024.0);
        std::printf("Qt PDF and image format plugins loaded: %s\n", loadedPlanLibraries().constData());
        return 0;
    }
    if (mode == "zoom")
        return zoomSteps(drawing, static_cast<int>(number(3, 3)));
    if (mode == "pointer")
        return pointerWhileWarming(drawing, number(3, 5.0));
    const int zoom = static_cast<int>(number(3, 1));
    if (zoom < 1 || zoom > 4)
        return usage();
    return idleCost(drawing, zoom, number(4, 10.0));
}

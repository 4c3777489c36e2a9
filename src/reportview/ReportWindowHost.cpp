#include "ReportWindowHost.h"

#include "ReportChannel.h"
#include "ReportWindow.h"
#include "WebEngineStart.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace {

class ReportWindowHost : public QObject {
public:
    explicit ReportWindowHost(ReportChannel& channel) : m_channel(channel)
    {
        m_window = std::make_unique<ReportWindow>();
        m_window->installEventFilter(this);
        connect(m_window.get(), &ReportWindow::loaded, this,
                [this](const QString& page) { tell(ReportMessage::Type::Loaded, page); });
        connect(m_window.get(), &ReportWindow::previewOpening, this,
                [this](const QString& page) { tell(ReportMessage::Type::PreviewOpening, page); });
        connect(m_window.get(), &ReportWindow::failed, this,
                [this](const QString& page) { tell(ReportMessage::Type::Failed, page); });
        connect(&m_channel, &ReportChannel::received, this, &ReportWindowHost::received);
    }

    ~ReportWindowHost() override
    {
        // The window (and its page) goes before the foreign window it stays
        // in front of.
        m_window.reset();
        delete m_owner;
    }

    ReportWindowHost(const ReportWindowHost&) = delete;
    ReportWindowHost& operator=(const ReportWindowHost&) = delete;

    void hideWindow() { m_window->hide(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window.get() && event->type() == QEvent::Hide && !m_window->isVisible())
            tell(ReportMessage::Type::Hidden, QString());
        return false;
    }

private:
    void tell(ReportMessage::Type type, const QString& text)
    {
        ReportMessage message;
        message.type = type;
        message.text = text;
        m_channel.send(message);
    }

    void received(const ReportMessage& message)
    {
        if (message.type != ReportMessage::Type::Show)
            return;
        m_window->setOwnerPlacement(message.ownerCentre, message.ownerFrame, message.ownerScreenArea);
        stayInFrontOf(message.ownerWindow);
        m_window->showReport(message.text);
    }

    // The report window stays in front of the program's main window, as a
    // window of the main window's own would (the window manager keeps it
    // above it and gives it the focus). Only where windows of another
    // process can be named: X11 and Windows.
    void stayInFrontOf(quint64 owner)
    {
        if (m_owner || owner == 0)
            return;
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("xcb") && platform != QLatin1String("windows"))
            return;
        m_owner = QWindow::fromWinId(static_cast<WId>(owner));
        if (!m_owner)
            return;
        m_window->winId();   // makes the native window
        if (QWindow* window = m_window->windowHandle())
            window->setTransientParent(m_owner);
    }

    ReportChannel& m_channel;
    std::unique_ptr<ReportWindow> m_window;
    QWindow* m_owner = nullptr;   // the main window of the program, foreign
};

}  // namespace

int serveReportWindow(ReportChannel& channel)
{
    if (channel.isClosed())
        return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    keepWebEngineNotesOffStandardError();
    ReportWindowHost host(channel);
    QObject::connect(&channel, &ReportChannel::closed, &host, [&host] {
        host.hideWindow();
        QCoreApplication::exit(0);
    });
    ReportMessage ready;
    ready.type = ReportMessage::Type::Ready;
    channel.send(ready);
    // The connection may have closed while the window was made.
    if (channel.isClosed())
        return 0;
    return QApplication::exec();
}

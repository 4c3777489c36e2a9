#pragma once
// ReportChannel: the messages between the program and the process that
// shows its report window (ReportProcess.h), over a local socket.
//
// Each message is one frame: its length (32 bits, big-endian) and a
// QDataStream of the message's fields. A frame longer than maxFrameBytes,
// or one whose fields cannot be read, ends the connection: both sides are
// the same program, so such data comes from nobody to be trusted.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QLocalSocket;

struct ReportMessage {
    enum class Type : quint8 {
        // The program asks the report window's process:
        Show = 1,        // show page (text) over the program's window (the fields below)
        // The report window's process tells the program:
        Ready,           // the report window is made (the web engine runs)
        Unavailable,     // the report view cannot be loaded; text says why
        Loaded,          // page text has loaded (the preview opens next)
        PreviewOpening,  // the print preview of page text opens
        Failed,          // page text cannot be shown; the window has hidden itself
        Hidden,          // the report window was closed (hidden)
    };
    Type type = Type::Show;
    QString text;

    // Show: where the program's main window is, for placing the report
    // window over it (ReportWindow::setOwnerPlacement), and its native
    // window, which the report window stays in front of (0 for none).
    QPoint ownerCentre;      // the centre of the main window's frame
    QMargins ownerFrame;     // its frame's width on each side
    QRect ownerScreenArea;   // the free area of its screen
    quint64 ownerWindow = 0;
};

class ReportChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxFrameBytes = 1 << 20;

    // Takes over the connected socket.
    explicit ReportChannel(QLocalSocket* socket, QObject* parent = nullptr);

    void send(const ReportMessage& message);
    // Writes what is waiting to be sent (before a process ends).
    void flush();
    // Closes the connection; the other side sees closed().
    void close();
    QLocalSocket* socket() const { return m_socket; }
    bool isClosed() const { return m_closed; }

signals:
    void received(const ReportMessage& message);
    // The connection ended: closed by the other side (or its process
    // ended), by close(), or after data that makes no sense.
    void closed();

private:
    void readFrames();

    QLocalSocket* m_socket = nullptr;
    bool m_closed = false;
};

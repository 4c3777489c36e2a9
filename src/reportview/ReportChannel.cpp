#include "ReportChannel.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

namespace {

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

QByteArray encode(const ReportMessage& message)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << static_cast<quint8>(message.type) << message.text << message.ownerCentre << message.ownerFrame
        << message.ownerScreenArea << message.ownerWindow;
    return payload;
}

bool decode(const QByteArray& payload, ReportMessage* message)
{
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    quint8 type = 0;
    in >> type >> message->text >> message->ownerCentre >> message->ownerFrame >> message->ownerScreenArea
        >> message->ownerWindow;
    if (in.status() != QDataStream::Ok || !in.atEnd() || type < quint8(ReportMessage::Type::Show)
        || type > quint8(ReportMessage::Type::Hidden))
        return false;
    message->type = static_cast<ReportMessage::Type>(type);
    return true;
}

}  // namespace

ReportChannel::ReportChannel(QLocalSocket* socket, QObject* parent) : QObject(parent), m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &ReportChannel::readFrames);
    connect(m_socket, &QLocalSocket::disconnected, this, &ReportChannel::close);
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
        // A peer that closes its end is a disconnection, reported as such.
        if (error != QLocalSocket::PeerClosedError)
            close();
    });
    // Frames that came with the connection.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ReportChannel::readFrames, Qt::QueuedConnection);
}

void ReportChannel::send(const ReportMessage& message)
{
    if (m_closed)
        return;
    const QByteArray payload = encode(message);
    const quint32 size = qToBigEndian(static_cast<quint32>(payload.size()));
    m_socket->write(reinterpret_cast<const char*>(&size), sizeof size);
    m_socket->write(payload);
}

void ReportChannel::flush()
{
    if (!m_closed)
        m_socket->flush();
}

void ReportChannel::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_socket->disconnect(this);
    m_socket->abort();
    emit closed();
}

void ReportChannel::readFrames()
{
    while (!m_closed) {
        quint32 size = 0;
        if (m_socket->peek(reinterpret_cast<char*>(&size), sizeof size) < qint64(sizeof size))
            return;
        size = qFromBigEndian(size);
        if (size > maxFrameBytes) {
            close();
            return;
        }
        if (m_socket->bytesAvailable() < qint64(sizeof size) + size)
            return;
        m_socket->skip(sizeof size);
        const QByteArray payload = m_socket->read(size);
        ReportMessage message;
        if (!decode(payload, &message)) {
            close();
            return;
        }
        // A receiver may close the channel.
        const QPointer<ReportChannel> self(this);
        emit received(message);
        if (!self)
            return;
    }
}

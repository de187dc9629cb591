/*
 * Turns one client's byte stream into frames and writes frames back to it. Arriving bytes go
 * through the queue, and each whole frame is handed to onFrame together with this object; onClosed
 * reports the disconnect.
 */
#include "StandinFrameConnection.h"

#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageParse.h"
#include "RunLoop.h"

#include <QTcpSocket>

StandinFrameConnection::StandinFrameConnection(
    QTcpSocket *socket, FrameHandler onFrame, ClosedHandler onClosed)
    : m_socket(socket)
    , m_onFrame(std::move(onFrame))
    , m_onClosed(std::move(onClosed))
{
    QObject::connect(m_socket, &QTcpSocket::readyRead, [this] { readAvailable(); });
    QObject::connect(m_socket, &QTcpSocket::disconnected, [this] { m_onClosed(*this); });
}

StandinFrameConnection::~StandinFrameConnection()
{
    // Must come before abort, which can emit disconnected and would call onClosed on an object
    // being destroyed. deleteLater allows destruction from within one of the socket's own signals.
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    m_socket->abort();
    m_socket->deleteLater();
}

void StandinFrameConnection::send(
    qint32 cid, const QVariantMap &body, qint64 senderUid, qint32 extend1)
{
    const auto model = LQSocketFrameBuilder::create(cid, senderUid, body, extend1);
    m_socket->write(LQSocketMessageParse::encoderDataWithModel(*model));
}

void StandinFrameConnection::close()
{
    // Unlike abort, this lets written bytes go out first, so a final frame sent just before still
    // leaves.
    m_socket->disconnectFromHost();
}

void StandinFrameConnection::readAvailable()
{
    m_queue.addAcceptMessageWithData(m_socket->readAll());
    // One read may bring several frames or part of one, so the loop drains whole frames and leaves
    // a partial one queued for the next read.
    while (true) {
        if (m_queue.isAcceptStreamBroken()) {
            m_queue.clearAcceptMessages();
            m_socket->abort();
            return;
        }
        if (!m_queue.isHaveAcceptMessage())
            return;
        if (const auto frame = m_queue.readAcceptMessage())
            m_onFrame(*this, frame);
    }
}

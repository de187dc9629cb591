/*
 * Accepts local connections, gathers each request until it is complete, and answers it once. Data
 * arrives in pieces: readFrom() runs for each piece, adds it to the bytes kept on the socket and
 * returns until head and body are there. Then the handler makes the response, the deferral may
 * keep its sending back, and respond() writes it and closes the connection.
 */
#include "StandinHttpServer.h"

#include <QPointer>
#include <QTcpSocket>

namespace
{
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 32 * 1024 * 1024;
const char *const kBufferProperty = "standinBuffer";
} // namespace

StandinHttpServer::StandinHttpServer(Handler handler, Deferral deferral)
    : m_handler(std::move(handler))
    , m_deferral(std::move(deferral))
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
}

bool StandinHttpServer::listen(quint16 port, QString *error)
{
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = m_server.errorString();
    return false;
}

void StandinHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        QObject::connect(
            socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void StandinHttpServer::readFrom(QTcpSocket *socket)
{
    // The unfinished request lives in a property of the socket, so it goes away with the
    // connection.
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    socket->setProperty(kBufferProperty, buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        // Without this limit a client that never sends the blank line would make the buffer grow
        // without end.
        if (buffer.size() > kMaxHeadBytes)
            respond(socket, StandinHttpResponse::error(413));
        return;
    }
    const QByteArray head = buffer.left(headEnd);
    qsizetype length = 0;
    for (const QByteArray &line : head.split('\n')) {
        // The 15 is the length of "content-length:". Without such a header the length stays 0 and
        // the request is complete at the blank line.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    if (length < 0 || length > kMaxBodyBytes) {
        respond(socket, StandinHttpResponse::error(413));
        return;
    }
    // The 4 bytes are the blank line. With headEnd at 200 and a length of 50, the request is
    // complete at 254 bytes.
    if (buffer.size() - headEnd - 4 < length)
        return;
    socket->setProperty(kBufferProperty, QVariant());
    StandinHttpRequest request;
    if (!request.parse(head, buffer.mid(headEnd + 4, length))) {
        respond(socket, StandinHttpResponse::error(400));
        return;
    }
    const StandinHttpResponse response = m_handler(request);
    // A held reply may be sent long after the client has gone and the socket was deleted; the
    // guarded pointer is null then and nothing is written.
    QPointer<QTcpSocket> guarded(socket);
    const auto send = [this, guarded, response] {
        if (guarded)
            respond(guarded, response);
    };
    if (!m_deferral || !m_deferral(request, send))
        send();
}

void StandinHttpServer::respond(QTcpSocket *socket, const StandinHttpResponse &response)
{
    // Bytes that arrive after the answer must not start another request on this socket.
    QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
    socket->write(response.head());
    if (response.cutAfterBytes >= 0)
        socket->write(response.body.left(response.cutAfterBytes));
    else
        socket->write(response.body);
    // The socket closes only after the written bytes have gone out, so the response is not lost
    // here.
    socket->disconnectFromHost();
}

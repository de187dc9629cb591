/*
 * Answers each connection once, with a head and then a body produced at the pace the socket
 * drains. The read and write handlers of a connection share one count of bytes left, which the
 * read handler sets and each finished write carries on from.
 */
#include "LargeBodyServer.h"

#include <QTcpSocket>

namespace lqtest
{

namespace
{

constexpr qint64 kPieceBytes = 64 * 1024;

// Writes the next piece whenever the last one has gone out.
void writePieces(QTcpSocket *socket, const std::shared_ptr<qint64> &left)
{
    static const QByteArray piece(kPieceBytes, '\x5a');
    // Less than two pieces are ever queued. A body of 150,000 bytes goes out as 65,536, 65,536 and
    // 18,928.
    while (*left > 0 && socket->bytesToWrite() < kPieceBytes) {
        const qint64 size = std::min(*left, kPieceBytes);
        socket->write(piece.constData(), size);
        *left -= size;
    }
    // For an empty body the head is still queued on the first call, so the close comes from a
    // later bytesWritten.
    if (*left == 0 && socket->bytesToWrite() == 0)
        socket->disconnectFromHost();
}

} // namespace

LargeBodyServer::LargeBodyServer(Options options)
    : m_options(std::move(options))
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

LargeBodyServer::~LargeBodyServer() = default;

QString LargeBodyServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
}

void LargeBodyServer::serve(QTcpSocket *socket)
{
    auto request = std::make_shared<QByteArray>();
    // -1 means no answer has begun, 0 that the whole body is queued.
    auto left = std::make_shared<qint64>(-1);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, left] {
        if (*left >= 0)
            writePieces(socket, left);
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, left] {
        *request += socket->readAll();
        // The head may arrive in several reads; whatever follows the first request is ignored.
        if (*left >= 0 || !request->contains("\r\n\r\n"))
            return;
        ++m_requests;
        QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: "
            + m_options.contentType + "\r\n";
        if (m_options.statesLength)
            head += "Content-Length: " + QByteArray::number(m_options.bodyBytes) + "\r\n";
        socket->write(head + "\r\n");
        *left = m_options.bodyBytes;
        writePieces(socket, left);
    });
}

} // namespace lqtest

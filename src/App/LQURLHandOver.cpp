/*
 * Passes a URL from a second start to the client running on the same data folder, over a local
 * socket named after that folder. The sender connects, writes one encoded URL ended by a newline
 * and blocks until it is written or times out; the listener reads line by line and opens each URL
 * through the shared application.
 */
#include "LQURLHandOver.h"

#include "Application.h"
#include "Log.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace
{

constexpr int kHandOverWaitMs = 2000;
constexpr qint64 kHandOverMaxBytes = 8192;

} // namespace

// Both starts must pass the same dataDir text: the name takes the first 16 hex digits of its
// SHA-1, so another spelling gives another socket.
LQURLHandOver::LQURLHandOver(const QString &dataDir)
    : m_name(QStringLiteral("lqclient-")
        + QString::fromLatin1(
            QCryptographicHash::hash(dataDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)))
{
}

LQURLHandOver::~LQURLHandOver() = default;

bool LQURLHandOver::sendToRunning(const QUrl &url) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kHandOverWaitMs))
        return false;
    socket.write(url.toEncoded() + '\n');
    return socket.waitForBytesWritten(kHandOverWaitMs);
}

void LQURLHandOver::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // On Unix a socket file left by a crash would make listen fail, so the name is cleared first.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        LQLog(QStringLiteral("--->链接接收未启动: %1").arg(m_server->errorString()));
        return;
    }
    QLocalServer *server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (socket->bytesAvailable() > kHandOverMaxBytes) {
                    socket->abort();
                    return;
                }
                // A line that has not fully arrived stays buffered until a later readyRead.
                while (socket->canReadLine()) {
                    const QUrl url = QUrl::fromEncoded(socket->readLine().trimmed());
                    ui::Application::shared().handleOpenURL(url);
                }
            });
        }
    });
}

#include "StandinSocketServerBase.h"

#include "RunLoop.h"

#include <QTcpSocket>

bool StandinSocketServerBase::listen(quint16 port, QString *error)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = QStringLiteral("%1 socket: %2").arg(name(), m_server.errorString());
    return false;
}

void StandinSocketServerBase::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_connections.push_back(std::make_unique<StandinFrameConnection>(
            socket,
            [this](StandinFrameConnection &client, const LQSocketMessagePtr &frame) {
                handleFrame(client, frame);
            },
            [this](StandinFrameConnection &client) { drop(client); }));
    }
}

void StandinSocketServerBase::drop(StandinFrameConnection &client)
{
    connectionClosed(client);
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
        [&](const auto &c) { return c.get() == &client; });
    if (it == m_connections.end())
        return;
    // Freed on the next turn: we are inside its socket's signal.
    auto *doomed = it->release();
    m_connections.erase(it);
    platform::RunLoop::main().post([doomed] { delete doomed; }).detach();
}

StandinFrameConnection *StandinSocketServerBase::connectionOf(qint64 uid) const
{
    for (const auto &c : m_connections)
        if (uid != 0 && c->uid == uid)
            return c.get();
    return nullptr;
}

void StandinSocketServerBase::cutConnectionsOf(qint64 uid)
{
    for (const auto &c : m_connections)
        if (uid != 0 && c->uid == uid)
            c->close();
}

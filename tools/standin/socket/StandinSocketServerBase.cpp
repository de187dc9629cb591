/*
 * Runs a loopback listener and hands each client's frames to the subclass through handleFrame().
 * m_connections owns a connection until drop() takes it out and leaves its deletion to the main
 * run loop. goDownFor() closes listener and connections, and its timer handle m_back doubles as
 * the down flag: while it is active, port() answers from m_downPort. comeBack() then listens again
 * or sets the timer for another try.
 */
#include "StandinSocketServerBase.h"

#include "RunLoop.h"

#include <QTcpSocket>

#include <cstdio>

StandinSocketServerBase::StandinSocketServerBase()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
}

bool StandinSocketServerBase::listen(quint16 port, QString *error)
{
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = QStringLiteral("%1 socket: %2").arg(name(), m_server.errorString());
    return false;
}

void StandinSocketServerBase::accept()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied each
    // time.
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
    // The subclass is told while the client is still listed, so connectionOf() can still find it.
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
    // A uid of 0 matches nothing; of several connections with one uid, the one accepted first is
    // returned.
    for (const auto &c : m_connections)
        if (uid != 0 && c->uid == uid)
            return c.get();
    return nullptr;
}

std::vector<StandinFrameConnection *> StandinSocketServerBase::connectionsNow() const
{
    std::vector<StandinFrameConnection *> now;
    for (const auto &c : m_connections)
        now.push_back(c.get());
    return now;
}

void StandinSocketServerBase::cutConnectionsOf(qint64 uid)
{
    for (StandinFrameConnection *c : connectionsNow())
        if (uid != 0 && c->uid == uid)
            c->close();
}

void StandinSocketServerBase::goDownFor(qint64 downMs)
{
    // Read before close(), as a closed server reports port 0. A second call while down keeps the
    // port first remembered.
    if (!isDown())
        m_downPort = m_server.serverPort();
    m_server.close();
    for (StandinFrameConnection *c : connectionsNow())
        c->close();
    // State is read back before listening, so no client is accepted on the old state.
    m_back = platform::RunLoop::main().after(downMs, [this] {
        if (comingBack)
            comingBack();
        reloadState();
        comeBack(0);
    });
}

// Another program may hold the port meanwhile: it is tried again until free,
// for a while, rather than left down for good.
void StandinSocketServerBase::comeBack(int tries)
{
    QString error;
    if (listen(m_downPort, &error)) {
        if (tries > 0)
            std::fprintf(stderr, "lq-standin: %s socket back on port %d\n", qPrintable(name()),
                int(m_downPort));
        return;
    }
    if (tries == 0)
        std::fprintf(stderr, "lq-standin: %s; trying again every %lld ms\n", qPrintable(error),
            kComeBackEveryMs);
    // tries counts from 0, so the 240th attempt (tries = 239) is the last, about 120 seconds after
    // the first.
    if (tries + 1 >= kComeBackTries) {
        std::fprintf(stderr, "lq-standin: %s socket stays down after %d tries: %s\n",
            qPrintable(name()), kComeBackTries, qPrintable(error));
        return;
    }
    m_back
        = platform::RunLoop::main().after(kComeBackEveryMs, [this, tries] { comeBack(tries + 1); });
}

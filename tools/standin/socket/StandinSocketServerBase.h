#pragma once

#include "StandinFrameConnection.h"
#include "StandinServer.h"

#include "RunLoop.h"

#include <QTcpServer>

#include <memory>
#include <vector>

// Listens on loopback and keeps one StandinFrameConnection per client.
class StandinSocketServerBase : public StandinServer
{
public:
    StandinSocketServerBase();
    bool listen(quint16 port, QString *error) override;
    quint16 port() const override { return isDown() ? m_downPort : m_server.serverPort(); }
    int connectionCount() const { return int(m_connections.size()); }
    // Closes the user's connections from this end, as a failing network would (tests).
    void cutConnectionsOf(qint64 uid);
    // As a restart of the service: every connection and the listener close;
    // after downMs the kept state is read back and the same port listens
    // again, tried every kComeBackEveryMs while another program holds it.
    void goDownFor(qint64 downMs);
    static constexpr qint64 kComeBackEveryMs = 500;
    static constexpr int kComeBackTries = 240;
    bool isDown() const { return m_back.active(); }
    // Told as the socket comes back, before its own state is read back.
    std::function<void()> comingBack;

protected:
    virtual void handleFrame(StandinFrameConnection &client, const LQSocketMessagePtr &frame) = 0;
    virtual void connectionClosed(StandinFrameConnection &) { }
    // What a restart reads back from the kept state.
    virtual void reloadState() { }
    const std::vector<std::unique_ptr<StandinFrameConnection>> &connections() const
    {
        return m_connections;
    }
    StandinFrameConnection *connectionOf(qint64 uid) const;
    // The connections now, to close some: a close may drop one at once, and
    // each stays valid until the next turn.
    std::vector<StandinFrameConnection *> connectionsNow() const;

private:
    void accept();
    void comeBack(int tries);
    void drop(StandinFrameConnection &client);

    QTcpServer m_server;
    platform::TimerHandle m_back;
    quint16 m_downPort = 0;
    std::vector<std::unique_ptr<StandinFrameConnection>> m_connections;
};

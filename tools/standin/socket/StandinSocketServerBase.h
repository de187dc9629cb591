#pragma once

#include "StandinFrameConnection.h"
#include "StandinServer.h"

#include <QTcpServer>

#include <memory>
#include <vector>

// Listens on loopback and keeps one StandinFrameConnection per client.
class StandinSocketServerBase : public StandinServer
{
public:
    bool listen(quint16 port, QString *error) override;
    quint16 port() const override { return m_server.serverPort(); }
    int connectionCount() const { return int(m_connections.size()); }
    // Closes the user's connections from this end, as a failing network would (tests).
    void cutConnectionsOf(qint64 uid);

protected:
    virtual void handleFrame(StandinFrameConnection &client, const LQSocketMessagePtr &frame) = 0;
    virtual void connectionClosed(StandinFrameConnection &) { }
    const std::vector<std::unique_ptr<StandinFrameConnection>> &connections() const
    {
        return m_connections;
    }
    StandinFrameConnection *connectionOf(qint64 uid) const;

private:
    void accept();
    void drop(StandinFrameConnection &client);

    QTcpServer m_server;
    std::vector<std::unique_ptr<StandinFrameConnection>> m_connections;
};

#pragma once

#include "StandinHttpRequest.h"
#include "StandinHttpResponse.h"
#include "StandinServer.h"

#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server: one request per connection, answered by a handler.
class StandinHttpServer : public StandinServer
{
public:
    using Handler = std::function<StandinHttpResponse(const StandinHttpRequest &)>;
    // Takes a finished reply's sending over and answers true to keep it back;
    // false sends it at once.
    using Deferral = std::function<bool(const StandinHttpRequest &, std::function<void()> send)>;

    explicit StandinHttpServer(Handler handler, Deferral deferral = {});

    QString name() const override { return QStringLiteral("http"); }
    bool listen(quint16 port, QString *error) override;
    quint16 port() const override { return m_server.serverPort(); }

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const StandinHttpResponse &response);

    Handler m_handler;
    Deferral m_deferral;
    QTcpServer m_server;
};

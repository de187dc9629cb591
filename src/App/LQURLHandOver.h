#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QLocalServer;

// A URL handed to the client at launch (--open-url) while a client of the
// same data folder runs goes to that client over a local socket, as another
// app's return opens the running app; the second start then ends.
class LQURLHandOver
{
public:
    explicit LQURLHandOver(const QString &dataDir);
    ~LQURLHandOver();

    // True when a running client took the URL.
    bool sendToRunning(const QUrl &url) const;
    // Takes URLs from later starts and opens them in this client.
    void listen();

private:
    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

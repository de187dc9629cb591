#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lqtest
{

// A private nginx-rtmp server on a free loopback port (scripts/rtmp-live),
// optionally with the test-picture feeder, for one test program or benchmark.
// Stopped when destroyed.
class RtmpTestServer
{
public:
    // notifyBase: where nginx asks whether a publish may start (the stand-in).
    explicit RtmpTestServer(QString notifyBase = {})
        : m_notifyBase(std::move(notifyBase))
    {
    }
    ~RtmpTestServer();

    bool start();
    // Stops nginx only (publishers see the connection drop).
    void stopServer();
    // Starts nginx again on the same port.
    bool restartServer();
    // Feeds the named streams of application "live" (one feeder process a
    // call) with the test picture, or with a lavfi source of one's own.
    bool feed(const QStringList &streams, const QString &picture = {});
    void stop();

    int port() const { return m_port; }
    QString base() const; // rtmp://127.0.0.1:<port>/live
    QString url(const QString &stream) const { return base() + QLatin1Char('/') + stream; }
    QString folder() const { return m_dir.path(); }

private:
    bool run(const QStringList &args, QString *out = nullptr) const;

    QString m_notifyBase;
    QTemporaryDir m_dir;
    int m_port = 0;
};

} // namespace lqtest

/*
 * Runs the rtmp-live script once for each action on a private RTMP server; the temporary folder
 * passed each time tells the script which server is meant. start() learns the port from the
 * script's output and base() builds its addresses on it, so url() and feed() need a successful
 * start() first.
 */
#include "RtmpTestServer.h"

#include <QFile>
#include <QProcess>

namespace lqtest
{

RtmpTestServer::~RtmpTestServer()
{
    stop();
}

bool RtmpTestServer::run(const QStringList &args, QString *out) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(LQ_SCRIPTS_DIR "/rtmp-live"), args);
    // False also when the script could not be started; if it is still running after 20 seconds,
    // p's destructor kills it.
    if (!p.waitForFinished(20000))
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool RtmpTestServer::start()
{
    QStringList args { QStringLiteral("start"), m_dir.path() };
    // 0 before the first start; later the port already learned is asked for again, so addresses
    // handed out earlier still hold.
    if (m_port)
        args << QStringLiteral("--port") << QString::number(m_port);
    if (!m_notifyBase.isEmpty())
        args << QStringLiteral("--notify") << m_notifyBase;
    QString out;
    if (!run(args, &out))
        return false;
    // Output that is no number becomes 0 and counts as a failed start.
    m_port = out.toInt();
    return m_port > 0;
}

void RtmpTestServer::stopServer()
{
    // The feeder's pid file is moved aside so that only nginx stops.
    const QString feeder = m_dir.filePath(QStringLiteral("feeder.pid"));
    QFile::rename(feeder, feeder + QStringLiteral(".keep"));
    run({ QStringLiteral("stop"), m_dir.path() });
    QFile::rename(feeder + QStringLiteral(".keep"), feeder);
}

bool RtmpTestServer::restartServer()
{
    return start();
}

bool RtmpTestServer::feed(const QStringList &streams, const QString &picture)
{
    QStringList args { QStringLiteral("feed"), m_dir.path() };
    if (!picture.isEmpty())
        args << QStringLiteral("--picture") << picture;
    for (const QString &s : streams)
        args << url(s);
    return run(args);
}

void RtmpTestServer::stop()
{
    if (m_port)
        run({ QStringLiteral("stop"), m_dir.path() });
}

QString RtmpTestServer::base() const
{
    return QStringLiteral("rtmp://127.0.0.1:%1/live").arg(m_port);
}

} // namespace lqtest

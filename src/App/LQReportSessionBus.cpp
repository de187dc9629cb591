/*
 * Settles at construction which bus address the timed programs get, and apply then writes it into
 * their environment. A running bus leaves the address empty, so apply changes nothing; otherwise
 * it is the one a daemon started here prints, or the refusing one. The destructor ends that
 * daemon, so this object has to outlive the programs that use its bus.
 */
#include "LQReportSessionBus.h"

#include <QStandardPaths>

namespace
{

constexpr int kDaemonStartMs = 5000;
constexpr int kDaemonStopMs = 2000;

} // namespace

LQReportSessionBus::LQReportSessionBus(
    const LQSessionBusCheck::Environment &environment, const QString &daemon)
{
    if (LQSessionBusCheck::running(environment)) {
        m_description = QStringLiteral("the session's bus");
        return;
    }
    const QString program = QStandardPaths::findExecutable(daemon);
    if (!program.isEmpty()) {
        // --nofork: it ends with this object, never left behind.
        m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(program,
            { QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1") });
        QByteArray out;
        // The address may come in pieces, so reading goes on to the newline. The limit holds for
        // each wait, not their sum; a daemon that exits or fails to start also ends the loop.
        while (m_daemon.waitForReadyRead(kDaemonStartMs)) {
            out += m_daemon.readAllStandardOutput();
            if (out.contains('\n'))
                break;
        }
        m_address = out.split('\n').value(0).trimmed();
        if (!m_address.isEmpty()) {
            m_description = QStringLiteral("a session bus of the report's own (%1)").arg(program);
            return;
        }
        m_daemon.kill();
        m_daemon.waitForFinished(kDaemonStopMs);
    }
    m_address = LQSessionBusCheck::kNoBus;
    m_description = QStringLiteral("no session bus (%1 for all: no dbus-daemon to start one)")
                        .arg(QString::fromLatin1(LQSessionBusCheck::kNoBus));
}

LQReportSessionBus::~LQReportSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // The daemon is asked to end first and killed only after 2 s.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(kDaemonStopMs)) {
        m_daemon.kill();
        m_daemon.waitForFinished(kDaemonStopMs);
    }
}

QProcessEnvironment LQReportSessionBus::apply(QProcessEnvironment environment) const
{
    if (!m_address.isEmpty())
        environment.insert(QString::fromLatin1(LQSessionBusCheck::kAddressVariable),
            QString::fromLatin1(m_address));
    return environment;
}

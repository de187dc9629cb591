/*
 * Replaces the TcpSocket factory for the lifetime of one object and clears it in the destructor. A
 * socket joins m_sockets in connectToHost() and leaves it in its own destructor, so last() and
 * liveCount() cover attempts whose owner has not let go yet. The test pushes events in through
 * accept(), deliver() and end(), which call the delegate synchronously, while disconnect() reports
 * through the run loop. Sockets hold a reference to the network, so it must outlive them.
 */
#pragma once

#include "RunLoop.h"
#include "TcpSocket.h"

#include <QStringList>

#include <algorithm>
#include <vector>

// Stands in for the network while installed: every TcpSocket an owner creates
// is a FakeNetwork::Socket the test accepts, refuses, feeds or drops by hand.
// An attempt nobody answers times out on the hand clock like a real one.
class FakeNetwork
{
public:
    class Socket : public platform::TcpSocket
    {
    public:
        explicit Socket(FakeNetwork &net)
            : m_net(net)
        {
        }
        ~Socket() override { std::erase(m_net.m_sockets, this); }

        bool connectToHost(const QString &host, quint16 port, qint64 timeoutMs, QString *) override
        {
            address = QStringLiteral("%1:%2").arg(host).arg(port);
            m_net.m_sockets.push_back(this);
            m_net.attempts << address;
            m_timeout
                = platform::RunLoop::main().after(timeoutMs, [this] { end("connect timed out"); });
            return true;
        }
        void readData(qint64, qint64, long) override { ++readsQueued; }
        void writeData(const QByteArray &data, qint64, long) override { written += data; }
        void disconnect() override
        {
            if (m_ended)
                return;
            // A connect time-out still pending after this does no harm, because end() returns as
            // soon as it finds m_ended set.
            connected = false;
            m_ended = true;
            // Posted rather than called here, so the owner is not re-entered from within its own
            // disconnect() call.
            m_report = platform::RunLoop::main().post([this] {
                if (delegate())
                    delegate()->socketDidDisconnect(*this, QString());
            });
        }
        bool isConnected() const override { return connected; }

        void accept()
        {
            // Without this the hand clock would later reach the time-out, and end() would report
            // an accepted connection as lost.
            m_timeout.cancel();
            connected = true;
            if (delegate())
                delegate()->socketDidConnect(*this, address.section(':', 0, 0), 0);
        }
        void deliver(const QByteArray &bytes)
        {
            if (delegate())
                delegate()->socketDidRead(*this, bytes, 100);
        }
        void end(const QString &error)
        {
            if (m_ended)
                return;
            m_timeout.cancel();
            m_ended = true;
            connected = false;
            if (delegate())
                delegate()->socketDidDisconnect(*this, error);
        }

        QString address;
        bool connected = false;
        QByteArray written;
        int readsQueued = 0;

    private:
        FakeNetwork &m_net;
        bool m_ended = false;
        platform::TimerHandle m_timeout;
        platform::TimerHandle m_report;
    };

    FakeNetwork()
    {
        platform::TcpSocket::setFactory([this] { return std::make_unique<Socket>(*this); });
    }
    ~FakeNetwork() { platform::TcpSocket::setFactory({}); }

    // The newest connection an owner still holds.
    Socket *last() const { return m_sockets.empty() ? nullptr : m_sockets.back(); }
    int liveCount() const { return int(m_sockets.size()); }

    QStringList attempts;

private:
    std::vector<Socket *> m_sockets;
};

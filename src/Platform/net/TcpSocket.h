#pragma once

#include "TcpSocketDelegate.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform
{

// A TCP client connection driven by the main run loop: a connect with a
// time-out, reads of a given length (or of whatever arrives) and writes, each
// with a tag and a time-out, reported to a delegate. Time-outs run on
// platform::RunLoop, so tests drive them with the hand clock.
class TcpSocket
{
public:
    static constexpr qint64 kNoTimeout = -1;
    using Factory = std::function<std::unique_ptr<TcpSocket>()>;

    // A new connection; the QTcpSocket one unless a test installed a factory.
    static std::unique_ptr<TcpSocket> create();
    // Tests replace the connections every owner gets; an empty factory restores.
    static void setFactory(Factory factory);

    virtual ~TcpSocket() = default;

    void setDelegate(TcpSocketDelegate *delegate) { m_delegate = delegate; }
    TcpSocketDelegate *delegate() const { return m_delegate; }

    // A whole number the owner attaches to the connection (0 from creation).
    int userData() const { return m_userData; }
    void setUserData(int value) { m_userData = value; }

    // Starts connecting; false with an error when it cannot even start.
    virtual bool connectToHost(
        const QString &host, quint16 port, qint64 timeoutMs, QString *error = nullptr)
        = 0;
    // length 0 reads whatever bytes arrive (at least one).
    virtual void readData(qint64 length, qint64 timeoutMs, long tag) = 0;
    virtual void writeData(const QByteArray &data, qint64 timeoutMs, long tag) = 0;
    // Closes the connection; the delegate hears socketDidDisconnect on the next turn.
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;

private:
    TcpSocketDelegate *m_delegate = nullptr;
    int m_userData = 0;
};

} // namespace platform

#pragma once

#include "Guard.h"
#include "TcpSocket.h"

#include "RunLoop.h"

#include <deque>

class QTcpSocket;

namespace platform
{

// TcpSocket over QTcpSocket. Delegate callbacks may destroy this object, so
// every callback is the last thing its caller does with `this`, checked
// through an alive token.
class TcpSocketQt : public TcpSocket
{
public:
    TcpSocketQt();
    ~TcpSocketQt() override;

    bool connectToHost(
        const QString &host, quint16 port, qint64 timeoutMs, QString *error = nullptr) override;
    void readData(qint64 length, qint64 timeoutMs, long tag) override;
    void writeData(const QByteArray &data, qint64 timeoutMs, long tag) override;
    void disconnect() override;
    bool isConnected() const override;

private:
    enum class State { Idle, Connecting, Connected, Closed };
    struct PendingRead {
        qint64 length = 0;
        long tag = 0;
        TimerHandle timeout;
    };
    struct PendingWrite {
        qint64 remaining = 0;
        long tag = 0;
        TimerHandle timeout;
    };

    void onConnected();
    void onReadyRead();
    void onBytesWritten(qint64 count);
    void serviceReads();
    // Ends the connection once and tells the delegate.
    void close(const QString &error);
    void releaseSocket();
    TimerHandle timeoutAfter(qint64 timeoutMs, const QString &what);

    QTcpSocket *m_socket = nullptr;
    State m_state = State::Idle;
    QString m_host;
    quint16 m_port = 0;
    QByteArray m_buffer;
    std::deque<PendingRead> m_reads;
    std::deque<PendingWrite> m_writes;
    TimerHandle m_connectTimeout;
    TimerHandle m_closeReport;
    bool m_servicingReads = false;
    platform::Guard m_guard;
};

} // namespace platform

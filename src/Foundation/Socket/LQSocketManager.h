#pragma once

#include "LQSocketDelegate.h"

#include "RunLoop.h"
#include "TcpSocket.h"

#include <functional>
#include <memory>

// One TCP connection of a socket centre: connects with a 1.0 s time-out,
// reads without end, writes, and after a drop it did not ask for reconnects
// by itself up to three times 1.0 s apart, telling its owner every change.
class LQSocketManager : private platform::TcpSocketDelegate
{
public:
    enum Status : int {
        StatusGaveUp = 0, // dropped after three reconnection attempts
        StatusCutOff = 1, // a disconnect of a connection the owner cut off
        StatusConnected = 2,
        StatusReconnecting = 3, // dropped; a reconnection is scheduled
        StatusConnectFailed = 5,
    };
    using ConnectBlock = std::function<void(bool connected)>;
    using StatusBlock = std::function<void(int status)>;

    static constexpr qint64 kConnectTimeoutMs = 1000;
    static constexpr qint64 kReconnectDelayMs = 1000;
    static constexpr int kMaxReconnects = 3;
    static constexpr long kTag = 100;

    static std::unique_ptr<LQSocketManager> socket();
    ~LQSocketManager() override;

    void socketConnectWithHost(const QString &host, int port, ConnectBlock block);
    void socketReconnectWithBlock(ConnectBlock block);
    void sendSocketData(const QByteArray &data, long tag);
    bool isConnected() const;
    // An attempt is under way (not yet connected, not given up).
    bool isConnecting() const;
    void monitorSocketStatus(StatusBlock block) { m_statusBlock = std::move(block); }
    void cutOffSocket();
    void connectFailed();
    // Drops the connection as if the peer had (status 3, reconnect): used when
    // the stream from the peer cannot be trusted any more.
    void resetConnection();
    // Forgets a scheduled reconnection (sign-out: the next user must not
    // inherit a connection).
    void cancelScheduledReconnect() { m_reconnect.cancel(); }

    void setDelegate(LQSocketDelegate *delegate) { m_delegate = delegate; }
    LQSocketDelegate *delegate() const { return m_delegate; }
    QString host() const { return m_host; }
    int port() const { return m_port; }

private:
    LQSocketManager() = default;
    void report(int status);

    void socketDidConnect(platform::TcpSocket &socket, const QString &host, quint16 port) override;
    void socketDidRead(platform::TcpSocket &socket, const QByteArray &data, long tag) override;
    void socketDidDisconnect(platform::TcpSocket &socket, const QString &error) override;

    QString m_host;
    int m_port = 0;
    ConnectBlock m_connectBlock;
    std::unique_ptr<platform::TcpSocket> m_socket;
    StatusBlock m_statusBlock;
    int m_reconnectCount = 0;
    LQSocketDelegate *m_delegate = nullptr;
    platform::TimerHandle m_reconnect;
    // Connections whose delegate was detached; freed on a later turn since
    // one of them may be the caller of a callback that led here.
    std::vector<std::unique_ptr<platform::TcpSocket>> m_retired;
    platform::TimerHandle m_retiredCleanup;
};

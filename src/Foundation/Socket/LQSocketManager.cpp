/*
 * Keeps one TcpSocket at a time and turns its callbacks into status numbers for the owner and byte
 * blocks for the delegate. Each read requests the next, so data flows until the socket is dropped
 * or replaced. An unrequested drop schedules another attempt at the remembered host and port until
 * the retry limit is reached. Sockets taken out of use are parked and destroyed on a later
 * run-loop turn.
 */
#include "LQSocketManager.h"

#include "Log.h"

namespace
{
constexpr int kUserValueCutOff = 1;
}

std::unique_ptr<LQSocketManager> LQSocketManager::socket()
{
    return std::unique_ptr<LQSocketManager>(new LQSocketManager);
}

LQSocketManager::~LQSocketManager()
{
    if (m_socket)
        m_socket->setDelegate(nullptr);
}

void LQSocketManager::socketConnectWithHost(const QString &host, int port, ConnectBlock block)
{
    // An unusable address returns before the present connection is touched, and block is not
    // called.
    if (host.isEmpty() || port <= 0 || port > 65535) {
        LQLog(QStringLiteral("--->Socket连接失败, host或port为空"));
        return;
    }
    cutOffSocket();
    // This attempt replaces a scheduled one, which would otherwise cut it.
    m_reconnect.cancel();
    m_host = host;
    m_port = port;
    m_connectBlock = std::move(block);
    m_socket = platform::TcpSocket::create();
    m_socket->setDelegate(this);
    QString error;
    if (!m_socket->connectToHost(host, quint16(port), kConnectTimeoutMs, &error))
        LQLog(QStringLiteral("--->Socket连接错误:%1").arg(error));
}

void LQSocketManager::socketReconnectWithBlock(ConnectBlock block)
{
    socketConnectWithHost(m_host, m_port, std::move(block));
}

void LQSocketManager::sendSocketData(const QByteArray &data, long tag)
{
    if (data.isEmpty()) {
        LQLog(QStringLiteral("--->发送Socket数据失败，data数据为空"));
        return;
    }
    if (!m_socket) {
        LQLog(QStringLiteral("--->发送Socket数据失败，mSocket对象为空"));
        return;
    }
    m_socket->writeData(data, platform::TcpSocket::kNoTimeout, tag);
}

bool LQSocketManager::isConnected() const
{
    return m_socket && m_socket->isConnected();
}

bool LQSocketManager::isConnecting() const
{
    // Between a drop and its scheduled retry m_socket is null, so this is false then, as is
    // isConnected().
    return m_socket && !m_socket->isConnected();
}

void LQSocketManager::cutOffSocket()
{
    if (!m_socket)
        return;
    m_socket->setUserData(kUserValueCutOff);
    // Detached before disconnecting, so the cut reaches neither socketDidDisconnect nor the status
    // block.
    m_socket->setDelegate(nullptr);
    m_socket->disconnect();
    m_retired.push_back(std::move(m_socket));
    m_retiredCleanup = platform::RunLoop::main().post([this] { m_retired.clear(); });
}

void LQSocketManager::resetConnection()
{
    if (!m_socket)
        return;
    m_socket->setDelegate(nullptr);
    m_socket->disconnect();
    m_retired.push_back(std::move(m_socket));
    m_retiredCleanup = platform::RunLoop::main().post([this] { m_retired.clear(); });
    // The socket carries no cut-off mark, so this takes the reconnect path. m_socket is already
    // empty, which keeps the socket from being retired twice.
    socketDidDisconnect(*m_retired.back(), QStringLiteral("reset"));
}

void LQSocketManager::connectFailed()
{
    report(StatusConnectFailed);
}

void LQSocketManager::report(int status)
{
    if (m_statusBlock)
        m_statusBlock(status);
}

void LQSocketManager::socketDidConnect(platform::TcpSocket &socket, const QString &, quint16)
{
    // Emptied before the call, so the block runs once and a later reconnection cannot call it
    // again.
    if (auto block = std::exchange(m_connectBlock, nullptr))
        block(true);
    report(StatusConnected);
    m_reconnectCount = 0;
    // The block or the status observer may have cut or replaced this socket; reading goes on only
    // if it is still the current one.
    if (&socket == m_socket.get() && socket.isConnected())
        socket.readData(0, platform::TcpSocket::kNoTimeout, kTag);
}

void LQSocketManager::socketDidRead(platform::TcpSocket &socket, const QByteArray &data, long tag)
{
    if (data.isEmpty()) {
        LQLog(QStringLiteral("-->接受Socket数据错误，接收到的Data为空"));
    } else if (m_delegate) {
        m_delegate->socketAcceptMessageWithData(data, tag);
    }
    // The owner may have cut or reset the connection meanwhile.
    if (&socket == m_socket.get() && socket.isConnected())
        socket.readData(0, platform::TcpSocket::kNoTimeout, kTag);
}

void LQSocketManager::socketDidDisconnect(platform::TcpSocket &socket, const QString &)
{
    if (&socket == m_socket.get()) {
        m_socket->setDelegate(nullptr);
        m_retired.push_back(std::move(m_socket));
        m_retiredCleanup = platform::RunLoop::main().post([this] { m_retired.clear(); });
    }
    // Read from the parameter, since m_socket has been moved away by now; the retired list keeps
    // the object alive.
    if (socket.userData() == kUserValueCutOff) {
        LQLog(QStringLiteral("--->socket断开连接, 用户主动断开"));
        m_reconnectCount = 0;
        report(StatusCutOff);
        return;
    }
    // With a limit of 3, the first drop and the next two failed attempts each schedule a retry,
    // raising the count to 1, 2 and 3. The third failed attempt finds 3 and gives up. A successful
    // connection sets the count back to 0.
    if (m_reconnectCount >= kMaxReconnects) {
        LQLog(QStringLiteral("--->socket断开连接, 自动重连失败"));
        m_reconnectCount = 0;
        // A caller still waiting on this address learns that it failed.
        if (auto block = std::exchange(m_connectBlock, nullptr))
            block(false);
        report(StatusGaveUp);
        return;
    }
    report(StatusReconnecting);
    ++m_reconnectCount;
    // The retries answer the connect call that is still waiting, if any.
    m_reconnect = platform::RunLoop::main().after(kReconnectDelayMs,
        [this] { socketReconnectWithBlock(std::exchange(m_connectBlock, nullptr)); });
    LQLog(QStringLiteral("--->socket断开连接, 自动重连%1次").arg(m_reconnectCount));
}

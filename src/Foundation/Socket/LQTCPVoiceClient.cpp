/*
 * Runs a voice channel over an LQSocketManager: construction registers this object as delegate and
 * connects, and each connect schedules one later check that reports failure if there is still no
 * connection. Bytes read come back through socketAcceptMessageWithData, which decodes them for the
 * client's own delegate.
 */
#include "LQTCPVoiceClient.h"

#include "LQVoiceDataReader.h"
#include "Log.h"

LQTCPVoiceClient::LQTCPVoiceClient(
    const QString &host, int port, std::shared_ptr<LQTCPVoiceClientDelegate> delegate)
    : m_ip(host)
    , m_port(port)
    , m_delegate(std::move(delegate))
{
    m_socketManager->setDelegate(this);
    m_socketManager->monitorSocketStatus(nullptr);
    connect();
}

void LQTCPVoiceClient::connect()
{
    m_socketManager->socketConnectWithHost(m_ip, m_port, nullptr);
    // A new attempt overwrites the handle of the previous check, so m_check belongs to the latest
    // connect.
    m_check = platform::RunLoop::main().after(kConnectCheckMs, [this] { checkConnect(); });
}

void LQTCPVoiceClient::checkConnect()
{
    if (!m_socketManager->isConnected())
        m_socketManager->connectFailed();
}

void LQTCPVoiceClient::reconnect()
{
    if (!m_ip.isEmpty())
        connect();
}

void LQTCPVoiceClient::monitorSocketStatus(LQSocketManager::StatusBlock block)
{
    m_socketManager->monitorSocketStatus(std::move(block));
}

void LQTCPVoiceClient::sendSocketVoiceWithModel(const LQSocketVoiceModel *model)
{
    if (!model) {
        LQLog(QStringLiteral("发送SocketMessage错误，messageModel数据为空"));
        return;
    }
    if (isConnected())
        m_socketManager->sendSocketData(model->toData(), LQSocketManager::kTag);
}

void LQTCPVoiceClient::socketAcceptMessageWithData(const QByteArray &data, long)
{
    // The reader lives for this block only and starts at its first byte, so the block must begin
    // with a header. One that is too short, or whose len is refused, never reaches the delegate.
    LQVoiceDataReader reader(data);
    if (const auto model = reader.toVoiceModel(); model && m_delegate)
        m_delegate->onCallbackData(*model);
}

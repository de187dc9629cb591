/*
 * Joins a socket manager to two queues: outgoing models wait until they may be sent, and incoming
 * bytes are cut into frames for the handler. The owner reacts to connection changes by flushing
 * the queue and by starting or stopping the heartbeat.
 */
#include "LQSocketChannel.h"

#include "LQSocketMessageParse.h"
#include "Log.h"

LQSocketChannel::LQSocketChannel(QString logPrefix, FrameHandler onFrame, Kind kind)
    : m_logPrefix(std::move(logPrefix))
    , m_onFrame(std::move(onFrame))
    , m_kind(kind)
{
    m_manager->setDelegate(this);
}

void LQSocketChannel::log(const QString &text) const
{
    LQLog(m_logPrefix + text);
}

bool LQSocketChannel::send(const LQSocketMessagePtr &model)
{
    if (!model) {
        log(QStringLiteral("发送SocketMessage错误，messageModel数据为空"));
        return false;
    }
    // Queued even when it can go at once, so frames already waiting leave first. True therefore
    // means accepted, not sent.
    m_queue.addSendMessageWithModel(model);
    if (isConnected() && (!m_holds || m_open))
        sendMessageFromMessageQueue();
    else
        log(QStringLiteral("发送SocketMessage失败, 当前Socket连接断开, 消息数据暂存消息队列"));
    return true;
}

void LQSocketChannel::sendMessageFromMessageQueue()
{
    while (m_queue.isHaveSendMessage()) {
        const QByteArray bytes = m_queue.readSendMessage();
        if (bytes.isEmpty()) {
            log(QStringLiteral("发送SocketMessage错误, 消息队列中获取的消息为空"));
            continue;
        }
        m_manager->sendSocketData(bytes, LQSocketManager::kTag);
    }
}

// Skips the queue and the hold, and never stores the frame: when offline it is lost and the caller
// gets false.
bool LQSocketChannel::sendAhead(const LQSocketMessagePtr &model)
{
    if (!model || !isConnected()) {
        log(QStringLiteral("发送SocketMessage失败, 当前Socket连接断开"));
        return false;
    }
    m_manager->sendSocketData(
        LQSocketMessageParse::encoderDataWithModel(*model), LQSocketManager::kTag);
    return true;
}

void LQSocketChannel::openForSending()
{
    m_open = true;
    sendMessageFromMessageQueue();
}

void LQSocketChannel::startHeartbeat(std::function<void()> beat)
{
    m_heartbeat = platform::RunLoop::main().every(kHeartbeatIntervalMs, beat);
    // The first beat goes out now instead of one interval later.
    beat();
}

void LQSocketChannel::clearForSignOut()
{
    m_open = false;
    stopHeartbeat();
    m_manager->cutOffSocket();
    m_manager->cancelScheduledReconnect();
    m_queue.clearSendMessages();
    // Bytes of a half-received frame must go too, or the next connection's stream would be joined
    // to them.
    m_queue.clearAcceptMessages();
}

void LQSocketChannel::socketAcceptMessageWithData(const QByteArray &data, long)
{
    m_queue.addAcceptMessageWithData(data);
    // One delivery may hold several frames or part of one: two and a half frames call the handler
    // twice, and the half waits for more bytes. The stream is checked before each read because
    // after an illegal length the next frame's start is unknown; frames already cut have been
    // delivered by then.
    while (true) {
        if (m_queue.isAcceptStreamBroken()) {
            log(QStringLiteral("接收SocketMessage数据错误，帧长度非法，重置连接"));
            m_queue.clearAcceptMessages();
            m_manager->resetConnection();
            return;
        }
        if (!m_queue.isHaveAcceptMessage())
            return;
        const auto model = m_queue.readAcceptMessage();
        if (!model) {
            log(QStringLiteral("接收SocketMessage数据错误，读取消息队列中数据为空"));
            continue;
        }
        model->fromRoomSocket = m_kind == Kind::Room;
        m_onFrame(model);
    }
}

/*
 * Keeps the single room connection going and passes its frames on as notifications. Connecting
 * stores the address, cuts off the old connection and opens a new one; the manager's status
 * changes then drive the rest: re-entering the room, sending the waiting frames, the heartbeat, or
 * another attempt at the stored address. Arriving frames go from the channel to post(). The
 * current room number, set from outside through setRoomId(), decides both which room is re-entered
 * and which frames are dropped.
 */
#include "LQSocketBarCenter.h"

#include "LQNotificationCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketMessageParse.h"
#include "LQSocketSession.h"
#include "Log.h"

namespace
{

std::unique_ptr<LQSocketBarCenter> &instance()
{
    // The pointer can be emptied, so after resetInstance() the next getInstance() builds a fresh
    // center; references taken before the reset are then dead.
    static std::unique_ptr<LQSocketBarCenter> center;
    return center;
}

} // namespace

LQSocketBarCenter &LQSocketBarCenter::getInstance()
{
    if (!instance())
        instance().reset(new LQSocketBarCenter);
    return *instance();
}

void LQSocketBarCenter::resetInstance()
{
    instance().reset();
}

LQSocketBarCenter::LQSocketBarCenter()
    : m_channel(
        QString(), [this](const LQSocketMessagePtr &model) { post(model); },
        LQSocketChannel::Kind::Room)
{
    m_channel.manager().monitorSocketStatus([this](int status) { onStatus(status); });
}

void LQSocketBarCenter::socketConnectWithHost(const QString &host, int port, ConnectBlock block)
{
    getInstance().connect(host, port, std::move(block));
}

void LQSocketBarCenter::connect(const QString &host, int port, ConnectBlock block)
{
    // Stored before the credentials are checked, so reconnect() has an address even after a
    // refused attempt.
    m_ip = host;
    m_port = port;
    const LQSocketCredentials who = LQSocketSession::current();
    if (who.uid.isEmpty() || who.token.isEmpty()) {
        LQLog(QStringLiteral("Socket连接失败，uid或token为空"));
        if (block)
            block(false);
        return;
    }
    cutOff();
    m_channel.manager().socketConnectWithHost(host, port, std::move(block));
}

void LQSocketBarCenter::sendSocketMessageWithModel(const LQSocketMessagePtr &model)
{
    getInstance().m_channel.send(model);
}

bool LQSocketBarCenter::isConnected()
{
    return getInstance().m_channel.isConnected();
}

void LQSocketBarCenter::monitorSocketStatus(StatusBlock block)
{
    getInstance().m_statusBlock = std::move(block);
}

void LQSocketBarCenter::reconnect()
{
    auto &center = getInstance();
    if (center.m_ip.isEmpty())
        return;
    center.m_reenterOnConnect = true;
    center.connect(center.m_ip, center.m_port, nullptr);
}

void LQSocketBarCenter::cutOffSocket()
{
    getInstance().cutOff();
}

void LQSocketBarCenter::cutOff()
{
    m_channel.stopHeartbeat();
    m_channel.manager().cutOffSocket();
}

void LQSocketBarCenter::signOut()
{
    auto &center = getInstance();
    center.m_channel.clearForSignOut();
    center.m_roomId = 0;
    // Left true, it would make the next user's first connection send 8888 for a room chosen while
    // still offline.
    center.m_reenterOnConnect = false;
}

void LQSocketBarCenter::onStatus(int status)
{
    // The observer hears of a status before the channel acts on it: at StatusConnected this
    // handler has not yet sent the waiting frames or the first heartbeat.
    if (m_statusBlock)
        m_statusBlock(status);
    switch (status) {
    case LQSocketManager::StatusConnected:
        m_channel.connectionStarted();
        // Reading the flag also clears it, so each reconnection re-enters the room at most once.
        if (std::exchange(m_reenterOnConnect, false))
            reenterRoom();
        m_channel.sendMessageFromMessageQueue();
        m_channel.startHeartbeat([] { LQSocketBarHelper::sendSocketHeartbeatMessage(); });
        break;
    case LQSocketManager::StatusGaveUp:
    case LQSocketManager::StatusConnectFailed:
        m_channel.stopHeartbeat();
        reconnect();
        break;
    case LQSocketManager::StatusReconnecting:
        // The manager restores the connection by itself; the room must be
        // entered again on it all the same.
        m_reenterOnConnect = true;
        m_channel.stopHeartbeat();
        break;
    default:
        m_channel.stopHeartbeat();
        break;
    }
}

void LQSocketBarCenter::reenterRoom()
{
    if (m_roomId == 0)
        return;
    // Ahead of the frames that waited: the server needs the room first.
    if (const auto model = LQSocketBarHelper::reenterFrame())
        m_channel.manager().sendSocketData(
            LQSocketMessageParse::encoderDataWithModel(*model), LQSocketManager::kTag);
}

void LQSocketBarCenter::post(const LQSocketMessagePtr &model)
{
    // With room 7 current, a frame with extend1 9 is dropped, while 7 and 0 (no room named) pass.
    // With no current room every frame passes.
    if (m_roomId != 0 && model->extend1 != 0 && model->extend1 != m_roomId) {
        LQLog(QStringLiteral("接收SocketMessage数据, 非当前房间的消息已丢弃: %1").arg(model->cid));
        return;
    }
    LQNotificationCenter::sendNotificationWithName(
        QString::number(model->cid), QVariant::fromValue(model));
    const QVariantMap body = model->getJsonDict();
    const QVariant code = body.value("code");
    // A frame with a negative code is posted twice, first under its number and then as an error
    // carrying only the body. A code that is not a number reads as 0 and counts as no error.
    if (code.isValid() && !code.isNull() && code.toString().toInt() < 0)
        LQNotificationCenter::sendNotificationWithName(
            QStringLiteral("RoomSocketErrorMessage"), body);
}

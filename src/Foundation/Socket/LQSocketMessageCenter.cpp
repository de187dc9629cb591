/*
 * Runs the user's message connection as a process-wide instance behind static functions.
 * Connecting needs a uid and a token; when the TCP connection stands, a verification goes out, and
 * its reply either opens the send list and starts the heartbeat or cuts the connection. The
 * connect callback therefore waits in m_connectBlock until that reply or a final failure. Received
 * frames come from the channel into dispatch(), which passes them to the receipt, the filing, the
 * observers and the sound in that order.
 */
#include "LQSocketMessageCenter.h"

#include "LQNotificationCenter.h"
#include "LQSocketMessageHelper.h"
#include "LQSocketSession.h"
#include "Log.h"
#include "RunLoop.h"

namespace
{

constexpr qint64 kSoundThrottleMs = 200;
constexpr qint32 kVerifyCid = 1000;
constexpr qint32 kSoundKinds[] = { 2005, 2010, 2019, 2031, 2032, 2034 };

std::unique_ptr<LQSocketMessageCenter> &messageCenterInstance()
{
    static std::unique_ptr<LQSocketMessageCenter> center;
    return center;
}

} // namespace

LQSocketMessageCenter &LQSocketMessageCenter::getInstance()
{
    if (!messageCenterInstance())
        messageCenterInstance().reset(new LQSocketMessageCenter);
    return *messageCenterInstance();
}

void LQSocketMessageCenter::resetInstance()
{
    // References obtained from getInstance() dangle after this; the next call builds a new centre.
    messageCenterInstance().reset();
    LQSocketMessageHelper::resetInstance();
}

LQSocketMessageCenter::LQSocketMessageCenter()
    : m_channel(
        QStringLiteral("--->"), [this](const LQSocketMessagePtr &model) { dispatch(model); })
{
    // Set before any connection exists, so that even the first one keeps its list back until the
    // verify reply.
    m_channel.holdUntilOpened();
    m_channel.manager().monitorSocketStatus([this](int status) { onStatus(status); });
}

void LQSocketMessageCenter::socketConnectWithHost(const QString &host, int port, ConnectBlock block)
{
    getInstance().connect(host, port, std::move(block));
}

void LQSocketMessageCenter::connect(const QString &host, int port, ConnectBlock block)
{
    // isVerified() reads the heartbeat, so stopping it also marks the session unverified until the
    // next accepted reply.
    m_channel.stopHeartbeat();
    if (host.isEmpty() || port <= 0) {
        LQLog(QStringLiteral("--->Socket连接失败，host或port为空"));
        if (block)
            block(false);
        return;
    }
    const LQSocketCredentials who = LQSocketSession::current();
    if (who.uid.isEmpty() || who.token.isEmpty()) {
        LQLog(QStringLiteral("--->Socket连接失败，uid或token为空"));
        if (block)
            block(false);
        return;
    }
    // Kept here and not given to the manager, whose own block would fire as soon as TCP connects,
    // before the verification is answered.
    m_connectBlock = std::move(block);
    m_channel.manager().socketConnectWithHost(host, port, nullptr);
}

void LQSocketMessageCenter::socketReconnectWithBlock(ConnectBlock block)
{
    getInstance().m_channel.manager().socketReconnectWithBlock(std::move(block));
}

void LQSocketMessageCenter::sendSocketMessageWithModel(const LQSocketMessagePtr &model)
{
    auto &center = getInstance();
    // Filing comes before sending, so a filing that stores the user's own message has it on disk
    // before the frame leaves. It also sees frames that will only be queued.
    if (model && center.m_filing)
        center.m_filing(model, false);
    // The verify frame must bypass the list, which stays closed until its reply arrives; queued,
    // it would wait for itself.
    if (model && model->cid == kVerifyCid)
        center.m_channel.sendAhead(model);
    else
        center.m_channel.send(model);
}

bool LQSocketMessageCenter::withdrawWaitingMessage(const LQSocketMessagePtr &model)
{
    return getInstance().m_channel.queue().removeSendMessage(model);
}

bool LQSocketMessageCenter::withdrawWaitingMessage(const QString &msgid)
{
    return getInstance().m_channel.queue().removeSendChatMessage(msgid);
}

bool LQSocketMessageCenter::isConnected()
{
    return getInstance().m_channel.isConnected();
}

bool LQSocketMessageCenter::isConnectedOrConnecting()
{
    auto &center = getInstance();
    return center.m_channel.isConnected() || center.m_channel.manager().isConnecting();
}

void LQSocketMessageCenter::monitorSocketStatus(StatusBlock block)
{
    getInstance().m_statusBlock = std::move(block);
}

void LQSocketMessageCenter::cutOffSocket()
{
    getInstance().cutOff();
}

void LQSocketMessageCenter::cutOff()
{
    // Stopped by hand because the manager's cut reports no status that would lead back here.
    m_channel.stopHeartbeat();
    m_channel.manager().cutOffSocket();
}

void LQSocketMessageCenter::signOut()
{
    auto &center = getInstance();
    center.m_channel.clearForSignOut();
    // Dropped without being called, so a later connection cannot answer the previous user's
    // request.
    center.m_connectBlock = nullptr;
}

void LQSocketMessageCenter::setPushFiling(FilingHandler filing)
{
    auto &center = getInstance();
    // Tested before the move, which leaves the handler in an unspecified state.
    center.m_filingAcknowledges = bool(filing);
    center.m_filing = std::move(filing);
}

void LQSocketMessageCenter::setPushFiling(FrameHandler filing)
{
    auto &center = getInstance();
    center.m_filingAcknowledges = false;
    // An empty handler must stay empty: wrapped in the lambda it would pass the m_filing test and
    // throw when called. The one-argument form cannot tell sent from received, so dispatch() keeps
    // sending the receipts.
    center.m_filing = filing
        ? FilingHandler(
            [filing = std::move(filing)](const LQSocketMessagePtr &model, bool) { filing(model); })
        : FilingHandler();
}

void LQSocketMessageCenter::setNewMessageSound(std::function<void()> play)
{
    getInstance().m_playSound = std::move(play);
}

void LQSocketMessageCenter::onStatus(int status)
{
    // StatusReconnecting falls to the default, leaving the connect callback waiting so that a
    // retry that verifies can still answer it.
    switch (status) {
    case LQSocketManager::StatusConnected:
        // Must precede the verification: it closes the send list again and discards bytes left
        // from the previous connection.
        m_channel.connectionStarted();
        LQSocketMessageHelper::sendSocketVerifyMessageWithBlock(
            [this](const QVariantMap &reply) { onVerifyReply(reply); });
        break;
    case LQSocketManager::StatusGaveUp:
    case LQSocketManager::StatusCutOff:
        // Cut before the callback runs: a callback that dials again would otherwise lose its new
        // connection to this cut.
        cutOff();
        finishConnect(false);
        if (m_statusBlock)
            m_statusBlock(status);
        // No verify reply belongs to this change, so the code is -1.
        postStatus(status, -1);
        break;
    default:
        break;
    }
}

void LQSocketMessageCenter::onVerifyReply(const QVariantMap &reply)
{
    // A reply without a code reads as 0 and is refused.
    const int code = reply.value("code").toInt();
    if (code == 1 || code == 5) {
        // The waiting frames are written before startHeartbeat(), which sends its first beat at
        // once. Callers hear of success only after both.
        m_channel.openForSending();
        m_channel.startHeartbeat([] { LQSocketMessageHelper::sendSocketHeartbeatMessage(); });
        finishConnect(true);
        if (m_statusBlock)
            m_statusBlock(2);
        postStatus(2, code);
        return;
    }
    cutOff();
    finishConnect(false);
    if (m_statusBlock)
        m_statusBlock(4);
    postStatus(4, code);
}

void LQSocketMessageCenter::finishConnect(bool success)
{
    // Taken out first, so the callback runs once and may store a new one by connecting again from
    // inside.
    if (auto block = std::exchange(m_connectBlock, nullptr))
        block(success);
}

void LQSocketMessageCenter::postStatus(int status, int code)
{
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("SocketStatusChange"),
        QVariantMap { { "status", status }, { "code", code } });
}

void LQSocketMessageCenter::dispatch(const LQSocketMessagePtr &model)
{
    // With an acknowledging filing the receipt must not leave here, or a frame whose storing
    // failed would count as delivered.
    if (!m_filingAcknowledges)
        LQSocketMessageHelper::sendMessageRecept(model);
    if (m_filing)
        m_filing(model, true);
    // The name is the plain number, so cid 2005 reaches observers of "2005".
    LQNotificationCenter::sendNotificationWithName(
        QString::number(model->cid), QVariant::fromValue(model));
    playSoundIfDue(model->cid);
}

LQNotificationCenter::Handler LQSocketMessageCenter::pushesOnly(
    LQNotificationCenter::Handler handler)
{
    return [handler = std::move(handler)](const LQNotification &note) {
        const auto frame = note.objectAs<LQSocketMessagePtr>();
        // A notification that carries no frame still reaches the handler; only frames marked as
        // the room's are held back.
        if (frame && frame->fromRoomSocket) {
            LQLog(QStringLiteral("--->房间Socket的%1消息不是推送, 已忽略").arg(note.name));
            return;
        }
        handler(note);
    };
}

void LQSocketMessageCenter::playSoundIfDue(qint32 cid)
{
    // The throttle counts every frame, so a sound frame right behind any other
    // frame stays silent.
    const qint64 now = platform::RunLoop::main().nowMs();
    if (m_lastSoundCheckMs >= 0 && now - m_lastSoundCheckMs < kSoundThrottleMs)
        return;
    // Only a frame outside the window moves the mark. After one at 1000 ms, a frame at 1150 is
    // silent and leaves the mark, so a sound kind at 1200 plays.
    m_lastSoundCheckMs = now;
    if (m_playSound
        && std::find(std::begin(kSoundKinds), std::end(kSoundKinds), cid) != std::end(kSoundKinds))
        m_playSound();
}

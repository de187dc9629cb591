/*
 * Sends one-to-one chat messages over the socket and tells the caller whether the service accepted
 * them. A send method checks its values, then handOver registers the callbacks under the msgid,
 * sends the frame and returns a row built from it. The outcome comes later, from a receipt
 * carrying that msgid or from the time-out. Both look the entry up in m_pending and take it out,
 * so whichever comes first decides and the other finds nothing.
 */
#include "LQSingleChatSocketManager.h"

#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQSingleChatMessageFill.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageHelper.h"
#include "Log.h"

#include <QJsonObject>

namespace
{

// Receipts come from the service itself, whose frames carry no sender.
constexpr qint64 kServiceUid = 0;
constexpr qint32 kReceiptCommands[] = { 2003, 2001, 2002, 2004 };

// Held through a pointer, not as a plain static object, so that the manager can be destroyed and
// built anew.
std::unique_ptr<LQSingleChatSocketManager> &managerInstance()
{
    static std::unique_ptr<LQSingleChatSocketManager> manager;
    return manager;
}

bool anyEmpty(std::initializer_list<const QString *> values)
{
    for (const QString *value : values) {
        if (value->isEmpty())
            return true;
    }
    return false;
}

} // namespace

LQSingleChatSocketManager &LQSingleChatSocketManager::sharedManager()
{
    if (!managerInstance())
        managerInstance().reset(new LQSingleChatSocketManager);
    return *managerInstance();
}

void LQSingleChatSocketManager::resetSharedManager()
{
    managerInstance().reset();
}

LQSingleChatSocketManager::LQSingleChatSocketManager()
{
    // Done in the constructor, so a manager rebuilt after a reset listens for receipts again
    // without further set-up.
    registerReceipt();
}

void LQSingleChatSocketManager::registerReceipt()
{
    // Every receipt command leads to the same handler, which reads the outcome from the body's
    // code and not from the command number.
    for (const qint32 cid : kReceiptCommands) {
        m_observer.observe(QString::number(cid),
            LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
                recieveMessageReceipt(note.objectAs<LQSocketMessagePtr>());
            }));
    }
}

// Prefers the uid of the user details and falls back to the verify info while the details are
// absent or have no uid. The result is empty when neither record exists.
QString LQSingleChatSocketManager::ownUid()
{
    auto *store = LQCacheDataShare::shareStore();
    const auto details = store->userDetailInfo();
    if (details && !details->uid.isEmpty())
        return details->uid;
    const auto verify = store->userVerifyInfo();
    return verify ? verify->uid : QString();
}

LQSingleChatSocketManager::MessagePtr LQSingleChatSocketManager::messageModelFromSocketModel(
    const LQSocketMessageModel &frame)
{
    auto model = std::make_shared<LQSingleChatMessageModel>();
    LQSingleChatMessageFill::messageModelFromModel(*model, frame);
    // The fill took the sender from the frame's header; the row of an outgoing message carries the
    // signed-in user's uid instead, so this must follow the fill.
    model->uid = ownUid();
    return model;
}

LQSingleChatSocketManager::MessagePtr LQSingleChatSocketManager::sendTextMessage(
    const QString &text, const QString &toUID, SuccessHandler success, FailureHandler failure,
    const QString &givenMsgid)
{
    // Empty input ends in a null result alone: neither callback runs. The msgid is not checked,
    // because an empty one is replaced by a new one below.
    if (anyEmpty({ &text, &toUID })) {
        LQLog(QStringLiteral("发送文字消息失败，数据为空"));
        return nullptr;
    }
    const QString msgid = givenMsgid.isEmpty() ? LQSocketMessageHelper::getMessageId() : givenMsgid;
    // A text sent while the socket is down waits in the send list; its receipt
    // or the time-out decides.
    return sharedManager().handOver(msgid, false, std::move(success), std::move(failure),
        [&] { return LQSocketMessageHelper::sendSocketTextMessage(text, toUID, msgid); });
}

LQSingleChatSocketManager::MessagePtr LQSingleChatSocketManager::sendImageKey(const QString &key,
    const QString &md5, const QString &touid, const QString &msgid, SuccessHandler success,
    FailureHandler failure)
{
    // Unlike a text, a picture needs its msgid from the caller; an empty one is refused here and
    // not replaced.
    if (anyEmpty({ &key, &md5, &touid, &msgid })) {
        LQLog(QStringLiteral("发送图片消息失败，数据为空"));
        return nullptr;
    }
    return sharedManager().handOver(msgid, true, std::move(success), std::move(failure),
        [&] { return LQSocketMessageHelper::sendSocketImageKey(key, md5, touid, msgid); });
}

LQSingleChatSocketManager::MessagePtr LQSingleChatSocketManager::sendVoiceKey(const QString &key,
    const QString &md5, const QString &touid, const QString &time, const QString &msgid,
    SuccessHandler success, FailureHandler failure)
{
    if (anyEmpty({ &key, &md5, &touid, &time, &msgid })) {
        LQLog(QStringLiteral("发送语音消息失败，数据为空"));
        return nullptr;
    }
    return sharedManager().handOver(msgid, true, std::move(success), std::move(failure),
        [&] { return LQSocketMessageHelper::sendSocketVoiceKey(key, md5, touid, time, msgid); });
}

LQSingleChatSocketManager::MessagePtr LQSingleChatSocketManager::sendEmojiId(const QString &emojiId,
    const QString &touid, const QString &content, SuccessHandler success, FailureHandler failure)
{
    if (anyEmpty({ &emojiId, &touid, &content })) {
        LQLog(QStringLiteral("发送表情消息失败，数据为空"));
        return nullptr;
    }
    const QString msgid = LQSocketMessageHelper::getMessageId();
    return sharedManager().handOver(msgid, true, std::move(success), std::move(failure),
        [&] { return LQSocketMessageHelper::sendSocketEmojiId(emojiId, touid, content, msgid); });
}

// Common path of the send methods. The send function captures their locals by reference, so it has
// to run inside this call and must not be stored. A null result means that no frame was produced:
// with needsConnection set and the socket down, the failure callback has already run, while a send
// that yields no frame runs neither callback.
LQSingleChatSocketManager::MessagePtr LQSingleChatSocketManager::handOver(const QString &msgid,
    bool needsConnection, SuccessHandler success, FailureHandler failure,
    const std::function<LQSocketMessagePtr()> &send)
{
    if (needsConnection && failure && !LQSocketMessageCenter::isConnected()) {
        failure(msgid, kNotConnectedCode);
        return nullptr;
    }
    // Registered before the frame leaves: a receipt can only find it so.
    addCallback(std::move(success), std::move(failure), msgid);
    const LQSocketMessagePtr frame = send();
    if (!frame) {
        // Without a frame no receipt can come. Leaving the entry would let the time-out report a
        // failure later, for a send the caller already knows failed from the null result.
        clearHandlerForMsgid(msgid);
        return nullptr;
    }
    return messageModelFromSocketModel(*frame);
}

void LQSingleChatSocketManager::addCallback(
    SuccessHandler success, FailureHandler failure, const QString &msgid)
{
    // Registering a msgid that is still pending reuses its entry, so the newer callbacks replace
    // the older ones.
    Pending &pending = m_pending[msgid];
    pending.success = std::move(success);
    pending.failure = std::move(failure);
    pending.timer = platform::RunLoop::main().after(
        kReceiptTimeOutMs, [this, msgid] { messageReceiptOutOfTime(msgid); });
}

void LQSingleChatSocketManager::clearHandlerForMsgid(const QString &msgid)
{
    if (msgid.isEmpty())
        return;
    m_pending.erase(msgid); // the handle cancels the timer
}

// Settles the send named by the body's msgid. With no entry for it, for instance after the
// time-out, no callback runs, yet a code other than success still shows its dialog.
void LQSingleChatSocketManager::recieveMessageReceipt(const LQSocketMessagePtr &frame)
{
    // Only the service answers for a message; a frame of anyone else is no receipt.
    if (!frame || frame->uid != kServiceUid)
        return;
    const QVariantMap body = frame->getJsonDict();
    const int code = body.value(QStringLiteral("code")).toInt();
    const QString msgid = body.value(QStringLiteral("msgid")).toString();
    // Taken out first: a callback may send again, or the receipt may repeat.
    const auto found = m_pending.find(msgid);
    Pending pending;
    if (found != m_pending.end()) {
        // Moved out before the erase, which destroys the entry that found points to.
        pending = std::move(found->second);
        m_pending.erase(found);
        pending.timer.cancel();
    }
    if (code == kSuccessCode) {
        if (pending.success)
            pending.success(msgid);
        return;
    }
    // Shown whether or not a failure callback was given, and before it runs. The blocked code gets
    // the fixed tip; other codes show the service's own msg.
    LQDialogView::showDialog(
        code == kBlockedCode ? kBlockedTip : body.value(QStringLiteral("msg")).toString());
    if (pending.failure)
        pending.failure(msgid, code);
}

// Gives up on a send whose receipt did not come in time. If the receipt was handled first, the
// entry is gone and nothing is reported, so a send is not answered twice.
void LQSingleChatSocketManager::messageReceiptOutOfTime(const QString &msgid)
{
    if (msgid.isEmpty()) {
        LQLog(QStringLiteral("取消定时器错误，msgid 为空"));
        return;
    }
    const auto found = m_pending.find(msgid);
    if (found == m_pending.end())
        return;
    // The local takes over the timer handle too and keeps it until the end of this method, while
    // msgid still refers to the string captured by that timer's callback.
    Pending pending = std::move(found->second);
    m_pending.erase(found);
    // Reported failed, so it must never arrive later: a text still waiting for
    // the connection leaves the send list.
    LQSocketMessageCenter::withdrawWaitingMessage(msgid);
    if (pending.failure)
        pending.failure(msgid, kNoReceiptCode);
}

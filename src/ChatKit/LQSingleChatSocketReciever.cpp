/*
 * Feeds the open conversation's list from two sources: socket pushes, which arrive as frames and
 * are turned into rows, and the block and unblock notifications, which already carry a row. Both
 * paths drop what belongs to another peer and meet in show(), which hands the row to the data
 * source helper and schedules a delayed read mark. The constructor registers the observers, so a
 * new receiver is live at once.
 */
#include "LQSingleChatSocketReciever.h"

#include "LQNotificationCenter.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatMessageFill.h"
#include "LQSocketMessageCenter.h"

namespace
{

constexpr qint32 kPushes[] = { 2019, 2032, 2012, 2036 };

} // namespace

LQSingleChatSocketReciever::LQSingleChatSocketReciever(
    const QString &uid, std::shared_ptr<LQSingleChatDataSourceHelper> dataSourceHelper)
    : m_uid(uid)
    , m_dataSourceHelper(std::move(dataSourceHelper))
{
    registerSocketNotification();
}

LQSingleChatMessagePtr LQSingleChatSocketReciever::modelFromSocketModel(
    const LQSocketMessageModel &frame)
{
    auto model = std::make_shared<LQSingleChatMessageModel>();
    LQSingleChatMessageFill::messageModelFromModel(*model, frame);
    return model;
}

void LQSingleChatSocketReciever::registerSocketNotification()
{
    // This clears the block observers as well, which is why observeBlocks() has to run again at
    // the end.
    clearReciever();
    m_socketObserver.observe(QString::number(LQSingleChatMessageFill::kPeerMessageCommand),
        LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
            recievePush(note.objectAs<LQSocketMessagePtr>(), kMessageReadDelayMs);
        }));
    for (const qint32 cid : kPushes) {
        m_socketObserver.observe(QString::number(cid),
            LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
                recievePush(note.objectAs<LQSocketMessagePtr>(), kOtherReadDelayMs);
            }));
    }
    observeBlocks();
}

void LQSingleChatSocketReciever::clearReciever()
{
    m_socketObserver.removeAll();
    m_blockObserver.removeAll();
}

void LQSingleChatSocketReciever::registerZoneBlackNotification()
{
    m_blockObserver.removeAll();
    observeBlocks();
}

void LQSingleChatSocketReciever::observeBlocks()
{
    m_blockObserver.observe(
        QStringLiteral("blockFriendNotification"), [this](const LQNotification &note) {
            // The member is read when the notification arrives, so a handler assigned after
            // registration is still used.
            recieveTip(note.objectAs<LQSingleChatMessagePtr>(), blackHandler);
        });
    m_blockObserver.observe(
        QStringLiteral("cancleBlockNotification"), [this](const LQNotification &note) {
            recieveTip(note.objectAs<LQSingleChatMessagePtr>(), cancleBlackHandler);
        });
}

// Uids are compared as decimal text: a frame from 1024 joins when m_uid is exactly "1024". A null
// frame or an empty m_uid ends the call before anything is shown.
void LQSingleChatSocketReciever::recievePush(const LQSocketMessagePtr &frame, qint64 readDelayMs)
{
    // The header's sender is the service's word; the row's uid is always it.
    if (!frame || m_uid.isEmpty() || QString::number(frame->uid) != m_uid)
        return;
    show(modelFromSocketModel(*frame), readDelayMs);
}

void LQSingleChatSocketReciever::recieveTip(
    const LQSingleChatMessagePtr &tip, const std::function<void()> &handler)
{
    if (!tip || tip->uid != m_uid)
        return;
    // The row goes in before the handler runs, so the handler finds the tip already passed to the
    // helper.
    show(tip, kOtherReadDelayMs);
    if (handler)
        handler();
}

void LQSingleChatSocketReciever::show(const LQSingleChatMessagePtr &model, qint64 readDelayMs)
{
    if (m_dataSourceHelper) {
        m_dataSourceHelper->addModel(model);
        m_dataSourceHelper->insertModel(model);
    }
    // Finished refreshes leave their handles behind; drop those first.
    m_unreadRefreshes.remove_if(
        [](const platform::TimerHandle &handle) { return !handle.active(); });
    // Timers are not merged: two chat messages 200 ms apart mark the conversation read twice,
    // about 500 and 700 ms after the first.
    m_unreadRefreshes.push_back(
        platform::RunLoop::main().after(readDelayMs, [this] { updateUnread(); }));
}

void LQSingleChatSocketReciever::updateUnread()
{
    markConversationRead(m_uid);
}

void LQSingleChatSocketReciever::markConversationRead(const QString &uid)
{
    // The completion captures nothing, so it does not depend on a receiver that may be gone by
    // then.
    LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(uid, [] {
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("TabbbarUnreadCount"));
    });
}

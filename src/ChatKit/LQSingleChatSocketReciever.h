#pragma once

#include "LQNotificationObserver.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSocketMessageModel.h"
#include "RunLoop.h"

#include <QString>

#include <functional>
#include <list>
#include <memory>

// Brings the pushes of the open conversation's peer into its list while the
// screen shows it: chat messages (2005), red packets, gifts, room and
// private-live invitations, and the block and unblock tips. Only a frame whose
// header names the peer as sender joins; a body cannot claim another sender.
// A moment later the conversation is marked read and the badge recounted
// ("TabbbarUnreadCount"). Main thread only.
class LQSingleChatSocketReciever
{
public:
    static constexpr qint64 kMessageReadDelayMs = 500;
    static constexpr qint64 kOtherReadDelayMs = 1000;

    LQSingleChatSocketReciever(
        const QString &uid, std::shared_ptr<LQSingleChatDataSourceHelper> dataSourceHelper);

    const QString &uid() const { return m_uid; }
    const std::shared_ptr<LQSingleChatDataSourceHelper> &dataSourceHelper() const
    {
        return m_dataSourceHelper;
    }
    std::function<void()> blackHandler;
    std::function<void()> cancleBlackHandler;

    // Drops earlier observations first, so calling it again never doubles a push.
    void registerSocketNotification();
    void clearReciever();
    void registerZoneBlackNotification();
    // Marks the conversation read and asks for the badge to be recounted.
    void updateUnread();
    // The same for any conversation: the rows are marked on the database's
    // queue and the badge is recounted once they are, off the caller's frame.
    static void markConversationRead(const QString &uid);

    static LQSingleChatMessagePtr modelFromSocketModel(const LQSocketMessageModel &frame);

private:
    void recievePush(const LQSocketMessagePtr &frame, qint64 readDelayMs);
    void recieveTip(const LQSingleChatMessagePtr &tip, const std::function<void()> &handler);
    void show(const LQSingleChatMessagePtr &model, qint64 readDelayMs);
    void observeBlocks();

    QString m_uid;
    std::shared_ptr<LQSingleChatDataSourceHelper> m_dataSourceHelper;
    // Each push schedules its own refresh; they end with the receiver.
    std::list<platform::TimerHandle> m_unreadRefreshes;
    LQNotificationObserver m_socketObserver;
    LQNotificationObserver m_blockObserver;
};

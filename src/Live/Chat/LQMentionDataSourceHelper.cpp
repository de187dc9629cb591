/*
 * Gathers a room's online users from socket answers: the constructor subscribes and sends the
 * request, and takeInOnlineUsers merges what comes into m_dataSource and then tells the delegate.
 */
#include "LQMentionDataSourceHelper.h"

#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketMessageModel.h"
#include "Log.h"

LQMentionDataSourceHelper::LQMentionDataSourceHelper()
{
    // Subscribed before the request goes out, so that even a prompt answer is heard.
    m_observer.observe(QStringLiteral("10021"),
        [this](const LQNotification &notification) { takeInOnlineUsers(notification); });
    requestData();
}

void LQMentionDataSourceHelper::requestData()
{
    LQSocketBarHelper::socketGetOnlineuser(0);
}

void LQMentionDataSourceHelper::takeInOnlineUsers(const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    // Another room's list is not this room's.
    if (!frame || frame->extend1 != LQSocketBarCenter::getInstance().roomId())
        return;
    for (const QVariant &item : frame->getJsonDict().value(QStringLiteral("users")).toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        auto user = std::make_shared<OnlineUserInfoModel>();
        user->setValueWithDict(item.toMap());
        LQLog(QStringLiteral("---> 在线用户 uid:%1 nickname:%2").arg(user->uid, user->nickname));
        // The first entry for a uid stays; a later one with another nickname doesn't replace it.
        const bool listed = std::any_of(m_dataSource.begin(), m_dataSource.end(),
            [&](const auto &known) { return known->uid == user->uid; });
        if (!listed)
            m_dataSource.append(user);
    }
    // The delegate is told even when the answer added no one.
    if (delegate)
        delegate->dataSourceHelperFinishRequestData(*this);
}

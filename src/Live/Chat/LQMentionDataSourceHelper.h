#pragma once

#include "LQNotificationObserver.h"
#include "OnlineUserInfoModel.h"

#include <QList>

#include <memory>

class LQMentionDataSourceHelper;

class LQMentionDataSourceHelperDelegate
{
public:
    virtual ~LQMentionDataSourceHelperDelegate() = default;
    virtual void dataSourceHelperFinishRequestData(LQMentionDataSourceHelper &) = 0;
};

// The room's online users for the mention picker: asks the room socket once
// (10021) and takes in every answer of the current room, in order of arrival,
// one user per uid.
class LQMentionDataSourceHelper
{
public:
    LQMentionDataSourceHelper();

    LQMentionDataSourceHelperDelegate *delegate = nullptr; // not owned

    void requestData();
    int numberOfData() const { return int(m_dataSource.size()); }
    std::shared_ptr<OnlineUserInfoModel> modelAtIndex(int index) const
    {
        return m_dataSource.at(index);
    }
    const QList<std::shared_ptr<OnlineUserInfoModel>> &dataSource() const { return m_dataSource; }

private:
    void takeInOnlineUsers(const LQNotification &notification);

    QList<std::shared_ptr<OnlineUserInfoModel>> m_dataSource;
    LQNotificationObserver m_observer;
};

#pragma once

#include "RoomChatModel.h"

#include <QVariantMap>

#include <vector>

class LQVevOzevChatDataSourceHelper;

// What the room text chat's data source tells its list.
class LQVevOzevChatDataSourceHelperDelegate
{
public:
    virtual ~LQVevOzevChatDataSourceHelperDelegate() = default;
    // The line is held at index.
    virtual void dataSourceHelperInsertRoomChatModel(
        LQVevOzevChatDataSourceHelper &, const RoomChatModelPtr &, int index)
    {
    }
    // Answers whether the cached image lines were taken (the cache is then emptied).
    virtual bool dataSourceHelperInsertCacheModels(
        LQVevOzevChatDataSourceHelper &, const std::vector<RoomChatModelPtr> &)
    {
        return false;
    }
    // A first page arrived (its line count plus one), or the data was cleaned (1).
    virtual void dataSourceHelperFinishGetHistoryMessage(LQVevOzevChatDataSourceHelper &, int) { }
    // An older page arrived (its line count).
    virtual void dataSourceHelperFinishLoadMoreData(LQVevOzevChatDataSourceHelper &, int) { }
    virtual void dataSourceHelperRecieveGiftJsonDict(
        LQVevOzevChatDataSourceHelper &, const QVariantMap &)
    {
    }
    virtual void dataSourceHelperShouldReloadData(LQVevOzevChatDataSourceHelper &) { }
};

#pragma once

#include "RoomChatModel.h"

#include <vector>

class LQLiveChatDataSourceHelper;

// What the chat's data source tells its list. The data source only sends the
// first: once per batch of room lines (naming the last) and once per local line.
class LQLiveChatDataSourceHelperDelegate
{
public:
    virtual ~LQLiveChatDataSourceHelperDelegate() = default;
    virtual void dataSourceHelper(LQLiveChatDataSourceHelper &, const RoomChatModelPtr &insertModel)
    {
    }
    virtual void dataSourceHelper(
        LQLiveChatDataSourceHelper &, const std::vector<RoomChatModelPtr> &insertModels)
    {
    }
    virtual void dataSourceHelper(LQLiveChatDataSourceHelper &, int insertModelsFromIndex) { }
    virtual void dataSourceHelper(
        LQLiveChatDataSourceHelper &, const QString &didDownloadLevelImageWithID)
    {
    }
};

#include "LQVevOzevBroadcastModel.h"

LQVevOzevBroadcastModel &LQVevOzevBroadcastModel::shareBroadcast()
{
    static LQVevOzevBroadcastModel record;
    return record;
}

void LQVevOzevBroadcastModel::take(const LQVevOzevBroadcastItem &item)
{
    message = item.message;
    roomId = item.roomId;
    if (!item.userName.isEmpty())
        userName = item.userName;
    priority = item.priority;
}

void LQVevOzevBroadcastModel::reset()
{
    *this = LQVevOzevBroadcastModel();
}

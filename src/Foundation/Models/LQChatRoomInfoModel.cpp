/*
 * Tests the pause state and empties the record in place.
 */
#include "LQChatRoomInfoModel.h"

bool LQChatRoomInfoModel::isPaused() const
{
    return livestate == QLatin1String("1")
        || livestate.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void LQChatRoomInfoModel::resetPerRoomFields()
{
    // Copied first because clear() empties the id too.
    const QString room = roomId;
    clear();
    roomId = room;
}

void LQChatRoomInfoModel::clear()
{
    *this = LQChatRoomInfoModel();
}

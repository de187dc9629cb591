#include "LQChatRoomInfoModel.h"

bool LQChatRoomInfoModel::isPaused() const
{
    return livestate == QLatin1String("1")
        || livestate.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void LQChatRoomInfoModel::resetPerRoomFields()
{
    for (QString *field : { &liveControl, &liked, &gag, &gagEndTime, &guard, &livestate, &code,
             &bonds, &num, &owner })
        field->clear();
}

void LQChatRoomInfoModel::clear()
{
    *this = LQChatRoomInfoModel();
}

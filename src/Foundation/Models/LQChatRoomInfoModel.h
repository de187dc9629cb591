#pragma once

#include "LQBaseModel.h"

// The current room's record, filled from the room's enter reply and frames.
class LQChatRoomInfoModel : public LQBaseModel
{
public:
    LQ_FIELDS(bonds, code, face, faceimg, gagEndTime, guard, introduce, level, likeCount, liked,
        name, nickName, num, owner, roomId, sex, livestate, gag, hasfamily, liveControl)

    // "livestate" as the server sends it: "1"/"true" while the anchor has paused.
    bool isPaused() const;
    // Empties the fields that belong to the user's place in one room (role,
    // follow, gag, guardian, pause) and its anchor, so none carries into
    // another room.
    void resetPerRoomFields();
    // Empties every field.
    void clear();
};

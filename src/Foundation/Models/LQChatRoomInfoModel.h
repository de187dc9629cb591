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
    // Empties every field but the room id: the user's place in the room
    // (role, follow, gag, guardian, pause) and the room and its anchor (name,
    // head, level, bonds, family), so none carries into another room whose
    // enter reply leaves it out.
    void resetPerRoomFields();
    // Empties every field.
    void clear();
};

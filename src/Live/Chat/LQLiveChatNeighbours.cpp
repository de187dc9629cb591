/*
 * Answers the room id from the callback, else from the socket.
 */
#include "LQLiveChatNeighbours.h"

#include "LQSocketBarCenter.h"

QString LQLiveChatNeighbours::roomId() const
{
    return currentRoomId ? currentRoomId()
                         : QString::number(LQSocketBarCenter::getInstance().roomId());
}

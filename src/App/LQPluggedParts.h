#pragma once

// The parts one feature shows inside another's screen, made by the folders
// that own them and plugged into the hosts' slots at start-up: the live
// room's activity corner, family panel and guardian popup (LQLiveRoomSlots),
// the boards page's family board and the followed-rooms page's rooms
// (LQBoardSlots). Running an install again changes nothing.
class LQPluggedParts
{
public:
    static void installLiveRoomParts();
    static void installBoardParts();
};

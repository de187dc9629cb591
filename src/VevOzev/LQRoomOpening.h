#pragma once

#include "LQVevOzevAnchorModel.h"

#include <functional>

namespace ui
{
class NavigationController;
}

// What a tap on a room of the lists does. A table opens a live room only for
// haveMC 1 and guards the room the user is in; a grid treats anything but "0"
// as live and leaves the guard to the live room's entry.
class LQRoomOpening
{
public:
    enum class Action { Watch, SwitchLive, RefuseWhileBroadcasting, Zone };
    struct LiveState {
        bool isLiving = false; // inside a live room
        bool isPush = false; // broadcasting it
    };

    // Filled by the live room when it exists; until then the user is in no room.
    static std::function<LiveState()> &liveStateProvider();

    static Action fromTable(const LQVevOzevAnchorModel &room, const LiveState &state);
    static Action fromGrid(const LQVevOzevAnchorModel &room);

    static constexpr auto kBusyToast = "请先结束直播~";

    // Carries the action out: the live room and personal space through the
    // router; a switch pops nav to its root and posts "SwitchLive".
    static void perform(
        Action action, const LQVevOzevAnchorModel &room, ui::NavigationController *nav);
};

/*
 * Splits a tap on a room into a choice and its execution: a rule for tables or one for grids picks
 * the action without side effects, and perform carries it out through the router, a notification
 * or a dialog. The rules take all they need as arguments, so the caller must fetch the live state
 * itself.
 */
#include "LQRoomOpening.h"

#include "LQDialogView.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "NavigationController.h"

std::function<LQRoomOpening::LiveState()> &LQRoomOpening::liveStateProvider()
{
    // Built on first use and empty until assigned; calling an empty std::function throws, so
    // callers test it first.
    static std::function<LiveState()> provider;
    return provider;
}

LQRoomOpening::Action LQRoomOpening::fromTable(
    const LQVevOzevAnchorModel &room, const LiveState &state)
{
    if (room.haveMC.toInt() != 1)
        return Action::Zone;
    if (!state.isLiving)
        return Action::Watch;
    return state.isPush ? Action::RefuseWhileBroadcasting : Action::SwitchLive;
}

LQRoomOpening::Action LQRoomOpening::fromGrid(const LQVevOzevAnchorModel &room)
{
    // An empty haveMC differs from "0" and gives Watch here, while toInt in fromTable reads it as
    // 0 and gives Zone.
    return room.haveMC == QLatin1String("0") ? Action::Zone : Action::Watch;
}

void LQRoomOpening::perform(
    Action action, const LQVevOzevAnchorModel &room, ui::NavigationController *nav)
{
    switch (action) {
    case Action::Watch:
        LQRouter::openLiveRoom(
            { .roomId = room.roomId, .imageUrl = room.face, .liveStreamUrl = room.streamUrl });
        break;
    case Action::SwitchLive:
        // nav may be null, as when the grid calls this; the notification is still sent then.
        if (nav)
            nav->popToRootViewController(true);
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("SwitchLive"),
            QVariantMap { { "roomId", room.roomId }, { "face", room.face } });
        break;
    case Action::RefuseWhileBroadcasting:
        LQDialogView::showDialog(QString::fromUtf8(kBusyToast));
        break;
    case Action::Zone:
        LQRouter::openZone(room.uid);
        break;
    }
}

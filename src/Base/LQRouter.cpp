/*
 * Forwards requests to open a screen to functions stored in one shared LQRouter. Each static
 * opener hands its stored operation and arguments to route, which runs the operation or logs the
 * screen's name when it is empty. makeBoardPage does the same by hand because it has to return a
 * page. The operations therefore have to be filled before the first request; a request made
 * earlier is not queued, only logged.
 */
#include "LQRouter.h"

#include "Log.h"

namespace
{

// The arguments are perfectly forwarded, so a navigation controller or view arrives as the
// caller's own object and moved callbacks are not copied on the way. The operation's return value
// is discarded, and screen serves only the log line.
template <typename Operation, typename... Args>
void route(const Operation &operation, const char *screen, Args &&...args)
{
    // A copy: the operation may refill or reset the router while it runs.
    if (const Operation copy = operation)
        copy(std::forward<Args>(args)...);
    else
        LQLog(QStringLiteral("--->尚未接入: %1").arg(QLatin1String(screen)));
}

} // namespace

LQRouter &LQRouter::shared()
{
    static LQRouter router;
    return router;
}

void LQRouter::reset()
{
    // Assigning a default LQRouter empties every operation but keeps the shared object itself, so
    // references obtained from shared() stay valid.
    shared() = {};
}

void LQRouter::openLiveRoom(const LQLiveRoomEntry &room)
{
    route(shared().liveRoom, "live room", room);
}

void LQRouter::startPushLive()
{
    route(shared().pushLive, "broadcast");
}

void LQRouter::openZone(const QString &uid)
{
    route(shared().zone, "personal space", uid);
}

void LQRouter::openChat(const QString &uid, const QString &name)
{
    route(shared().chat, "chat", uid, name);
}

void LQRouter::openRecharge()
{
    route(shared().recharge, "recharge");
}

void LQRouter::openMissionHall()
{
    route(shared().missionHall, "mission hall");
}

void LQRouter::openBoard(int kind, const QString &uid)
{
    // kind is passed on unchecked; which board it selects is up to the stored operation.
    route(shared().board, "board", kind, uid);
}

void LQRouter::openBlacklist()
{
    route(shared().blacklist, "blacklist");
}

void LQRouter::openHotRooms()
{
    route(shared().hotRooms, "hot rooms");
}

void LQRouter::openFriendRequest(const QString &uid)
{
    route(shared().friendRequest, "friend request", uid);
}

void LQRouter::openOnlineSearch(std::function<void()> hotTableClick)
{
    // An empty hotTableClick, the default, is passed on as it is, so the operation must test it
    // before calling it.
    route(shared().onlineSearch, "online search", hotTableClick);
}

void LQRouter::showMainInterface()
{
    route(shared().mainInterface, "main interface");
}

void LQRouter::dismissMainInterface()
{
    route(shared().closeMainInterface, "main interface (close)");
}

void LQRouter::showStartPage(const QString &message)
{
    // A call without a message passes an empty string, as the sign-in-elsewhere alert does when
    // its button is pressed.
    route(shared().startPage, "start page", message);
}

void LQRouter::openOutsidePage(const QString &url)
{
    route(shared().outsidePage, "outside page", url);
}

void LQRouter::openServicePage(const QString &url)
{
    route(shared().servicePage, "web page", url);
}

void LQRouter::startPrivateLive(const QString &fid, const QString &title)
{
    route(shared().privateLive, "private live", fid, title);
}

void LQRouter::openCharmYesterdayBoard()
{
    route(shared().charmYesterdayBoard, "yesterday's charm board");
}

void LQRouter::presentRecommendedHosts(const QVariant &list)
{
    route(shared().recommendedHosts, "recommended anchors", list);
}

void LQRouter::openAddFriend()
{
    route(shared().addFriend, "add friend");
}

void LQRouter::openContacts()
{
    route(shared().contacts, "contacts");
}

void LQRouter::openFriendApplications(ui::NavigationController &nav)
{
    route(shared().friendApplications, "friend applications", nav);
}

void LQRouter::openRemarkEditor(ui::NavigationController &nav, const QString &fid,
    const QString &remark, std::function<void(const QString &remark)> changed)
{
    // With no operation stored, changed is dropped without being called, so a caller must not
    // depend on it running.
    route(shared().remarkEditor, "remark editor", nav, fid, remark, std::move(changed));
}

void LQRouter::openReport(ui::NavigationController &nav, const QString &uid, const QString &name)
{
    route(shared().report, "report", nav, uid, name);
}

void LQRouter::openProfileEditor(ui::NavigationController &nav)
{
    route(shared().profileEditor, "profile editor", nav);
}

void LQRouter::openGarage(ui::NavigationController &nav, std::function<void()> changed)
{
    route(shared().garage, "garage", nav, std::move(changed));
}

void LQRouter::openZoneOn(ui::NavigationController &nav, const QString &uid)
{
    // openZone logs the same screen name, so the log line alone does not tell which of the two
    // operations is empty.
    route(shared().zoneOn, "personal space", nav, uid);
}

void LQRouter::openLocalSearch(ui::NavigationController &nav)
{
    route(shared().localSearch, "local search", nav);
}

void LQRouter::openOlderFriends(ui::NavigationController &nav)
{
    route(shared().olderFriends, "older friends", nav);
}

std::shared_ptr<LQBaseViewController> LQRouter::makeBoardPage(BoardPage page, const QString &uid)
{
    // make is a copy, for the same reason as in route: filling or resetting the router while the
    // page is being made leaves the running function intact.
    if (const auto make = shared().boardPage)
        return make(page, uid);
    LQLog(QStringLiteral("--->尚未接入: board page"));
    // Callers have to check for null before they push the page or add buttons to it.
    return nullptr;
}

void LQRouter::showGuardians(
    ui::View &over, const QString &uid, std::function<bool(const QString &uid)> tapped)
{
    // tapped returns a bool that the popup needs, so an operation stored here has to use its
    // answer.
    route(shared().guardians, "guardians", over, uid, std::move(tapped));
}

void LQRouter::presentSendRedPacket(
    ui::ViewController &over, int kind, RedPacketSent sent, std::function<void()> didDismiss)
{
    // Both callback sets are moved into the operation. When it is empty, neither the sent
    // callbacks nor didDismiss run, so cleanup placed only in didDismiss would not happen.
    route(shared().sendRedPacket, "send red packet", over, kind, std::move(sent),
        std::move(didDismiss));
}

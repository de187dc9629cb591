#pragma once

#include <QString>
#include <QVariant>

#include <functional>

#include <memory>

class LQBaseViewController;
namespace ui
{
class NavigationController;
class View;
class ViewController;
} // namespace ui

// A room to watch: its id and picture key, and when the caller has them its
// stream address and (a private family live) its key.
struct LQLiveRoomEntry {
    QString roomId {};
    QString imageUrl {};
    QString liveStreamUrl {};
    QString roomKey {};
};

// How a lower or sibling folder opens a screen it must not include. App fills
// the operations at start-up; callers go through the static operations, and
// one whose filler is missing writes a log line naming its screen and does
// nothing else. Tests fill what they need and reset() afterwards.
// A new screen that others open gets its operation here.
struct LQRouter {
    std::function<void(const LQLiveRoomEntry &room)> liveRoom;
    // The signed-in user starts a broadcast (the publisher screen).
    std::function<void()> pushLive;
    std::function<void(const QString &uid)> zone;
    std::function<void(const QString &uid, const QString &name)> chat;
    std::function<void()> recharge;
    std::function<void()> missionHall;
    // kind: 0 the rich board, 1 the guard board, 2 the followed rooms.
    std::function<void(int kind, const QString &uid)> board;
    std::function<void()> blacklist;
    std::function<void()> hotRooms;
    // Finding people: a friend request to one user; the online user search,
    // whose hotTableClick (may be empty) runs after its link chose the hot list.
    std::function<void(const QString &uid)> friendRequest;
    std::function<void(std::function<void()> hotTableClick)> onlineSearch;
    std::function<void()> mainInterface;
    // Releases the main interface (tab screens, tab bar, drawer) at sign-out.
    std::function<void()> closeMainInterface;
    // A new start page becomes the window's root; a message is shown over it.
    std::function<void(const QString &message)> startPage;
    // An address outside the client (the store page).
    std::function<void(const QString &url)> outsidePage;
    // A page of the service, pushed on the tab on show.
    std::function<void(const QString &url)> servicePage;
    // The chat's live tool: a private live started for the peer.
    std::function<void(const QString &fid, const QString &title)> privateLive;

    // Official messages and recommended anchors.
    // Yesterday's charm board.
    std::function<void()> charmYesterdayBoard;
    // The recommended-anchors page over the current tab, with a pushed list.
    std::function<void(const QVariant &list)> recommendedHosts;

    // The friends page's header entries "添加耀友" and "通讯录".
    std::function<void()> addFriend;
    std::function<void()> contacts;
    // The friend applications, and a friend's remark editor (changed runs
    // with the saved remark), pushed on the caller's navigation.
    std::function<void(ui::NavigationController &nav)> friendApplications;
    std::function<void(ui::NavigationController &nav, const QString &fid, const QString &remark,
        std::function<void(const QString &remark)> changed)>
        remarkEditor;

    // The report screen for one user (uid, nickname), pushed on the caller's stack.
    std::function<void(ui::NavigationController &nav, const QString &uid, const QString &name)>
        report;
    // The profile editor, and the garage (changed runs when a new vehicle
    // became current), pushed on the caller's stack.
    std::function<void(ui::NavigationController &nav)> profileEditor;
    std::function<void(ui::NavigationController &nav, std::function<void()> changed)> garage;
    // A user's personal space pushed on the caller's own stack (the live screen's).
    std::function<void(ui::NavigationController &nav, const QString &uid)> zoneOn;
    // The local search of the user's own friends and chats, pushed on the caller's stack.
    std::function<void(ui::NavigationController &nav)> localSearch;
    // The older friends screen, pushed on the caller's stack.
    std::function<void(ui::NavigationController &nav)> olderFriends;

    // A board page made for the caller to push on its own stack (it may add
    // its own buttons first); uid: whose board, empty for the user's own.
    enum BoardPage {
        RichBoard = 0,
        GuardBoard = 1,
        FollowedRooms = 2,
        CharmBoard = 3,
        OnlookerBoard = 4
    };
    std::function<std::shared_ptr<LQBaseViewController>(BoardPage page, const QString &uid)>
        boardPage;
    // A user's guardians in a popup over `over`; tapped runs with a tapped
    // row's uid and closes the popup when it answers true.
    std::function<void(
        ui::View &over, const QString &uid, std::function<bool(const QString &uid)> tapped)>
        guardians;
    // The red-packet send screen presented over `over` (kind 0 one-to-one, 1 a
    // group); a sent packet goes to `sent`, didDismiss runs once it has gone.
    struct RedPacketSent {
        std::function<void(const QString &amount, const QString &message)> normal;
        std::function<void(const QString &amount, const QString &password)> password;
    };
    std::function<void(
        ui::ViewController &over, int kind, RedPacketSent sent, std::function<void()> didDismiss)>
        sendRedPacket;

    static LQRouter &shared();
    static void reset();

    static void openLiveRoom(const LQLiveRoomEntry &room);
    static void startPushLive();
    static void openZone(const QString &uid);
    static void openChat(const QString &uid, const QString &name);
    static void openRecharge();
    static void openMissionHall();
    static void openBoard(int kind, const QString &uid);
    static void openBlacklist();
    static void openHotRooms();
    static void openFriendRequest(const QString &uid);
    static void openOnlineSearch(std::function<void()> hotTableClick = {});
    static void showMainInterface();
    static void dismissMainInterface();
    static void showStartPage(const QString &message = {});
    static void openOutsidePage(const QString &url);
    static void openServicePage(const QString &url);
    static void startPrivateLive(const QString &fid, const QString &title);
    static void openCharmYesterdayBoard();
    static void presentRecommendedHosts(const QVariant &list);
    static void openAddFriend();
    static void openContacts();
    static void openFriendApplications(ui::NavigationController &nav);
    static void openRemarkEditor(ui::NavigationController &nav, const QString &fid,
        const QString &remark, std::function<void(const QString &remark)> changed);
    static void openReport(ui::NavigationController &nav, const QString &uid, const QString &name);
    static void openProfileEditor(ui::NavigationController &nav);
    static void openGarage(ui::NavigationController &nav, std::function<void()> changed);
    static void openZoneOn(ui::NavigationController &nav, const QString &uid);
    static void openLocalSearch(ui::NavigationController &nav);
    static void openOlderFriends(ui::NavigationController &nav);
    // Null (and a log line) while no page maker is filled.
    static std::shared_ptr<LQBaseViewController> makeBoardPage(BoardPage page, const QString &uid);
    static void showGuardians(
        ui::View &over, const QString &uid, std::function<bool(const QString &uid)> tapped);
    static void presentSendRedPacket(
        ui::ViewController &over, int kind, RedPacketSent sent, std::function<void()> didDismiss);
};

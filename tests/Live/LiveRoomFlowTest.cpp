// The watch road and the room's frames on the live screen, against the
// stand-in service, as the seeded user 10001.
#include "LQLiveLoadingView.h"
#include "LQNotificationCenter.h"
#include "LQNotificationObserver.h"
#include "LQPlayStreamView.h"
#include "LQRoomUsersManager.h"
#include "LQSocketMessageModel.h"
#include "LQVideoOfficialEndView.h"
#include "Label.h"
#include "LiveRoomTestSupport.h"

namespace
{

// Each test starts with the viewer signed in but in no room. The test plays the service through
// service.roomSocket() and checks two sides: the client's state through rooms(), entry() and
// screen, and the service's member list through inRoom(). Frames cross a socket, so a result is
// polled with waitFor before anything that depends on it is checked.
class LiveRoomFlowTest : public liveroomtest::LiveRoomTest
{
protected:
    // After a reconnect: a viewer's arrival in room 10204 still reaches the
    // screen, which then closes.
    void expectTheRoomGoesOnAndLeave()
    {
        // The recorder only appends, so an older "in 90009" would satisfy the wait below at once.
        events.clear();
        // The first argument picks the room whose members receive the frame, the last is the room
        // number the frame itself carries. The user's uid comes back through the userEntered part
        // as "in 90009".
        service.roomSocket().sendToRoom("10204", 10024,
            { { "user", QVariantMap { { "uid", "90009" } } }, { "num", 5 } }, 10204);
        EXPECT_TRUE(waitFor([&] { return events.contains("in 90009"); })) << "the room goes on";
        screen->closeVC();
        ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    }
};

TEST_F(LiveRoomFlowTest, WatchEnterLeaveAndTheNextRoomOnTheSameSocket)
{
    LQLiveHelper::startPlayLiveWithRoomId("10201", "room/40001.jpg", {});
    // Checked without a wait because the flag is set within the start call, while the presentation
    // and the enter reply come later.
    EXPECT_TRUE(entry().isPlayVCPresented);
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() == entry().navLive.get(); }));
    EXPECT_EQ(screen->liveLoadingView->loadingLabel->text(), "正在进入包房...");
    // Code "1" is a granted enter. The stream, port, guardian and name checks below read what
    // entering brings, so they would race with the service without this wait.
    ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->code == "1"; })) << "entered";
    EXPECT_TRUE(rooms().isLiving());
    EXPECT_TRUE(inRoom("10201"));
    EXPECT_EQ(entry().streamModel->vdoid, "vdo-10201");
    EXPECT_EQ(screen->roomIpPort.toInt(), service.port("room"));
    EXPECT_EQ(guard, "90002");
    // The online list can come after the enter reply, so it has its own wait. The recorder appends
    // each batch, which makes 4 also a check that nobody was delivered twice.
    ASSERT_TRUE(waitFor([&] { return users.size() == 4; })) << "the viewer and the room's three";
    EXPECT_EQ(total, 4);
    EXPECT_EQ(rooms().roomInfoModel()->nickName, "小鹿");

    // The same call opens 10202 further down, once the screen has closed, so it is the shown
    // screen and not the room that holds it back here.
    LQLiveHelper::startPlayLiveWithRoomId("10202", {}, {});
    EXPECT_FALSE(inRoom("10202")) << "a second room does not open over the shown screen";

    screen->closeVC();
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    EXPECT_FALSE(rooms().isLiving());
    // Closing the screen and leaving the room are waited for apart: the client drops its state
    // first, and the service's member list follows when the command arrives.
    ASSERT_TRUE(waitFor([&] { return !inRoom("10201"); })) << "the exit command went out";
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(LQSocketBarCenter::isConnected()) << "the room socket stays for the next room";

    // Starts again without resetting anything, so room info and stream model must now carry
    // 10202's values and none left from 10201.
    LQLiveHelper::startPlayLiveWithRoomId("10202", {}, {});
    ASSERT_TRUE(waitFor([&] { return inRoom("10202"); }));
    EXPECT_EQ(rooms().roomInfoModel()->roomId, "10202");
    EXPECT_EQ(entry().streamModel->roomKey, "vdo-10202");
}

TEST_F(LiveRoomFlowTest, EnterAnswersByRoom)
{
    // An empty toast or event means that row does not check it; the row then relies on its other
    // columns.
    struct Case {
        const char *room;
        QString toast;
        QString event;
        bool official;
    };
    // 10207 and 10208 are turned away with a toast, 10203 shows the ordinary end view, and 10206
    // the official one. "end play " keeps its trailing space: the recorder formats "end %1 %2",
    // and the nickname here is empty.
    const QList<Case> cases {
        { "10207", LQLiveMainViewController::kRoomFullToast, {}, false },
        { "10208", LQLiveMainViewController::kKickedToast, {}, false },
        { "10203", {}, "end play ", false },
        { "10206", {}, {}, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        events.clear();
        // Toasts are read from the shared dialog, so one left by the row before could pass for
        // this row's answer.
        LQDialogView::dismissDialog();
        LQLiveHelper::startPlayLiveWithRoomId(c.room, {}, {});
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return toastText() == c.toast; }));
        }
        if (!c.event.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return events.contains(c.event); }))
                << events.join(", ").toStdString();
        }
        if (c.official) {
            // The view has to exist and also be attached: the pointer alone does not show that it
            // is on screen.
            ASSERT_TRUE(waitFor(
                [&] { return screen->officialEndView && screen->officialEndView->superview(); }));
            EXPECT_EQ(
                screen->officialEndView->contentLabel->text(), "该直播间因违反社区规范已被关闭");
        }
        // A refusal leaves the screen up, so every row has to close it itself. The next row's
        // start would otherwise be ignored, as a start is while a screen is shown.
        EXPECT_TRUE(entry().isPlayVCPresented) << "the viewer leaves with the close button";
        screen->closeVC();
        ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    }
}

TEST_F(LiveRoomFlowTest, RoomFramesActOnlyForTheCurrentRoom)
{
    LQLiveHelper::startPlayLiveWithRoomId("10204", {}, {});
    ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->code == "1"; }));
    auto &socket = service.roomSocket();
    // cid is the frame's number and extend1 the room it claims to come from. acted reads the state
    // the frame would change, so one loop can check frames that touch different fields.
    struct Case {
        const char *name;
        qint32 cid;
        QVariantMap body;
        qint32 extend1;
        std::function<bool()> acted;
    };
    const auto control = [] { return rooms().roomInfoModel()->liveControl; };
    // The rows build on each other, so their order matters. 10041 sets liveControl to "1" only in
    // its 10204 row, which gives the 10043 rows something to turn back to "0". The last row relies
    // on guard "777" and bonds "9" from the row before: its chat frame has neither key, and must
    // not blank them.
    const QList<Case> cases {
        { "controller from another room", 10041, {}, 10201, [&] { return control() == "1"; } },
        { "controller from no room", 10041, {}, 0, [&] { return control() == "1"; } },
        { "controller here", 10041, {}, 10204, [&] { return control() == "1"; } },
        { "removed from another room", 10043, {}, 10201, [&] { return control() == "0"; } },
        { "removed here", 10043, {}, 10204, [&] { return control() == "0"; } },
        { "guardian elsewhere", 10023, { { "bonds", "9" }, { "guard", "777" } }, 10201,
            [&] { return guard == "777"; } },
        { "guardian here", 10023, { { "bonds", "9" }, { "guard", "777" } }, 10204,
            [&] { return guard == "777"; } },
        { "a chat line keeps bonds and guardian", 10023,
            { { "code", 1 }, { "msg", "hi" }, { "msgdata", QVariantMap { { "uid", "7" } } } },
            10204, [&] { return guard == "777" && rooms().roomInfoModel()->bonds == "9"; } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool here = c.extend1 == 10204;
        // Taken before the frame goes out, as the baseline for frames that must change nothing.
        const bool before = c.acted();
        socket.sendToRoom("10204", c.cid, c.body, c.extend1);
        // A marker frame of this room: once it is handled, so is the one before.
        events.clear();
        socket.sendToRoom(
            "10204", 10024, { { "user", QVariantMap { { "uid", "1" } } }, { "num", 5 } }, 10204);
        // contains() on a string list matches whole entries, so "in 10001" from the viewer's own
        // arrival does not count as the marker "in 1".
        ASSERT_TRUE(waitFor([&] { return events.contains("in 1"); }));
        // A frame for this room must leave its condition true; one for room 10201 or 0 must leave
        // it as it was. For "controller from another room" that is false before and false after.
        EXPECT_EQ(c.acted(), here ? true : before);
    }

    // State 1 pauses and state 0 resumes. The loading view doubles as the pause notice, so its
    // label is the first thing to wait for, and its visibility is checked after that.
    socket.sendToRoom("10204", 11004, { { "state", 1 } }, 10204);
    ASSERT_TRUE(waitFor(
        [&] { return screen->liveLoadingView->loadingLabel->text() == "主播暂停,马上回来"; }));
    EXPECT_FALSE(screen->liveLoadingView->isHidden());
    EXPECT_TRUE(screen->playView->player()->view()->isHidden()) << "no picture while paused";
    socket.sendToRoom("10204", 11004, { { "state", 0 } }, 10204);
    ASSERT_TRUE(waitFor([&] { return screen->liveLoadingView->isHidden(); }));
    EXPECT_FALSE(screen->playView->player()->view()->isHidden());

    // Cause 2 brings up the official end view with the frame's own msg as its text, and the room
    // stops counting as living though the screen stays open.
    socket.sendToRoom("10204", 11001, { { "cause", 2 }, { "msg", "直播已被管理员结束" } }, 10204);
    ASSERT_TRUE(
        waitFor([&] { return screen->officialEndView && screen->officialEndView->superview(); }));
    EXPECT_EQ(screen->officialEndView->contentLabel->text(), "直播已被管理员结束");
    EXPECT_FALSE(rooms().isLiving());
}

TEST_F(LiveRoomFlowTest, TheEndOfTheLiveAndTheLeaveFrameForAViewer)
{
    struct Case {
        const char *name;
        qint32 cid;
        QVariantMap body;
        QString event; // the end view asked for
        bool left;
    };
    // The first frame has no cause and gives the ordinary end view. Its body holds no nickname
    // either, so 木木 has to come from what the client already knows of the room. With cause 1 the
    // official view is used instead, and no event is named.
    const QList<Case> cases {
        { "the anchor ended", 11001, { { "looknum", 9 } }, "end play 木木", false },
        { "an official end", 11001, { { "cause", 1 }, { "msg", "直播已被关闭" } }, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        LQLiveHelper::startPlayLiveWithRoomId("10204", {}, {});
        // Both sides are waited for: code is the client's word that it entered, inRoom the
        // service's. The end frame goes to the room's members, so the viewer must be one by then.
        ASSERT_TRUE(
            waitFor([&] { return rooms().roomInfoModel()->code == "1" && inRoom("10204"); }));
        service.roomSocket().sendToRoom("10204", c.cid, c.body, 10204);
        if (c.left) {
            ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
            EXPECT_TRUE(waitFor([&] { return !inRoom("10204"); }));
            continue;
        }
        // The end of living marks the frame as handled, so the views and events below are checked
        // without another wait.
        ASSERT_TRUE(waitFor([&] { return !rooms().isLiving(); }));
        if (c.event.isEmpty()) {
            EXPECT_TRUE(screen->officialEndView && screen->officialEndView->superview());
        } else {
            EXPECT_TRUE(events.contains(c.event)) << events.join(", ").toStdString();
        }
        EXPECT_TRUE(entry().isPlayVCPresented) << "the end view waits for its close";
        screen->closeVC();
        ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    }
}

// Signed in elsewhere (1001) is the message socket's word: the same number
// from the room is ignored.
TEST_F(LiveRoomFlowTest, OnlyTheMessageSocketsSignedInElsewhereSendsTheViewerAway)
{
    LQLiveHelper::startPlayLiveWithRoomId("10204", {}, {});
    ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->code == "1" && inRoom("10204"); }));
    // Sent down the room socket with this room's own number, so it is the socket it came by, not a
    // room mismatch, that makes the client ignore it.
    service.roomSocket().sendToRoom("10204", 1001, {}, 10204);
    // A marker frame of this room: once it is handled, so is the one before.
    events.clear();
    service.roomSocket().sendToRoom(
        "10204", 10024, { { "user", QVariantMap { { "uid", "1" } } }, { "num", 5 } }, 10204);
    ASSERT_TRUE(waitFor([&] { return events.contains("in 1"); }));
    EXPECT_TRUE(entry().isPlayVCPresented) << "a room cannot sign the viewer out";

    // Stands in for the message socket by posting the notification directly. The name is the
    // frame's number as text, and the object is a shared pointer to the model.
    auto pushed = std::make_shared<LQSocketMessageModel>();
    pushed->cid = 1001;
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("1001"), QVariant::fromValue(pushed));
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    EXPECT_TRUE(waitFor([&] { return !inRoom("10204"); }));
}

TEST_F(LiveRoomFlowTest, AViewerWhoseRoomSocketIsCutReentersAndTheRoomGoesOn)
{
    LQLiveHelper::startPlayLiveWithRoomId("10204", {}, {});
    ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->code == "1" && inRoom("10204"); }));
    // The viewer's first arrival may already be recorded, so later arrivals are counted from here
    // instead of expecting a fixed number.
    const int enterReplies = int(events.filter("in 10001").size());

    service.roomSocket().cutConnectionsOf(10001);
    // The drop has to be seen first. Otherwise the next wait would be met by the old membership,
    // before the client had reconnected at all.
    ASSERT_TRUE(waitFor([&] { return !inRoom("10204"); }));
    ASSERT_TRUE(waitFor([&] { return inRoom("10204"); })) << "the new connection re-entered";
    // The service counts the viewer in before its reply reaches the client.
    const auto entered = [&] { return int(events.filter("in 10001").size()); };
    EXPECT_TRUE(waitFor([&] { return entered() > enterReplies; })) << "the room saw it come back";
    // Equality catches a client that enters twice after one cut, for example by both re-entering
    // and starting a fresh enter.
    EXPECT_EQ(entered(), enterReplies + 1) << "and only once";
    EXPECT_EQ(rooms().roomInfoModel()->code, "1");
    EXPECT_TRUE(rooms().isLiving());

    expectTheRoomGoesOnAndLeave();
}

// A service that came back without the viewer's room refuses the re-enter:
// the screen enters the room again as at first, and the room goes on.
TEST_F(LiveRoomFlowTest, ARefusedReenterEntersTheRoomAgain)
{
    LQLiveHelper::startPlayLiveWithRoomId("10204", {}, {});
    ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->code == "1" && inRoom("10204"); }));
    QStringList reenterCodes;
    // Declared after the list its callback writes to, so it is destroyed before that list.
    LQNotificationObserver observer;
    observer.observe("8888", [&](const LQNotification &note) {
        const auto frame = note.objectAs<LQSocketMessagePtr>();
        reenterCodes << frame->getJsonDict().value("code").toString();
    });

    // Restarted without a state folder: the room socket knows no room.
    service.roomSocket().goDownFor(300);
    ASSERT_TRUE(waitFor([&] { return !inRoom("10204"); }));
    // Given twice the usual time, as the client must notice the loss and reach the returned
    // service before any reply can come.
    ASSERT_TRUE(waitFor([&] { return !reenterCodes.isEmpty(); }, 10000));
    // Comparing the whole list also shows that one refusal was enough to move the client on to a
    // fresh enter.
    EXPECT_EQ(reenterCodes, QStringList { "-20000" }) << "the re-enter was refused";
    EXPECT_TRUE(waitFor([&] { return inRoom("10204"); })) << "entered again";
    EXPECT_EQ(rooms().roomInfoModel()->code, "1");
    EXPECT_TRUE(rooms().isLiving());
    EXPECT_TRUE(entry().isPlayVCPresented);

    expectTheRoomGoesOnAndLeave();
}

// A refused re-enter: a full room and a kicked viewer get their own toasts
// at once; any other refusal enters again.
TEST_F(LiveRoomFlowTest, ARefusedReenterAnswersByCode)
{
    // An ASSERT inside watch() ends only watch(); this wrapper ends the test too when the room was
    // not entered.
    ASSERT_NO_FATAL_FAILURE(watch("10204"));
    int enters = 0;
    // Set after the first enter, so that one is not counted. The comparison adds 1 for this viewer
    // in this room and 0 for anyone else.
    service.roomSocket().enteredHook
        = [&](qint64 uid, const QString &room) { enters += uid == 10001 && room == "10204"; };
    struct Case {
        int code;
        QString toast;
        bool entersAgain;
    };
    // The first two codes stop with a toast. The -20000 row stands last because it enters again
    // and brings the code back to "1" for the closing check.
    const QList<Case> cases {
        { -20019, LQLiveMainViewController::kRoomFullToast, false },
        { -20012, LQLiveMainViewController::kKickedToast, false },
        { -20000, {}, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        LQDialogView::dismissDialog();
        enters = 0;
        service.roomSocket().sendToRoom(
            "10204", 8888, { { "code", c.code }, { "roomId", "10204" } }, 10204);
        // Any of three signs ends the wait, since the refused code may be short-lived: with -20000
        // a new enter can replace it by "1" between two looks, and enters then shows that the
        // frame was handled.
        ASSERT_TRUE(waitFor([&] {
            return rooms().roomInfoModel()->code.toInt() == c.code || enters > 0
                || !toastText().isEmpty();
        }));
        // The dialog was dismissed for this row, so an empty text for -20000 means that no toast
        // came up.
        EXPECT_EQ(toastText(), c.toast);
        if (c.entersAgain)
            EXPECT_TRUE(waitFor([&] { return rooms().roomInfoModel()->code == "1"; }));
        EXPECT_EQ(enters, c.entersAgain ? 1 : 0);
        EXPECT_TRUE(entry().isPlayVCPresented) << "the viewer leaves with the close button";
    }
    // The hook refers to the local enters but belongs to the fixture's service, which outlives
    // this function, so it is taken off before returning.
    service.roomSocket().enteredHook = {};
    expectTheRoomGoesOnAndLeave();
}

// A session the service no longer knows: the re-enter and the enter after it
// are refused, and the viewer is told why instead of sitting in a dead room.
TEST_F(LiveRoomFlowTest, AReenterWithAWrongTokenTellsTheViewer)
{
    ASSERT_NO_FATAL_FAILURE(watch("10204"));
    // Replaced only after a good enter: the first connection used the right token, and the wrong
    // one comes into play when the client signs in again after the outage.
    LQSocketSession::setProvider([] {
        return LQSocketCredentials { "10001", "not-the-token", "DEVICE", "" };
    });
    service.roomSocket().goDownFor(300);
    ASSERT_TRUE(waitFor([&] { return !inRoom("10204"); }));
    ASSERT_TRUE(waitFor([&] { return !toastText().isEmpty(); }, 10000));
    EXPECT_EQ(toastText(), "请重新登录");
    EXPECT_FALSE(inRoom("10204"));
    screen->closeVC();
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
}

TEST_F(LiveRoomFlowTest, ANewGuardianIsPutFirstInTheOnlineList)
{
    // The manager is shared by the whole process, so it is emptied before the test and again at
    // its end, which also drops the guardian source set here.
    LQRoomUsersManager::resetDefaultHelper();
    LQRoomUsersManager::defaultHelper().setGuardUidSource(
        [] { return rooms().roomInfoModel()->guard; });
    // Sends the online list to the real manager instead of the fixture's recorder, because the
    // ordering under test happens there. The parts not named are left empty.
    screen->setRoomParts({
        .addOnlineUsers
        = [](const QVariantList &list) { LQRoomUsersManager::addOnlineUsersWithArray(list); },
        .clearAllData = [] { LQRoomUsersManager::clearAllData(); },
    });
    const auto order = [] {
        QStringList uids;
        for (const auto &user : LQRoomUsersManager::getOnlineUsersArray())
            uids << user->uid;
        return uids;
    };
    LQLiveHelper::startPlayLiveWithRoomId("10201", {}, {});
    ASSERT_TRUE(waitFor([&] { return order().size() == 4; }));
    // The last user is chosen so that the move is visible. With one who was already first, the
    // wait below would pass with nothing moved.
    const QString next = order().last();
    ASSERT_NE(order().first(), next);
    service.roomSocket().sendToRoom(
        "10201", 10023, { { "bonds", "10" }, { "guard", next } }, 10201);
    ASSERT_TRUE(waitFor([&] { return order().first() == next; }))
        << order().join(',').toStdString();
    // Still 4: the new guardian was moved to the front, not added a second time.
    EXPECT_EQ(order().size(), 4);
    screen->closeVC();
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    LQRoomUsersManager::resetDefaultHelper();
}

} // namespace

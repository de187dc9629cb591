// The app-wide reactions to pushes and connection events.
#include "AccountFixture.h"
#include "AlertView.h"
#include "LQBadgeCounts.h"
#include "LQNotificationObserver.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatMessageModel.h"
#include "LQSocketBarHelper.h"
#include "LQTimeLabelFormatHelper.h"
#include "LQUserDefaultsStore.h"
#include "LQWebViewController.h"
#include "NavigationController.h"
#include "StandinMessageSocketServer.h"
#include "StandinRoomSocketServer.h"
#include "Window.h"

namespace
{

class PushReactionsTest : public AccountTest
{
protected:
    void record(const QString &name)
    {
        // An entry is the name, a colon and the object as text, such as
        // "NetworkingStatuChanged:0". Without an object it ends at the colon, which is why the
        // counts below look for "YaoXinRefresh:".
        observer.observe(name,
            [this](const LQNotification &n) { posted << n.name + ":" + n.object.toString(); });
    }
    // Declared before the observer and so destroyed after it, since the observer's callbacks write
    // into this list.
    QStringList posted;
    LQNotificationObserver observer;
};

TEST_F(PushReactionsTest, SignedInElsewhereSignsOutWithTheTime)
{
    // The alert is later looked up among this window's subviews, so the window has to be up before
    // the push.
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    signInAsXiaoming();
    LQSocketMessagePtr frame;
    // Keeps the frame, because the expected minute is worked out from the time it carries and not
    // from the clock of the test.
    observer.observe(
        "1001", [&](const LQNotification &n) { frame = n.objectAs<LQSocketMessagePtr>(); });
    service.messageSocket().push(10001, 1001, { { "msg", "elsewhere" } });
    ASSERT_TRUE(lqtest::waitUntil([&] { return !LQLoginHelper::shareStore().isSignedIn(); }));
    ASSERT_TRUE(frame);
    const QString minute = LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(
        QString::number(frame->time), "yyyy-MM-dd HH:mm");
    EXPECT_FALSE(minute.isEmpty());
    EXPECT_TRUE(LQReceiptNotificationHelper::differentLoginMessage(minute).contains("于" + minute));
    // Without a time the sentence is still whole, only the part with "于" is left out.
    EXPECT_EQ(LQReceiptNotificationHelper::differentLoginMessage({}),
        "您的账户在其他设备登录, 请尽快确认是否是您本人操作哦, 否则小秘密可能不保哦~");
    EXPECT_FALSE(LQSocketMessageCenter::isConnected());
    // A forced sign-out clears the mark; the sign-out further down that asks for automatic login
    // leaves it set.
    EXPECT_FALSE(LQUserDefaultsStore::readUserDefaultsWithKey("AutoLoginMarkBool").toBool());
    EXPECT_EQ(shell.dismissals, 1);

    // The alert tells when; only its button brings the start page.
    std::shared_ptr<ui::AlertView> alert;
    for (const auto &view : window->subviews()) {
        // The cast gives null for views of other kinds, so only an alert is kept.
        if (auto shown = std::dynamic_pointer_cast<ui::AlertView>(view))
            alert = shown;
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), LQReceiptNotificationHelper::differentLoginMessage(minute));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "好的");
    // Read before the button is pressed, to show that the sign-out alone does not open the start
    // page.
    EXPECT_EQ(shell.startPages, 0);
    alert->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(shell.startPages, 1);
}

TEST_F(PushReactionsTest, APhoneCheckAskingForBindingOpensTheBindingPage)
{
    // Has to come before the sign-in, which is what sets off the phone check.
    LQLoginHelper::installSessionServices();
    // The stand-in asks 10002 to bind a phone.
    ASSERT_EQ(loginWithPhone("13800000002", "654321").code, 1);
    // The check starts only after this delay; the wait below then covers the time until the answer
    // opens the page.
    advance(LQLoginHelper::kAuthCheckDelayMs);
    ASSERT_TRUE(lqtest::waitUntil([&] { return !shell.servicePages.isEmpty(); }));
    EXPECT_EQ(
        shell.servicePages, QStringList { service.httpBase() + "withdraw/phone/readybind.html" });
}

TEST_F(PushReactionsTest, NothingHappensWhileNobodyIsSignedIn)
{
    signInAsXiaoming();
    // This sign-out accounts for the one dismissal expected below and sets the automatic login
    // mark. Had the 1001 been acted on, the count would be 2 and the mark false.
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(true);
    // Recording starts after the sign-out, so that its own notifications do not end up in the
    // list.
    record("FriendRequestCountChanged");
    record("NetworkingStatuChanged");
    for (const char *name : { "1001", "2010", "2032" })
        LQNotificationCenter::sendNotificationWithName(name);
    LQNotificationCenter::sendNotificationWithName(
        "SocketStatusChange", QVariantMap { { "status", 4 } });
    platform::Reachability::simulateStatusForTests(2);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(shell.dismissals, 1);
    EXPECT_TRUE(LQUserDefaultsStore::readUserDefaultsWithKey("AutoLoginMarkBool").toBool());
    // The key must be absent, not merely hold a zero: the pushes wrote nothing for the last user.
    EXPECT_FALSE(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQBadgeCounts::friendRequestCountKey("10001"))
            .isValid());
}

TEST_F(PushReactionsTest, CountersRiseByOnePerPush)
{
    signInAsXiaoming();
    record("FriendRequestCountChanged");
    record("YaoXinRefresh");
    for (int i = 0; i < 3; ++i)
        LQNotificationCenter::sendNotificationWithName("2010");
    LQNotificationCenter::sendNotificationWithName("2032");
    // The counter is kept as text under a key with the user's id, so three pushes read "3". The
    // gift counter has a key of its own and stands at "1".
    EXPECT_EQ(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQBadgeCounts::friendRequestCountKey("10001")),
        "3");
    EXPECT_EQ(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQBadgeCounts::giftAwardCountKey("10001")),
        "1");
    EXPECT_EQ(posted.count("FriendRequestCountChanged:"), 3);
    EXPECT_EQ(posted.count("YaoXinRefresh:"), 1);
}

// The pushes that waited for the device come right after the socket's
// verification, while the user's details are still on their way.
TEST_F(PushReactionsTest, PushesWaitingForTheFirstSignInAreCounted)
{
    LQLoginHelper::installSessionServices();
    // Both counters start from nothing, so that the "1" expected below can come only from the
    // waiting pushes.
    for (const QString &key : { LQBadgeCounts::friendRequestCountKey("10001"),
             LQBadgeCounts::giftAwardCountKey("10001") })
        LQUserDefaultsStore::removeUserDefaultsWithKey(key);
    auto &socket = service.messageSocket();
    socket.welcome(
        10001, { 2010, { { "msgid", "wait-2010" }, { "content", "一起看直播" } }, 10104, 0 });
    socket.welcome(
        10001, { 2032, { { "msgid", "wait-2032" }, { "content", "送了你 玫瑰x5" } }, 10102, 0 });
    record("FriendRequestCountChanged");
    record("YaoXinRefresh");
    int arrived = 0;
    observer.observe("2032", [&arrived](const LQNotification &) { ++arrived; });
    // Holding this answer back keeps the login unfinished while the socket already delivers.
    // Without it the details could arrive first and the order under test would not occur.
    service.api().hold("sync/me.html");
    const auto outcome = startPhoneLogin("13800000001", "123456");
    // The 2032 was queued last, so its arrival is the sign to look at the login state.
    ASSERT_TRUE(lqtest::waitUntil([&] { return arrived == 1; }));
    EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn()) << "the details are held back";
    service.api().release("sync/me.html");
    ASSERT_TRUE(lqtest::waitUntil([&] { return outcome->calls > 0; }));
    ASSERT_EQ(outcome->code, 1) << outcome->msg.toStdString();
    EXPECT_EQ(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQBadgeCounts::friendRequestCountKey("10001")),
        "1");
    EXPECT_EQ(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQBadgeCounts::giftAwardCountKey("10001")),
        "1");
    EXPECT_EQ(posted.count("FriendRequestCountChanged:"), 1);
    // At least once, because the sign-in may post this refresh as well; the stored counter above
    // is the exact check.
    EXPECT_GE(posted.count("YaoXinRefresh:"), 1);
}

TEST_F(PushReactionsTest, RefusedVerificationSignsOut)
{
    signInAsXiaoming();
    // The code of -2 makes the difference: it marks the verification as refused, and the user is
    // signed out at once, without a wait.
    LQNotificationCenter::sendNotificationWithName(
        "SocketStatusChange", QVariantMap { { "status", 4 }, { "code", -2 } });
    EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.dismissals, 1);
}

// A lost connection and a network that comes back both reconnect and verify again.
TEST_F(PushReactionsTest, LostSocketAndNetworkChangesReconnect)
{
    signInAsXiaoming();
    record("VevozevSoketReconnect");
    record("NetworkingStatuChanged");
    struct Case {
        const char *what;
        std::function<void()> trigger;
    };
    const Case cases[] = {
        { "status 0",
            [] {
                LQNotificationCenter::sendNotificationWithName(
                    "SocketStatusChange", QVariantMap { { "status", 0 } });
            } },
        { "mobile network", [] { platform::Reachability::simulateStatusForTests(1); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        posted.clear();
        // The socket is cut first, so a verified connection afterwards can only be the work of the
        // trigger.
        LQSocketMessageCenter::cutOffSocket();
        ASSERT_FALSE(LQSocketMessageCenter::isConnected());
        c.trigger();
        EXPECT_TRUE(
            lqtest::waitUntil([] { return LQSocketMessageCenter::getInstance().isVerified(); }));
        // Waited for separately, as the post need not be out at the moment the socket counts as
        // verified.
        EXPECT_TRUE(lqtest::waitUntil([&] { return posted.contains("VevozevSoketReconnect:"); }));
    }
    posted.clear();
    platform::Reachability::simulateStatusForTests(0);
    // With the network gone the change is still announced, and the whole list is compared to show
    // that no reconnect was posted along with it.
    EXPECT_EQ(posted, QStringList({ "NetworkingStatuChanged:0" }));
}

// A network change leaves a healthy socket alone and dials a down one once.
TEST_F(PushReactionsTest, NetworkChangesReconnectOnlyADownSocketAndOnce)
{
    signInAsXiaoming();
    ASSERT_TRUE(
        lqtest::waitUntil([] { return LQSocketMessageCenter::getInstance().isVerified(); }));
    auto &server = service.messageSocket();
    // The server's own count must stand at one before anything changes, as it is the measure at
    // the end.
    ASSERT_TRUE(lqtest::waitUntil([&] { return server.connectionCount() == 1; }));

    platform::Reachability::simulateStatusForTests(2);
    EXPECT_TRUE(LQSocketMessageCenter::isConnected()) << "the healthy connection was cut";

    // Now the socket is down, so the next change has to dial.
    LQSocketMessageCenter::cutOffSocket();
    platform::Reachability::simulateStatusForTests(1);
    platform::Reachability::simulateStatusForTests(2); // while the first attempt is under way
    EXPECT_TRUE(
        lqtest::waitUntil([] { return LQSocketMessageCenter::getInstance().isVerified(); }));
    // One connection on the server's side: the old one is gone and the second change did not open
    // another beside the first attempt.
    EXPECT_TRUE(lqtest::waitUntil([&] { return server.connectionCount() == 1; }));
    EXPECT_TRUE(LQSocketMessageCenter::isConnected());
}

// The room socket posts its frames under numbers the message socket's pushes
// use too. Whoever speaks on a room's socket signs nobody out, deletes no
// chat and raises no counter; the message socket's own 2011 still deletes
// the chat with the new friend.
TEST_F(PushReactionsTest, RoomFramesUnderPushNumbersActAsNoPush)
{
    signInAsXiaoming();
    const QString peer = QStringLiteral("10002");
    // One stored message with the peer, as something for a wrongly handled 2011 to delete.
    auto row = std::make_shared<LQSingleChatMessageModel>();
    row->msgid = "kept-1";
    row->uid = peer;
    row->cid = "2005";
    row->content = QStringLiteral("还在吗");
    ASSERT_TRUE(LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(peer, row));
    ASSERT_EQ(LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(peer), 1);

    const QString room = QStringLiteral("501");
    bool entered = false;
    // Registered before connecting, so that the frame that confirms the entry cannot be missed.
    observer.observe("10000", [&](const LQNotification &) { entered = true; });
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", service.port("room"), [&](bool ok) {
        // The room can be entered only over an open connection, hence from inside the connect
        // callback.
        if (ok)
            LQSocketBarHelper::socketEnterChatBarWithRoomId(room, "", 0);
    });
    ASSERT_TRUE(lqtest::waitUntil([&] { return entered; }));

    record("FriendRequestCountChanged");
    const struct {
        qint32 cid;
        QVariantMap body;
    } frames[] = {
        { 1001, { { "msg", "elsewhere" } } },
        { 2011, { { "userinfo", QVariantMap { { "uid", peer } } } } },
        { 2010, { { "content", QStringLiteral("加个好友") } } },
        { 2032, { { "content", QStringLiteral("送了你 玫瑰x5") } } },
    };
    int arrived = 0;
    for (const auto &frame : frames) {
        // Each number gets its observer before its frame is sent. Once all four have arrived, the
        // checks below look at frames that were delivered and not at ones still on their way.
        observer.observe(QString::number(frame.cid), [&](const LQNotification &) { ++arrived; });
        service.roomSocket().sendToRoom(room, frame.cid, frame.body, room.toInt());
    }
    ASSERT_TRUE(lqtest::waitUntil([&] { return arrived == int(std::size(frames)); }));
    // The checks answer the frames one by one: the login, the dismissals and the live message
    // socket for 1001, the chat row for 2011, the posts and the missing counter for 2010.
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.dismissals, 0);
    EXPECT_TRUE(LQSocketMessageCenter::isConnected());
    EXPECT_EQ(LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(peer), 1);
    EXPECT_TRUE(posted.isEmpty()) << posted.join(',').toStdString();
    EXPECT_FALSE(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQBadgeCounts::friendRequestCountKey("10001"))
            .isValid());

    // The same body over the message socket does delete the chat, so the row survived above
    // because of where the frame came from and not because of a malformed one.
    service.messageSocket().push(10001, 2011, { { "userinfo", QVariantMap { { "uid", peer } } } });
    EXPECT_TRUE(lqtest::waitUntil(
        [&] { return LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(peer) == 0; }));
}

} // namespace

// The live room's requests against the stand-in service, as the seeded user 10001.
#include "LQCacheDataShare.h"
#include "LQLiveHttpHelper.h"
#include "LQNotificationObserver.h"
#include "LQVevOzevChatHttpHelper.h"
#include "Settings.h"
#include "StandinService.h"
#include "TestSupport.h"
#include "UserDefaults.h"

namespace
{

// What one request answered: successes, failures and the failure's values.
struct LiveAnswer {
    // Counted, not flagged, so a request that calls back twice shows as a sum of 2 when settle()
    // checks for exactly 1.
    int successes = 0;
    int failures = 0;
    QString msg;
    // Also borrowed by success callbacks that have a number to report: the private live check, the
    // activity and red bag codes, and the subscribers' page total.
    int code = 0;
    // Filled by liveFailure() and by the activity callback in the refusal table. The callbacks
    // made by failure() receive no reply, so there it stays empty.
    QVariantMap reply;
    bool done() const { return successes + failures > 0; }
};

// Fixture for the requests of both HTTP helpers. Every test gets its own running service, a share
// store signed in as 10001 and an empty event log. Requests answer through callbacks that write
// into a LiveAnswer, and settle() waits for that answer. Callbacks hold references to test locals,
// so an answer has to be settled before its LiveAnswer goes out of scope.
class LiveRoomRequestsTest : public lqtest::ClockTest
{
protected:
    // The order matters: the service is started before its address is read into the settings, and
    // the store is reset before the account is written, as a later reset would drop the sign-in.
    void SetUp() override
    {
        ClockTest::SetUp();
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        LQCacheDataShare::resetShareStore();
        signIn("standin-token-10001");
        // Written apart from the verify info. signIn() is called again with other tokens during
        // the tests and does not itself write this uid.
        LQCacheDataShare::shareStore()->userDetailInfo()->uid = "10001";
        // The parameter cases expect fixed city codes when none is given, "340" for a public room
        // and "0" for a private live. Removing a saved city keeps them independent of earlier use
        // of these defaults.
        platform::UserDefaults::standard().remove("LocationCityCode");
        // Logs the reload instead of performing it, so a test can check both that it was asked for
        // and whether it came before or after the caller's callback.
        LQVevOzevChatHttpHelper::setUserInfosRefresher([this] { events << "refresh"; });
        service.api().clearReceived();
    }
    void TearDown() override
    {
        // The refresher is held statically and captures this fixture, so it has to be replaced
        // before the fixture is destroyed.
        LQVevOzevChatHttpHelper::setUserInfosRefresher({});
        LQCacheDataShare::resetShareStore();
        ClockTest::TearDown();
    }
    // Only the token varies; the uid stays 10001. signIn("forged") therefore gives a known user
    // with a token the service refuses.
    static void signIn(const QString &token)
    {
        LQCacheDataShare::shareStore()->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID({}, {}, "13800000001", "10001", token));
    }
    // For LQLiveHttpHelper, whose failures also carry the reply map. Unlike failure(), it writes
    // nothing to the event log.
    LQLiveHttpHelper::Failure liveFailure(LiveAnswer &a)
    {
        return [&a](const QString &msg, int code, const QVariantMap &reply) {
            ++a.failures, a.msg = msg, a.code = code, a.reply = reply;
        };
    }
    // For LQVevOzevChatHttpHelper, whose failures have no reply. The "failure" entry lets a test
    // compare its place with "refresh" in the same log.
    LQVevOzevChatHttpHelper::Failure failure(LiveAnswer &a)
    {
        return [&a, this](const QString &msg, int code) {
            ++a.failures, a.msg = msg, a.code = code;
            events << "failure";
        };
    }
    // Accepts a success or a failure; which one it was is for the caller to check. The ASSERT on a
    // timeout returns from this helper only, so the calling test carries on to its own checks.
    void settle(const LiveAnswer &a)
    {
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.done(); }));
        EXPECT_EQ(a.successes + a.failures, 1);
    }
    // Looks at what has arrived so far without waiting. Gives one parameter map per request whose
    // path matches exactly, and an empty list if there is none.
    QList<QVariantMap> sentNow(const QString &path)
    {
        QList<QVariantMap> params;
        for (const StandinHttpRequest &request : service.api().received())
            if (request.path == path)
                params << request.params;
        return params;
    }
    // The parameters sent to a path, once a request for it has arrived.
    QList<QVariantMap> sent(const QString &path)
    {
        // The result of the wait is not used: on a timeout the list comes back empty and the
        // caller's size check fails.
        lqtest::waitUntil([&] { return !sentNow(path).isEmpty(); });
        return sentNow(path);
    }

    StandinService service;
    // One log shared by the refresher, failure() and the tests' own callbacks, so the order across
    // them can be compared. Tests clear it before a step whose events they compare.
    QStringList events;
};

// Judges each request by what the service received, not by its answer, which is why the table's
// calls pass empty callbacks.
TEST_F(LiveRoomRequestsTest, ParametersGoOutAsTheServerReadsThem)
{
    using Call = std::function<void()>;
    struct Case {
        const char *name;
        Call call;
        QString path;
        // Only the listed keys are checked; others may be sent too. An empty string is not null to
        // QVariant, so { "introduce", "" } is compared as a value while QVariant() demands that
        // the key be absent.
        QVariantMap expected; // a null value: the key is left out
    };
    // The defaults differ by request: without text, a public room leaves "introduce" out while a
    // private live sends it empty, and without a city they send "340" and "0".
    const QList<Case> cases {
        { "public room, no city", [] { LQLiveHttpHelper::createRoomWithCityCode({}, {}, {}, {}); },
            "room/create.html", { { "cityCode", "340" }, { "introduce", QVariant() } } },
        { "public room, city and text",
            [] { LQLiveHttpHelper::createRoomWithCityCode("289", "晚上好", {}, {}); },
            "room/create.html", { { "cityCode", "289" }, { "introduce", "晚上好" } } },
        { "enter, no key",
            [] { LQLiveHttpHelper::getRoomServerScoketWithRoomId("10201", {}, 1, {}, {}); },
            "room/enter.html",
            { { "roomId", "10201" }, { "roomKey", "" }, { "livingType", "1" } } },
        { "private live, no city or text",
            [] { LQLiveHttpHelper::createPrivateLiveWithFid("10002", {}, {}, {}); },
            "room/privatelive.html",
            { { "cityCode", "0" }, { "fid", "10002" }, { "introduce", "" } } },
        { "watch report",
            [] { LQLiveHttpHelper::playStateStaticsWithLiveStreamSucc(true, 1234, {}, {}); },
            "stat/watchstate.html", { { "succ", "1" }, { "time", "1234" } } },
        { "manager stop", [] { LQLiveHttpHelper::kickPlayerWithRoomId("10202", {}, {}); },
            "mgr/stop.html", { { "uid", "10001" }, { "roomId", "10202" } } },
        { "family", [] { LQLiveHttpHelper::getAnchorListWithRoomId("10201", {}, {}); },
            "family/list.html", { { "roomid", "10201" } } },
        { "card",
            [] { LQVevOzevChatHttpHelper::getOnlineUserInfoWithUserID("91001", "10201", {}, {}); },
            "room/user.html", { { "fid", "91001" }, { "roomid", "10201" } } },
        { "invite",
            [] {
                // The three ids travel as a single parameter joined by commas, "7,8,9".
                LQVevOzevChatHttpHelper::inviteUsersWithUidArray(
                    { "7", "8", "9" }, "10201", {}, {});
            },
            "room/inv.html", { { "users", "7,8,9" }, { "roomId", "10201" } } },
        { "gift, no live kind",
            [] { LQVevOzevChatHttpHelper::sendGiftToFid("10201", "101", "1", {}, {}, {}); },
            "gift/send.html",
            { { "fid", "10201" }, { "gift", "101" }, { "num", "1" }, { "atRoom", "1" },
                { "linvingType", "0" } } },
        { "subscribers",
            [] { LQVevOzevChatHttpHelper::getSubscribeUserListWithPageIndex(2, 15, {}, {}); },
            "room/likeme.html", { { "page", "2" }, { "pageSize", "15" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases use the same path. Without this, the second would find two requests
        // for room/create.html and fail the size check.
        service.api().clearReceived();
        c.call();
        const auto params = sent(c.path);
        // Fatal, because params[0] is read below and would be out of range on an empty list.
        ASSERT_EQ(params.size(), 1);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            if (it.value().isNull()) {
                EXPECT_FALSE(params[0].contains(it.key())) << it.key().toStdString();
            } else {
                // Compared as text, so the integer 1234 passed to the watch report has to arrive
                // as "1234".
                EXPECT_EQ(params[0].value(it.key()).toString(), it.value().toString())
                    << it.key().toStdString();
            }
        }
    }
    service.api().clearReceived();
    // Only the presence of these keys is checked, since the values depend on the network of the
    // machine running the test.
    LQLiveHttpHelper::playStateStaticsWithLiveStreamSucc(false, 0, {}, {});
    const auto report = sent("stat/watchstate.html");
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(report[0].contains("wifi")) << "sent, empty off Wi-Fi";
    EXPECT_TRUE(report[0].contains("network"));
}

// Covers two ways of turning down empty arguments without a request: some calls never call back,
// others fail at once with -1000. Both groups are proved together at the end by counting what
// reached the service.
TEST_F(LiveRoomRequestsTest, EmptyArgumentsSendNothing)
{
    // Shared by all the silent calls, with successes and failures both counted, so a single
    // callback from any of them makes done() true.
    LiveAnswer silent;
    const auto stream = [&silent](const std::shared_ptr<LQStreamModel> &) { ++silent.successes; };
    const auto anchors
        = [&silent](const QList<std::shared_ptr<LQFamilyAnchorModel>> &) { ++silent.successes; };
    LQLiveHttpHelper::getRoomServerScoketWithRoomId({}, "k", 0, stream, liveFailure(silent));
    LQLiveHttpHelper::getRecommendAnchorWithRoomId({}, anchors, liveFailure(silent));
    LQLiveHttpHelper::getAnchorListWithRoomId({}, anchors, liveFailure(silent));
    LQLiveHttpHelper::kickPlayerWithRoomId(
        {}, [&] { ++silent.successes; }, liveFailure(silent));
    LQLiveHttpHelper::createPrivateLiveWithFid({}, "x", stream, liveFailure(silent));
    // The two card calls leave out the user and the room in turn, showing that either one missing
    // is enough to stop the request.
    LQVevOzevChatHttpHelper::getOnlineUserInfoWithUserID({}, "10201", {}, failure(silent));
    LQVevOzevChatHttpHelper::getOnlineUserInfoWithUserID("91001", {}, {}, failure(silent));

    struct Case {
        const char *name;
        std::function<void(LiveAnswer &)> call;
        // The exact text. It is empty for the activity, whose failure callback passes a reply and
        // a code but no message.
        QString msg;
    };
    const QList<Case> refused {
        { "private check",
            [this](LiveAnswer &a) {
                LQLiveHttpHelper::checkIsPrivateLivingWithFid({}, {}, liveFailure(a));
            },
            "参数错误" },
        { "gift count",
            [this](LiveAnswer &a) {
                LQVevOzevChatHttpHelper::sendGiftToFid("1", "101", {}, "0", {}, failure(a));
            },
            "数据为空" },
        { "gift receiver",
            [this](LiveAnswer &a) {
                LQVevOzevChatHttpHelper::sendGiftToFid({}, "101", "1", "0", {}, failure(a));
            },
            "数据为空" },
        { "red bag id",
            [this](LiveAnswer &a) {
                LQVevOzevChatHttpHelper::openActivityRedPacketWithBagid({}, "1", {}, failure(a));
            },
            "参数错误" },
        { "red bag room",
            [this](LiveAnswer &a) {
                LQVevOzevChatHttpHelper::openActivityRedPacketWithBagid("9001", {}, {}, failure(a));
            },
            "参数错误" },
        { "red bag detail",
            [this](LiveAnswer &a) {
                LQVevOzevChatHttpHelper::requestRedPacketDetailWithBid("9001", {}, {}, failure(a));
            },
            "参数错误" },
        { "activity",
            [](LiveAnswer &a) {
                // This failure callback takes the reply first and then the code, so neither
                // liveFailure() nor failure() fits and the answer is filled by hand.
                LQVevOzevChatHttpHelper::requestActivityWithRoomId(
                    {}, {}, [&a](const QVariantMap &reply, int code) {
                        ++a.failures, a.code = code, a.reply = reply;
                    });
            },
            {} },
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        LiveAnswer a;
        // No settle() follows: the counters are read straight away, so the callback must have run
        // before the call returned.
        c.call(a);
        EXPECT_EQ(a.failures, 1) << "answered inside the call";
        EXPECT_EQ(a.code, -1000);
        EXPECT_EQ(a.msg, c.msg);
        EXPECT_TRUE(a.reply.isEmpty());
    }
    // A request sent afterwards and answered: nothing else reached the service.
    LiveAnswer barrier;
    LQVevOzevChatHttpHelper::getRoomInfoWithSuccess(
        [&](const auto &) { ++barrier.successes; }, failure(barrier));
    settle(barrier);
    ASSERT_EQ(service.api().received().size(), 1);
    EXPECT_EQ(service.api().received()[0].path, "room/info.html");
    // Checked only after the barrier has been answered, which gives a late callback from the
    // silent calls time to show up.
    EXPECT_FALSE(silent.done());
    // The log is not empty at this point, as the refusals made through failure() have each added
    // "failure"; only "refresh" must be missing.
    EXPECT_FALSE(events.contains("refresh")) << "a local refusal reloads nothing";
}

// Entering a room gives either a stream record or a failure with its reply. Creating a room gives
// a record for publishing, and with a bad token a failure.
TEST_F(LiveRoomRequestsTest, StreamRecordsAndFailureShapes)
{
    struct Case {
        const char *name;
        QString roomId;
        int code; // 1: a stream record
        // Tells apart the two endings that share -20036: room 10203 has cause 0 and room 10206 has
        // cause 1. Not compared for live rooms.
        int cause;
    };
    for (const Case &c : { Case { "live", "10201", 1, 0 },
             Case { "paused is still live", "10205", 1, 0 }, Case { "ended", "10203", -20036, 0 },
             Case { "ended officially", "10206", -20036, 1 } }) {
        SCOPED_TRACE(c.name);
        LiveAnswer a;
        std::shared_ptr<LQStreamModel> stream;
        LQLiveHttpHelper::getRoomServerScoketWithRoomId(
            c.roomId, {}, 0,
            [&](const std::shared_ptr<LQStreamModel> &s) { ++a.successes, stream = s; },
            liveFailure(a));
        settle(a);
        if (c.code == 1) {
            // settle() is also content with a failure, so this is what proves the success callback
            // ran, and it guards the reads through the pointer.
            ASSERT_TRUE(stream);
            EXPECT_EQ(stream->ip, "127.0.0.1");
            EXPECT_EQ(stream->port.toInt(), service.port("room"));
            EXPECT_TRUE(stream->url.startsWith("rtmp://")) << stream->url.toStdString();
            // Room 10201 gives "vdo-10201" for both fields, although the request was made with an
            // empty room key.
            EXPECT_EQ(stream->vdoid, "vdo-" + c.roomId);
            EXPECT_EQ(stream->roomKey, "vdo-" + c.roomId);
        } else {
            // A success would leave the code at 0, so matching the failure code also shows that
            // the failure callback ran.
            EXPECT_EQ(a.code, c.code);
            EXPECT_FALSE(a.msg.isEmpty());
            EXPECT_EQ(a.reply.value("cause").toInt(), c.cause)
                << "the failure reply itself comes along";
        }
    }

    LiveAnswer created;
    std::shared_ptr<LQStreamModel> publish;
    LQLiveHttpHelper::createRoomWithCityCode(
        "289", {},
        [&](const std::shared_ptr<LQStreamModel> &s) { ++created.successes, publish = s; },
        liveFailure(created));
    settle(created);
    ASSERT_TRUE(publish);
    EXPECT_TRUE(publish->url.contains("key=")) << "a publish address carries its key";
    EXPECT_EQ(publish->fr, "15");
    EXPECT_EQ(publish->resolution, "1");

    // From here on the user is the same but the token is not accepted.
    signIn("forged");
    LiveAnswer refused;
    LQLiveHttpHelper::createRoomWithCityCode({}, {}, {}, liveFailure(refused));
    settle(refused);
    // The exact refusal code is left open. The non-empty reply on the next line is set only by the
    // failure callback, so it shows which way the request ended.
    EXPECT_NE(refused.code, 1);
    EXPECT_FALSE(refused.reply.isEmpty());
}

TEST_F(LiveRoomRequestsTest, FamilyAnchorsAndThePrivateLiveCheck)
{
    using Anchors = QList<std::shared_ptr<LQFamilyAnchorModel>>;
    // Both anchor requests have the same signature, so the method itself is passed in. Settling
    // before the return is needed because the callbacks write to the locals of this lambda.
    const auto anchorsOf = [this](auto request, const QString &roomId) {
        LiveAnswer a;
        Anchors anchors;
        request(
            roomId, [&](const Anchors &list) { ++a.successes, anchors = list; }, liveFailure(a));
        settle(a);
        return anchors;
    };
    const auto list = anchorsOf(&LQLiveHttpHelper::getAnchorListWithRoomId, "10201");
    // Fatal, because entries 0 and 3 are read next.
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0]->uid, "10201");
    EXPECT_EQ(list[3]->live, "0") << "the server's order";
    EXPECT_TRUE(anchorsOf(&LQLiveHttpHelper::getAnchorListWithRoomId, "10204").isEmpty());
    const auto recommended = anchorsOf(&LQLiveHttpHelper::getRecommendAnchorWithRoomId, "10201");
    ASSERT_EQ(recommended.size(), 1);
    EXPECT_EQ(recommended[0]->nickname, "阿猫");
    EXPECT_TRUE(anchorsOf(&LQLiveHttpHelper::getRecommendAnchorWithRoomId, "10204").isEmpty());

    // Folds an answer into a pair of code and room key. The code is kept from whichever callback
    // runs, the key only from the success callback, so no private live reads as (-2, "") and a
    // running one as (1, "vdo-10002").
    const auto check = [this](const QString &fid) {
        LiveAnswer a;
        QVariant info;
        LQLiveHttpHelper::checkIsPrivateLivingWithFid(
            fid, [&](int code, const QVariant &i) { ++a.successes, a.code = code, info = i; },
            liveFailure(a));
        settle(a);
        return std::make_pair(a.code, info.toMap().value("roomKey").toString());
    };
    EXPECT_EQ(check("10002"), std::make_pair(-2, QString()));
    // 10002 starts a private live for 10001.
    LQCacheDataShare::shareStore()->setUserVerifyInfo(
        LQUserVerifyModel::initWithUUID({}, {}, "13800000002", "10002", "standin-token-10002"));
    LiveAnswer started;
    LQLiveHttpHelper::createPrivateLiveWithFid(
        "10001", "来", [&](const auto &) { ++started.successes; }, liveFailure(started));
    settle(started);
    // The check is made as the invited user again. The key it finds is built from the host's uid,
    // 10002.
    signIn("standin-token-10001");
    EXPECT_EQ(check("10002"), std::make_pair(1, QString("vdo-10002")));
}

// Runs through the user card, following and gifts. The last two compare the event log exactly, so
// a missing, extra or misplaced callback, notification or reload fails the case.
TEST_F(LiveRoomRequestsTest, CardFollowAndGifts)
{
    LiveAnswer card;
    std::shared_ptr<LQRoomUserInfoModel> user;
    LQVevOzevChatHttpHelper::getOnlineUserInfoWithUserID(
        "10204", "10204", [&](const auto &u) { ++card.successes, user = u; }, failure(card));
    settle(card);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, "10204") << "the asked uid, though the reply's user has its own";
    EXPECT_EQ(user->nickname, "木木");
    EXPECT_EQ(user->like, "0");
    EXPECT_EQ(user->roomId, "10204");

    LQNotificationObserver observer;
    // Registered before the follow cases, so that a notification from a plain follow would be
    // logged and fail the first one.
    observer.observe(LQVevOzevChatHttpHelper::kFollowRefreshNotification,
        [this](const LQNotification &) { events << "posted"; });
    struct Case {
        const char *name;
        bool follow;
        QString token;
        // Following posts nothing, unfollowing posts after the caller's success callback, and a
        // refused unfollow neither posts nor reloads the user.
        QStringList events;
    };
    for (const Case &c : { Case { "follow", true, "standin-token-10001", { "success" } },
             Case { "unfollow", false, "standin-token-10001", { "success", "posted" } },
             Case { "refused unfollow", false, "forged", { "failure" } } }) {
        SCOPED_TRACE(c.name);
        // Set for each case, since the last one needs a refused token. The cases build on each
        // other: the unfollow undoes the follow made just before it.
        signIn(c.token);
        events.clear();
        LiveAnswer a;
        const auto done = [&] { ++a.successes, events << "success"; };
        if (c.follow)
            LQVevOzevChatHttpHelper::likeRoomWithRoomId("10204", done, failure(a));
        else
            LQVevOzevChatHttpHelper::unlikeRoomWithRoomId("10204", done, failure(a));
        settle(a);
        EXPECT_EQ(events, c.events);
        if (c.token != "forged") {
            // Asks the service itself, so a success callback without a stored change would not
            // pass.
            EXPECT_EQ(service.liveRooms().isFollowing("10001", "10204"), c.follow);
        }
    }
    // The last case left the forged token in place, and the gifts below need an accepted one.
    signIn("standin-token-10001");

    struct GiftCase {
        const char *name;
        QString gift;
        QString count;
        // 1 marks the accepted gift. The diamond gift fails with -100, as 9999 is more than the
        // 500 held, and the coin gift with -101, as 1000 × 10 = 10000 is more than the coins left.
        int code;
        // For a gift that can't be paid, the reload is asked for before the caller's failure
        // callback runs.
        QStringList events;
    };
    // 10001 holds 2000 coins and 500 diamonds.
    // 201 costs 1 coin, 202 10 coins, 20020 9999 diamonds.
    for (const GiftCase &c : { GiftCase { "coins", "201", "3", 1, { "success" } },
             GiftCase { "too few diamonds", "20020", "1", -100, { "refresh", "failure" } },
             GiftCase { "too few coins", "202", "1000", -101, { "refresh", "failure" } } }) {
        SCOPED_TRACE(c.name);
        events.clear();
        LiveAnswer a;
        QVariantMap changed;
        LQVevOzevChatHttpHelper::sendGiftToFid(
            "10204", c.gift, c.count, "0",
            [&](const QVariantMap &value) { ++a.successes, changed = value, events << "success"; },
            failure(a));
        settle(a);
        EXPECT_EQ(events, c.events);
        if (c.code == 1) {
            // Three gifts at 1 coin each: 2000 - 3 = 1997. The success callback receives the new
            // balance, not the amount spent.
            EXPECT_EQ(changed.value("coin").toString(), "1997");
        } else {
            EXPECT_EQ(a.code, c.code);
        }
    }
    events.clear();
    LiveAnswer unanswered;
    // With no callbacks there is no answer to settle, so the test waits for the "refresh" entry.
    // It shows that the helper asks for the reload itself and doesn't depend on the caller's
    // handler.
    LQVevOzevChatHttpHelper::sendGiftToFid("10204", "20020", "1", "1", {}, {});
    EXPECT_TRUE(lqtest::waitUntil([this] { return events.contains("refresh"); }))
        << "also without a failure callback";
}

// Reads the activity, then follows one red bag from its creation to its detail, and ends with the
// subscriber list, the room info and a broadcast.
TEST_F(LiveRoomRequestsTest, ActivityRedBagsAndOlderOperations)
{
    LiveAnswer activity;
    QVariantMap reply;
    LQVevOzevChatHttpHelper::requestActivityWithRoomId("10201",
        [&](const QVariantMap &r, int code) {
            ++activity.successes, reply = r, activity.code = code;
        },
        {});
    settle(activity);
    EXPECT_EQ(activity.code, 1);
    EXPECT_EQ(reply.value("act").toMap().value("total").toInt(), 100000);

    // The ring has to be full before the next line, which takes the finished bag's id from the
    // activity's "complete" entry.
    service.activities().fillRing("10201");
    const QString bag = service.activities().act("10201").value("complete").toString();
    LiveAnswer open;
    // Both callbacks store the code, so the check below looks at the code alone and not at which
    // callback delivered it.
    LQVevOzevChatHttpHelper::openActivityRedPacketWithBagid(
        bag, "10201", [&](const QVariantMap &, int code) { ++open.successes, open.code = code; },
        failure(open));
    settle(open);
    EXPECT_EQ(open.code, -20047) << "a user outside the room grabs nothing";
    LiveAnswer detail;
    // Reuses the reply map from the activity, replacing its content. The empty "info" list then
    // confirms that the attempt above took nothing from the bag.
    LQVevOzevChatHttpHelper::requestRedPacketDetailWithBid(
        bag, "10201", [&](const QVariantMap &r, int) { ++detail.successes, reply = r; },
        failure(detail));
    settle(detail);
    EXPECT_EQ(reply.value("title").toString(), "周末狂欢夜");
    EXPECT_TRUE(reply.value("info").toList().isEmpty());

    LiveAnswer subscribers;
    LQVevOzevChatHttpHelper::getSubscribeUserListWithPageIndex(
        1, 20,
        [&](const auto &users, int totalPage) {
            // Keeps the page total in the code field: 20 users fill the first page and the total
            // is 2.
            ++subscribers.successes, subscribers.code = totalPage;
            EXPECT_EQ(users.size(), 20);
        },
        failure(subscribers));
    settle(subscribers);
    EXPECT_EQ(subscribers.code, 2);

    LiveAnswer room;
    std::shared_ptr<LQRoomInfoModel> info;
    // Takes no room id; the service is asked on behalf of the signed-in user.
    LQVevOzevChatHttpHelper::getRoomInfoWithSuccess(
        [&](const auto &r) { ++room.successes, info = r; }, failure(room));
    settle(room);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->roomName, "小明的包房");

    // Drops what earlier failure() callbacks may have logged, so the exact comparison at the end
    // sees the broadcast alone.
    events.clear();
    LiveAnswer radio;
    LQVevOzevChatHttpHelper::sendBroadcastWithContent(
        "大家好", "10201", [&] { ++radio.successes, events << "success"; }, failure(radio));
    settle(radio);
    // Here the reload follows the caller's success callback, the reverse of an unpaid gift, where
    // it comes before the failure.
    EXPECT_EQ(events, QStringList({ "success", "refresh" }));
}

} // namespace

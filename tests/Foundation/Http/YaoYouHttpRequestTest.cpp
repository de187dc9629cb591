// The friend requests against the stand-in service, as the seeded user 10001.
#include "LQCacheDataShare.h"
#include "LQVevOzevHttpHelper.h"
#include "LQYaoYouHttpRequest.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinService.h"

#include <QTcpServer>

namespace
{

// What one request answered, and how often.
struct Answer {
    // Successes and failures are counted apart, so a request that calls both callbacks adds up to
    // 2 and is caught by settle.
    int successes = 0;
    int failures = 0;
    QString msg;
    // Holds variants because the callbacks deliver text and numbers side by side, such as a
    // friend's uid with a group number.
    QVariantList values;
    bool done() const { return successes + failures > 0; }
};

// The tests pass callbacks that fill an Answer, settle it, then compare its values and what the
// service received. Refusals that must come inside the call skip settle and read the counters
// directly.
class YaoYouHttpRequestTest : public SignedInStandinTest
{
protected:
    LQYaoYouHttpRequest::Failure failure(Answer &a)
    {
        // The Answer is held by reference and has to live until the request is settled. These
        // failures bring a message only, without a code.
        return [&a](const QString &msg) { ++a.failures, a.msg = msg; };
    }
    // Waits for the answer, then gives a late second one the chance to come.
    void settle(const Answer &a)
    {
        // A timeout ends only this function; the test that called it continues with an unanswered
        // Answer.
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.done(); }));
        advance(10);
        EXPECT_EQ(a.successes + a.failures, 1);
    }
    // Gives a port on which nothing listens. listen without a port number lets the system choose a
    // free one, and the server closes it when it goes out of scope. The number has to be read
    // before that, which the return statement does.
    static quint16 closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        return server.serverPort();
    }
};

TEST_F(YaoYouHttpRequestTest, EditsWithoutAFriendOrAGroupAreRefusedAtOnce)
{
    struct Case {
        QString fid;
        int gid;
    };
    // Each case spoils one argument: group 0 or -1 with a good friend id, then an empty friend id
    // with the good group 3.
    for (const Case &c : { Case { "10102", 0 }, Case { "10102", -1 }, Case { "", 3 } }) {
        SCOPED_TRACE(::testing::Message() << "fid '" << c.fid.toStdString() << "' gid " << c.gid);
        Answer a;
        LQYaoYouHttpRequest::editFriendSetWithFid(
            c.fid, c.gid, [&a](const QString &, int) { ++a.successes; }, failure(a));
        EXPECT_EQ(a.failures, 1) << "answered inside the call";
        EXPECT_EQ(a.msg, "参数为空");
    }
    Answer mark;
    // The remark is filled in, so the empty friend id alone must cause the refusal.
    LQYaoYouHttpRequest::editFriendMarkWithFid(
        "", "x", [&mark](const QString &, const QString &) { ++mark.successes; }, failure(mark));
    EXPECT_EQ(mark.failures, 1);
    // Covers the three group edits and the remark together: none of them may have reached the
    // service.
    advance(10);
    EXPECT_TRUE(service.api().received().isEmpty());
}

TEST_F(YaoYouHttpRequestTest, EditsSendTheirArgumentsAndAnswerWithThem)
{
    Answer set;
    LQYaoYouHttpRequest::editFriendSetWithFid(
        "10102", 3,
        [&set](const QString &fid, int gid) {
            ++set.successes, set.values = { fid, gid };
        },
        failure(set));
    settle(set);
    EXPECT_EQ(set.values, (QVariantList { "10102", 3 }));
    // Asserted first, since the next line indexes the first request.
    ASSERT_EQ(sent("friend/upgroup.html").size(), 1);
    EXPECT_EQ(sent("friend/upgroup.html")[0].value("gid").toString(), "3");

    Answer mark;
    // The remark is a null QString. Qt treats null and empty strings as equal, so the comparison
    // with "" below holds; it takes the contains check to show that the parameter itself went out.
    LQYaoYouHttpRequest::editFriendMarkWithFid(
        "10103", QString(),
        [&mark](const QString &fid, const QString &m) {
            ++mark.successes, mark.values = { fid, m };
        },
        failure(mark));
    settle(mark);
    EXPECT_EQ(mark.values, (QVariantList { "10103", "" }));
    ASSERT_EQ(sent("friend/upmarkname.html").size(), 1);
    EXPECT_TRUE(sent("friend/upmarkname.html")[0].contains("markname"))
        << "an empty remark is still sent";
}

TEST_F(YaoYouHttpRequestTest, ListsSearchAndApplicationsBecomeModels)
{
    Answer friends;
    LQYaoYouHttpRequest::updateFriendsWithSuccess(
        [&friends](const QList<std::shared_ptr<LQFriendInfosTableModel>> &list) {
            ++friends.successes;
            // Joining uid and nickname into one entry per friend lets a single comparison check
            // the fields, the count and the order.
            for (const auto &f : list)
                friends.values << f->uid + ":" + f->nickname;
        },
        failure(friends));
    settle(friends);
    EXPECT_EQ(friends.values,
        (QVariantList { "10101:小鹿", "10102:阿猫", "10103:Lucky", "10106:老王", "10107:Mia" }));

    Answer sets;
    // The groups arrive as a plain variant rather than as models, so they are read by key after
    // the size has been asserted.
    LQYaoYouHttpRequest::updateSetListWithSuccess(
        [&sets](const QVariant &result) { ++sets.successes, sets.values = result.toList(); },
        failure(sets));
    settle(sets);
    ASSERT_EQ(sets.values.size(), 4);
    EXPECT_EQ(sets.values[0].toMap().value("setName").toString(), "亲密");

    Answer search;
    LQYaoYouHttpRequest::searchUserWithContent(
        "路人甲", [&search](const QString &uid) { ++search.successes, search.values = { uid }; },
        failure(search));
    settle(search);
    EXPECT_EQ(search.values, QVariantList { "10104" }) << "the reply's number becomes its digits";

    Answer applies;
    LQYaoYouHttpRequest::getApplyListWithPage(
        1,
        [&applies](const QList<std::shared_ptr<LQFriendApplyModel>> &list, int pages) {
            ++applies.successes;
            // value(0) gives a null pointer for an empty list, so list[0] is read only when there
            // is an application. An empty reply then fails the comparison instead of crashing.
            applies.values = { list.size(), list.value(0) ? list[0]->reason : QString(), pages };
        },
        failure(applies));
    settle(applies);
    EXPECT_EQ(applies.values, (QVariantList { 2, "一起看直播", 1 }));

    Answer info;
    LQYaoYouHttpRequest::getFriendInfoWithFriendUid(
        "10103",
        [&info](const std::shared_ptr<LQFriendInfosModel> &m) {
            ++info.successes, info.values = { m->nickname };
        },
        failure(info));
    settle(info);
    EXPECT_EQ(info.values, QVariantList { "Lucky" });
}

TEST_F(YaoYouHttpRequestTest, ApplicationsAndRefusals)
{
    Answer apply;
    LQYaoYouHttpRequest::applyFriendWithFriendId(
        "10104", "一起玩", [&apply] { ++apply.successes; }, failure(apply));
    settle(apply);
    ASSERT_EQ(sent("friend/apply.html").size(), 1);
    // The call is given only a uid and a text, so the request helper itself supplies this 1.
    EXPECT_EQ(sent("friend/apply.html")[0].value("from").toString(), "1");

    Answer self;
    // The signed-in user's own uid. It is not refused inside the helper: the request goes out and
    // the answer has to be waited for.
    LQYaoYouHttpRequest::applyFriendWithFriendId(
        "10001", "", [&self] { ++self.successes; }, failure(self));
    settle(self);
    EXPECT_EQ(self.msg, "不能添加自己为好友") << "the table's text for the server's code";

    Answer agree;
    // The second argument is passed on as the result parameter checked below.
    LQYaoYouHttpRequest::agreeFriendApplyWithFriendUid(
        "10104", "1", [&agree] { ++agree.successes; }, failure(agree));
    settle(agree);
    EXPECT_EQ(sent("friend/add.html")[0].value("result").toString(), "1");

    Answer unknown;
    LQYaoYouHttpRequest::searchUserWithContent(
        "nobody", [&unknown](const QString &) { ++unknown.successes; }, failure(unknown));
    settle(unknown);
    EXPECT_EQ(unknown.failures, 1);
    // Only requires some text for the user to read, without fixing the wording.
    EXPECT_FALSE(unknown.msg.isEmpty());
}

TEST_F(YaoYouHttpRequestTest, ADeadServerFailsEachRequestOnce)
{
    // Changed after the fixture has signed in, so only the request below is directed at the closed
    // port.
    platform::Settings::shared().set(
        "api-base", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));
    Answer friends;
    LQYaoYouHttpRequest::updateFriendsWithSuccess(
        [&friends](const auto &) { ++friends.successes; }, failure(friends));
    settle(friends);
    EXPECT_EQ(friends.failures, 1);
    EXPECT_FALSE(friends.msg.isEmpty());
}

TEST_F(YaoYouHttpRequestTest, FollowedRoomsLeaveOutTheOwnRoomButCountIt)
{
    // The middle room belongs to uid 10001, the signed-in user.
    service.followedRooms().setRooms({ QVariantMap { { "roomId", "1" }, { "uid", 10101 } },
        QVariantMap { { "roomId", "10001" }, { "uid", 10001 } },
        QVariantMap { { "roomId", "3" }, { "uid", 10103 } } });
    Answer page;
    LQVevOzevHttpHelper::getLikeVevOzevWithPage(
        1, 30,
        [&page](const QList<std::shared_ptr<LQLikeVevOzevModel>> &rooms, int number, int onPage) {
            ++page.successes;
            // Records the models delivered, the page number and the count on the page. Three rooms
            // with one of them the user's own give 2, 1 and 3.
            page.values = { rooms.size(), number, onPage };
        },
        [&page](const QString &msg, int) { ++page.failures, page.msg = msg; });
    settle(page);
    EXPECT_EQ(page.values, (QVariantList { 2, 1, 3 }));
    // The requested size of 30 is sent, while the callback above reported the 3 rooms that came.
    EXPECT_EQ(sent("room/my.html")[0].value("pageSize").toString(), "30");

    QString refusal;
    LQVevOzevHttpHelper::getLikeVevOzevWithPage(
        0, 30, [](const auto &, int, int) { FAIL(); },
        [&refusal](const QString &msg, int) { refusal = msg; });
    // Time for a wrongly sent request to arrive. The log was not cleared, so the single entry
    // expected below is the page 1 request from above.
    advance(10);
    EXPECT_EQ(refusal, "参数为空") << "a refusal answers, so a spinner stops";
    EXPECT_EQ(sent("room/my.html").size(), 1) << "page 0 sends nothing";
}

} // namespace

// The rankings' requests against the stand-in service, as the seeded user 10001.
#include "LQBoardHttpHelper.h"
#include "SignedInStandinTest.h"
#include "StandinApi.h"

#include <QDateTime>

namespace
{

class BoardHttpHelperTest : public SignedInStandinTest
{
protected:
    // Successes and failures are counted rather than flagged, so a callback that comes twice, or
    // one of each, is noticed.
    struct Answer {
        int successes = 0;
        int failures = 0;
        QVariantMap reply;
        QString msg;
        int code = 0;
    };
    // The callback writes through a reference, so the Answer has to live until the request is
    // settled.
    LQBoardHttpHelper::Success success(Answer &a)
    {
        return [&a](const QVariantMap &reply, int) { ++a.successes, a.reply = reply; };
    }
    LQBoardHttpHelper::Failure failure(Answer &a)
    {
        return [&a](const QString &msg, int code) { ++a.failures, a.msg = msg, a.code = code; };
    }
    // Waits for the first callback, then gives a second one 10 ms to show up, since each request
    // must be answered once. A failed wait ends this helper, not the test that called it.
    void settle(const Answer &a)
    {
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.successes + a.failures > 0; }));
        advance(10);
        EXPECT_EQ(a.successes + a.failures, 1);
    }
};

TEST_F(BoardHttpHelperTest, EachOperationSendsItsPathAndParameters)
{
    using H = LQBoardHttpHelper;
    using Send = std::function<void(H::Success, H::Failure)>;
    // The parameters listed are those that must be sent with these values; others in the request
    // are not looked at, except "datakey" and "page", whose presence must match the table.
    struct Case {
        const char *name;
        Send send;
        QString path;
        QVariantMap params;
    };
    // Page 1 starts a ranking afresh, so the online board sends an empty key there even when given
    // "k", and later pages send the key as it came. Daily charm is the exception and keeps its key
    // on page 1. An empty page becomes "1", but "0" for the weekly charm board. Flags travel as
    // text: last week is "1", yesterday is day "-1".
    const QList<Case> cases {
        { "online page 1 drops the key",
            [](auto s, auto f) { H::requestOnlineBoardWithdataKey("k", "1", s, f); },
            "rank/online.html", { { "datakey", "" }, { "page", "1" } } },
        { "online empty page",
            [](auto s, auto f) { H::requestOnlineBoardWithdataKey("k", "", s, f); },
            "rank/online.html", { { "datakey", "" }, { "page", "1" } } },
        { "onlooker page 2 keeps the key",
            [](auto s, auto f) { H::requestOnlookerBoardWithdataKey("dk-see", "2", s, f); },
            "rank/see.html", { { "datakey", "dk-see" }, { "page", "2" } } },
        { "rich page 2",
            [](auto s, auto f) { H::requestRichMenBoardWithdataKey("dk-rich", "2", s, f); },
            "rank/rich.html", { { "datakey", "dk-rich" }, { "page", "2" } } },
        { "charm page 1", [](auto s, auto f) { H::requestCharmBoardWithdataKey("k", "1", s, f); },
            "rank/charm.html", { { "datakey", "" }, { "page", "1" } } },
        { "daily charm keeps the key on page 1",
            [](auto s, auto f) { H::requestCharmDailyBoardWithdataKey("k", "1", s, f); },
            "rank/daycharm.html", { { "datakey", "k" }, { "page", "1" } } },
        { "daily charm defaults",
            [](auto s, auto f) { H::requestCharmDailyBoardWithdataKey({}, {}, s, f); },
            "rank/daycharm.html", { { "datakey", "" }, { "page", "1" } } },
        { "online near",
            [](auto s, auto f) { H::requestMyRangeOfOnlineBoardWithDataKey({}, s, f); },
            "rank/onlinenear.html", { { "datakey", "" } } },
        { "onlooker near",
            [](auto s, auto f) { H::requestMyRangeOfOnlookerBoardWithDataKey("a", s, f); },
            "rank/seenear.html", { { "datakey", "a" } } },
        { "rich near", [](auto s, auto f) { H::requestMyRankOfRichMenBoardWithDataKey("b", s, f); },
            "rank/richnear.html", { { "datakey", "b" } } },
        { "charm near", [](auto s, auto f) { H::requestMyRankOfCharmBoardWithdataKey({}, s, f); },
            "rank/charmnear.html", { { "datakey", "" } } },
        { "rich week, last",
            [](auto s, auto f) { H::requestRichMenWeeklyBoardWithLastWeek(true, {}, s, f); },
            "rank/richweek.html", { { "page", "1" }, { "lastweek", "1" } } },
        { "rich yesterday",
            [](auto s, auto f) { H::requestBoardRichDailyDataWithIsYesterday(true, s, f); },
            "rank/dayrich.html", { { "day", "-1" } } },
        { "rich today",
            [](auto s, auto f) { H::requestBoardRichDailyDataWithIsYesterday(false, s, f); },
            "rank/dayrich.html", { { "day", "0" } } },
        { "charm yesterday",
            [](auto s, auto f) { H::requestCharmYesterdayDailyBoardWithSuccess(s, f); },
            "rank/ytdcharm.html", {} },
        { "charm week, empty page",
            [](auto s, auto f) { H::requestCharmBoardWeeklyWithIsLastWeek(false, {}, s, f); },
            "rank/charmweek.html", { { "lastweek", "0" }, { "page", "0" } } },
        { "fans last week",
            [](auto s, auto f) { H::requestFansWeekBoardWithIsLastWeek(true, {}, s, f); },
            "rank/followeek.html", { { "page", "1" }, { "lastweek", "1" } } },
        { "family board",
            [](auto s, auto f) { H::requestFamilyBoardWithWeekCount("2025-05", s, f); },
            "family/familyrank.html", { { "week", "2025-05" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its requests from zero, as several cases share a path.
        service.api().clearReceived();
        Answer a;
        c.send(success(a), failure(a));
        settle(a);
        EXPECT_EQ(a.successes, 1) << a.msg.toStdString();
        ASSERT_EQ(sent(c.path).size(), 1);
        const QVariantMap params = sent(c.path).first();
        for (auto it = c.params.cbegin(); it != c.params.cend(); ++it)
            EXPECT_EQ(params.value(it.key()).toString(), it.value().toString())
                << it.key().toStdString();
        // An absent key and an empty one both read as empty text, so the comparison of values
        // above cannot tell them apart; this can.
        EXPECT_EQ(params.contains("datakey"), c.params.contains("datakey"));
        EXPECT_EQ(params.contains("page"), c.params.contains("page"));
    }
}

// A page has 20 rows, so page 2 opens with rank 21. The user's own rank, 31, is on neither the
// first page nor needed there: it comes beside the rows. The key from page 1 ties the later pages
// to it, and a foreign key is refused.
TEST_F(BoardHttpHelperTest, PagedBoardsAnswerRowsPageKeyAndOwnRank)
{
    Answer first;
    LQBoardHttpHelper::requestRichMenBoardWithdataKey({}, "1", success(first), failure(first));
    settle(first);
    EXPECT_EQ(first.reply.value("ranklist").toList().size(), 20);
    EXPECT_EQ(first.reply.value("myrank").toInt(), 31);
    const QString key = first.reply.value("datakey").toString();
    // Stops the test here, since asking for page 2 with an empty key would say nothing about the
    // real one.
    ASSERT_FALSE(key.isEmpty());
    Answer second;
    LQBoardHttpHelper::requestRichMenBoardWithdataKey(key, "2", success(second), failure(second));
    settle(second);
    EXPECT_EQ(second.reply.value("page").toInt(), 2);
    EXPECT_EQ(second.reply.value("ranklist").toList().first().toMap().value("rankId").toInt(), 21);
    Answer stale;
    LQBoardHttpHelper::requestRichMenBoardWithdataKey("other", "2", success(stale), failure(stale));
    settle(stale);
    EXPECT_EQ(stale.failures, 1) << "a later page wants page 1's key";
}

TEST_F(BoardHttpHelperTest, GuardBoardHandsOverRowsAndPage)
{
    LQBoardHttpHelper::Rows rows;
    int page = -1;
    bool done = false;
    // No page is given, and the answer is page 1. The failure callback is left empty, so a refusal
    // would show as a wait that runs out.
    LQBoardHttpHelper::requestWatchMenBoardWithUID("10001", {},
        [&](const LQBoardHttpHelper::Rows &r, int p) { rows = r, page = p, done = true; }, {});
    ASSERT_TRUE(lqtest::waitUntil([&] { return done; }));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.first()->uid, "10002");
    EXPECT_EQ(page, 1);
    EXPECT_EQ(sent("rank/guard.html").first().value("user").toString(), "10001");

    service.api().addHandler("rank/guard.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 }, { "page", 3 } };
    });
    done = false;
    LQBoardHttpHelper::requestWatchMenBoardWithUID({}, "3",
        [&](const LQBoardHttpHelper::Rows &r, int p) { rows = r, page = p, done = true; }, {});
    ASSERT_TRUE(lqtest::waitUntil([&] { return done; }));
    // rows still held the five of the first call, so being empty shows that the callback delivered
    // an empty list.
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(page, 3);
    EXPECT_FALSE(sent("rank/guard.html").last().contains("user")) << "a null uid is left out";
}

TEST_F(BoardHttpHelperTest, FamilyDetailCarriesTheFamilyOnEveryPersonAndStatusTwoComesBareFirst)
{
    struct Detail {
        int calls = 0;
        int status = 0;
        std::shared_ptr<LQFamilyModel> head;
        LQBoardHttpHelper::Members members;
    };
    Detail found;
    LQBoardHttpHelper::requestFamilyDetailWithFid("501", true,
        [&](int status, const std::shared_ptr<LQFamilyModel> &head,
            const LQBoardHttpHelper::Members &members) {
            ++found.calls, found.status = status, found.head = head, found.members = members;
        },
        {});
    ASSERT_TRUE(lqtest::waitUntil([&] { return found.calls > 0; }));
    // The true passed above travels as week "1".
    EXPECT_EQ(sent("family/familydetail.html").first().value("week").toString(), "1");
    EXPECT_EQ(found.status, 1);
    ASSERT_TRUE(found.head);
    EXPECT_EQ(found.head->uid, "20001");
    EXPECT_EQ(found.head->fname, "星光家族");
    ASSERT_EQ(found.members.size(), 2);
    // Fields beside the list are defaults for each member: the first has no family name of its own
    // and takes the reply's, the second keeps its own.
    EXPECT_EQ(found.members[0]->fname, "星光家族") << "the reply's own fields fill a member";
    EXPECT_EQ(found.members[0]->winnum, "12");
    EXPECT_EQ(found.members[1]->fname, "糖果屋") << "a member's own value wins";

    // No board that week: the status alone, then the family's host.
    QList<Detail> bare;
    // With status 2 the callback runs twice for one request. The first call has neither head nor
    // members, so a caller must check the head before using it, and must not treat the first call
    // as the last.
    LQBoardHttpHelper::requestFamilyDetailWithFid("502", false,
        [&](int status, const std::shared_ptr<LQFamilyModel> &head,
            const LQBoardHttpHelper::Members &members) {
            // The size is read before the entry is appended, so calls numbers the entries from 1.
            bare.append({ int(bare.size()) + 1, status, head, members });
        },
        {});
    ASSERT_TRUE(lqtest::waitUntil([&] { return !bare.isEmpty(); }));
    advance(10);
    ASSERT_EQ(bare.size(), 2);
    EXPECT_EQ(bare[0].status, 2);
    EXPECT_FALSE(bare[0].head);
    EXPECT_TRUE(bare[0].members.isEmpty());
    EXPECT_EQ(bare[1].status, 2);
    ASSERT_TRUE(bare[1].head);
    EXPECT_EQ(bare[1].head->nickname, "夜行的猫咪");
    EXPECT_EQ(bare[1].head->fname, "夜猫子");
    EXPECT_TRUE(bare[1].members.isEmpty());
}

TEST_F(BoardHttpHelperTest, RefusalsAndFailuresReachTheFailureWithMessageAndCode)
{
    Answer refused;
    int detailCalls = 0;
    // A null family id is refused before anything is sent, and the failure runs before the
    // function returns. Callers must have their state ready by then; this is why there is no wait
    // here.
    LQBoardHttpHelper::requestFamilyDetailWithFid(
        {}, false, [&](int, auto, auto) { ++detailCalls; }, failure(refused));
    EXPECT_EQ(detailCalls, 0);
    EXPECT_EQ(refused.failures, 1) << "answered inside the call";
    EXPECT_EQ(refused.msg, "参数错误");
    EXPECT_EQ(refused.code, -1000);
    // Gives a late request the time to appear before the log is checked for none.
    advance(10);
    EXPECT_TRUE(sent("family/familydetail.html").isEmpty());

    // One request is refused, with a code and message that have to come through unchanged.
    service.api().refuseNext("rank/daycharm.html", 1, -7001, "榜单暂未开放");
    Answer closed;
    LQBoardHttpHelper::requestCharmDailyBoardWithdataKey({}, "1", success(closed), failure(closed));
    settle(closed);
    EXPECT_EQ(closed.failures, 1);
    EXPECT_EQ(closed.code, -7001);
    EXPECT_EQ(closed.msg, "榜单暂未开放");
}

// The two texts use different clocks. The board's week is the ISO week of the local moment; the
// fallback's is that of eight hours later, written with the year less 1911 and without a leading
// zero. So Sunday 2 February 2025 at 20:00 is "2025-05" but "114-6". The family board's own week
// text lags a day instead: Monday 5 January 2026 at 9:00 is "2026-02" here and "2026-01" there, so
// the functions cannot replace each other.
TEST(BoardWeekTextTest, WeeksAreIsoWeeksOfTheDeviceClock)
{
    struct Case {
        QDateTime moment;
        QString boardWeek;
        QString fallbackWeek;
    };
    const auto local
        = [](int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    const Case cases[] = {
        // Saturday 20:00: eight hours on is Sunday 04:00, the same week.
        { local(2025, 2, 1, 20), "2025-05", "114-5" },
        // Sunday 20:00: eight hours on is Monday, the next week.
        { local(2025, 2, 2, 20), "2025-05", "114-6" },
        // 31 December 20:00: 1 January 04:00 still belongs to the old year's week 53.
        { local(2020, 12, 31, 20), "2020-53", "109-53" },
        { local(2026, 1, 5, 9), "2026-02", "115-2" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moment.toString().toStdString());
        EXPECT_EQ(LQBoardHttpHelper::weekText(c.moment.toMSecsSinceEpoch()), c.boardWeek);
        EXPECT_EQ(
            LQBoardHttpHelper::fallbackFamilyWeek(c.moment.toMSecsSinceEpoch()), c.fallbackWeek);
    }
}

} // namespace

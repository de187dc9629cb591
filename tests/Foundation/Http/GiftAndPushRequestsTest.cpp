// The gift record pages and the push statistics against the stand-in
// service, as the seeded user 10001.
#include "LQCacheDataShare.h"
#include "LQGiftHttpHelper.h"
#include "LQOfficialHttpRequest.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinService.h"

namespace
{

// Collects what the callbacks of one request report. Successes and failures are counted rather
// than flagged, so a request that answers twice, or both ways, shows up as a sum above 1.
struct GiftPushAnswer {
    int successes = 0;
    int failures = 0;
    QString msg;
    int code = 0;
    QStringList gifts; // gid:nickname
    // True after the first callback of either kind, which makes it the condition that settle()
    // waits for.
    bool done() const { return successes + failures > 0; }
};

class GiftAndPushRequestsTest : public SignedInStandinTest
{
protected:
    // Asks for one page of gift records and blocks until it is answered. The callbacks write into
    // the local answer by reference, so settle() has to run before the return. Each gift is
    // flattened to gid:nickname, which lets a test compare plain strings.
    GiftPushAnswer page(qint64 page, qint64 size)
    {
        GiftPushAnswer a;
        LQGiftHttpHelper::getGiftInfosWithPage(
            page, size,
            [&a](const LQGiftModelList &gifts, int code) {
                ++a.successes, a.code = code;
                for (const auto &gift : gifts)
                    a.gifts << gift->gid + ":" + gift->nickname;
            },
            [&a](const QString &msg, int code) { ++a.failures, a.msg = msg, a.code = code; });
        settle(a);
        return a;
    }
    // Sends one push report. Pass wait as false when the call is expected to answer before it
    // returns: the answer is then already filled in, and the caller checks the counts itself.
    GiftPushAnswer report(const QString &pushId, qint64 type, bool wait)
    {
        GiftPushAnswer a;
        LQOfficialHttpRequest::doPushMessageStaticsWithPushId(
            pushId, type, [&a] { ++a.successes; },
            [&a](const QString &msg, int code) { ++a.failures, a.msg = msg, a.code = code; });
        if (wait)
            settle(a);
        return a;
    }
    // Waits for the first callback, then moves the clock on by 10 so that a second, unwanted
    // callback has a chance to arrive before the sum is required to be exactly 1.
    void settle(const GiftPushAnswer &a)
    {
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.done(); }));
        advance(10);
        EXPECT_EQ(a.successes + a.failures, 1);
    }
};

TEST_F(GiftAndPushRequestsTest, GiftPagesSendTheirPageAndSizeAndKeepReplyOrder)
{
    // The seeded user has 75 records: page 1 of 60 is full, page 2 holds the other 15 and page 3
    // is empty but still a success. Page 2 of 20 starts at the 21st record, so its first gift
    // differs from that of page 2 of 60.
    struct Case {
        qint64 page, size;
        int count;
        QString first;
    } cases[] = { { 1, 60, 60, "101:小鹿" }, { 2, 60, 15, "101:小鹿" }, { 3, 60, 0, "" },
        { 2, 20, 20, "101:Lucky" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.page << " size " << c.size);
        // Forgets the requests of the previous case, since the size check below expects exactly
        // one.
        service.api().clearReceived();
        const GiftPushAnswer a = page(c.page, c.size);
        EXPECT_EQ(a.successes, 1) << a.msg.toStdString();
        EXPECT_EQ(a.gifts.size(), c.count);
        // value(0) gives an empty string for an empty list, so the empty page matches its expected
        // "" without an index out of range.
        EXPECT_EQ(a.gifts.value(0), c.first);
        // Stops the test here if nothing was sent, because the next checks index element 0.
        ASSERT_EQ(sent("gift/giftrecord.html").size(), 1);
        EXPECT_EQ(
            sent("gift/giftrecord.html")[0].value("page").toString(), QString::number(c.page));
        EXPECT_EQ(
            sent("gift/giftrecord.html")[0].value("pageSize").toString(), QString::number(c.size));
    }
}

TEST_F(GiftAndPushRequestsTest, AReplyWithoutAListArrayIsAnEmptyPage)
{
    // Four ways for the list to be unusable while the code is 1: absent, null, a string, and a
    // single object instead of an array.
    const QVariantMap replies[] = { { { "code", 1 } }, { { "code", 1 }, { "list", QVariant() } },
        { { "code", 1 }, { "list", "none" } },
        { { "code", 1 }, { "list", QVariantMap { { "gid", "101" } } } } };
    for (const QVariantMap &reply : replies) {
        SCOPED_TRACE(::testing::Message() << "reply " << ::testing::PrintToString(reply));
        service.api().addHandler(
            "gift/giftrecord.html", [reply](const StandinHttpRequest &) { return reply; });
        const GiftPushAnswer a = page(1, 60);
        EXPECT_EQ(a.successes, 1);
        EXPECT_EQ(a.code, 1);
        EXPECT_TRUE(a.gifts.isEmpty());
    }
}

TEST_F(GiftAndPushRequestsTest, ARefusedPageGivesTheServersMessageAndCode)
{
    // The count of 1 limits the refusal to one reply, so the second page() call below gets the
    // seeded records again.
    service.api().refuseNext("gift/giftrecord.html", 1, -40, "服务器繁忙");
    const GiftPushAnswer refused = page(1, 60);
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.msg, "服务器繁忙");
    EXPECT_EQ(refused.code, -40);
    EXPECT_EQ(page(1, 60).gifts.size(), 60) << "the switch refused only the next reply";
}

TEST_F(GiftAndPushRequestsTest, PushReportsSendTypeAndIdOrFailLocally)
{
    // The sent flag says whether the request should reach the service, and also whether report()
    // waits for the answer. Types 0 and -1 and an empty push id are turned down locally.
    struct Case {
        QString pushId;
        qint64 type;
        bool sent;
    } cases[] = { { "p-1", 1, true }, { "p-2", 2, true }, { "p-3", 0, false }, { "p-4", -1, false },
        { "", 1, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            ::testing::Message() << "push id '" << c.pushId.toStdString() << "' type " << c.type);
        service.api().clearReceived();
        const GiftPushAnswer a = report(c.pushId, c.type, c.sent);
        if (c.sent) {
            EXPECT_EQ(a.successes, 1);
            ASSERT_EQ(sent("data/push.html").size(), 1);
            EXPECT_EQ(sent("data/push.html")[0].value("type").toString(), QString::number(c.type));
            EXPECT_EQ(sent("data/push.html")[0].value("pushid").toString(), c.pushId);
        } else {
            EXPECT_EQ(a.failures, 1) << "answered inside the call";
            EXPECT_EQ(a.msg, "推送到达统计失败");
            EXPECT_EQ(a.code, -1000);
            // Gives a request that was wrongly queued time to go out before the record is required
            // to be empty.
            advance(10);
            EXPECT_TRUE(sent("data/push.html").isEmpty());
        }
    }
    LQOfficialHttpRequest::doPushMessageStaticsWithPushId("p-5", 1); // callers give no callbacks
    // Without callbacks only the service's record shows that the report went out. The last case
    // above cleared that record and sent nothing, so the single entry is p-5.
    ASSERT_TRUE(lqtest::waitUntil([this] { return sent("data/push.html").size() == 1; }));
}

} // namespace

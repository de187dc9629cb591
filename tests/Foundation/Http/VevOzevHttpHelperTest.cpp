// The room-list requests against the stand-in service, as the seeded user 10001.
#include "LQCacheDataShare.h"
#include "LQVevOzevHttpHelper.h"
#include "LQVevOzevUserModel.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinService.h"
#include "UserDefaults.h"

namespace
{

struct RoomListAnswer {
    int successes = 0;
    int failures = 0;
    QString msg;
    int code = 0;
    bool done() const { return successes + failures > 0; }
};

class VevOzevHttpHelperTest : public SignedInStandinTest
{
protected:
    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        // The standard defaults are shared, so a city or location stored by an earlier test could
        // otherwise turn up in the parameters checked here.
        defaults().remove("location");
        defaults().remove("LocationCityCode");
        // Cleared last, so whatever the sign-in sent is not counted as a request of the test.
        service.api().clearReceived();
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }

    LQVevOzevHttpHelper::Failure failure(RoomListAnswer &a)
    {
        // Keeps a reference to the answer, which must therefore outlive the request. The counter
        // is raised rather than a flag set, so that a second call shows.
        return [&a](const QString &msg, int code) { ++a.failures, a.msg = msg, a.code = code; };
    }
    void settle(const RoomListAnswer &a)
    {
        // ASSERT_TRUE leaves only this function. After a timeout the calling test goes on, with an
        // answer whose counters are still 0.
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.done(); }));
        // Gives a late second callback time to arrive; counting straight after the first would
        // miss it.
        advance(10);
        EXPECT_EQ(a.successes + a.failures, 1);
    }
    // One page of a kind, waited for.
    LQAnchorPage typePage(
        int area, int kind, int page, int pageSize, const QString &key, RoomListAnswer &a)
    {
        // Stays default-constructed when the request fails, so a caller must look at the answer
        // before it indexes the rooms. Settling before the return matters too, because the success
        // callback writes into this local.
        LQAnchorPage result;
        LQVevOzevHttpHelper::getAnchorInfosInArea(
            area, kind, page, pageSize, key,
            [&](const LQAnchorPage &p) { ++a.successes, result = p; }, failure(a));
        settle(a);
        return result;
    }
};

TEST_F(VevOzevHttpHelperTest, TheAreaBecomesTheCityCodeOfTheRequestAndItsContext)
{
    struct Case {
        int area;
        QString storedCity;
        QString cityCode;
    };
    // Area 1 stands for the stored city: it becomes 289 when that is stored and 340 when nothing
    // is. Areas 0 and 7 are sent as they are, and the stored 289 does not change the 0.
    for (const Case &c : { Case { 1, {}, "340" }, Case { 1, "289", "289" }, Case { 0, "289", "0" },
             Case { 7, {}, "7" } }) {
        SCOPED_TRACE(::testing::Message()
            << "area " << c.area << " stored '" << c.storedCity.toStdString() << "'");
        // The value of the previous case is still stored: the 289 of the third case must be gone
        // before the fourth runs.
        if (c.storedCity.isEmpty())
            defaults().remove("LocationCityCode");
        else
            defaults().setValue("LocationCityCode", c.storedCity);
        service.api().clearReceived();
        RoomListAnswer a;
        // The {} is a null key, which leaves dataKey out of the request. An empty but non-null key
        // is a different case, used by the tests below.
        typePage(c.area, 2, 1, 45, {}, a);
        ASSERT_EQ(sent("room/type.html").size(), 1);
        EXPECT_EQ(sent("room/type.html")[0].value("cityCode").toString(), c.cityCode);
        EXPECT_FALSE(sent("room/type.html")[0].contains("dataKey")) << "a null key is left out";
        // The request also leaves its city code and page size, as text, in the shared user model,
        // so the model has to agree with what was sent.
        EXPECT_EQ(LQVevOzevUserModel::shareUserInfo()->cityCode, c.cityCode);
        EXPECT_EQ(LQVevOzevUserModel::shareUserInfo()->pageSize, "45");
    }
}

TEST_F(VevOzevHttpHelperTest, PagesOfAKindCarryTheDataKeyOrAreRefused)
{
    RoomListAnswer first;
    const LQAnchorPage one = typePage(0, 2, 1, 60, "", first);
    // Stops here on failure, since the checks below read rooms[0] and the loop needs the dataKey
    // of this page.
    ASSERT_EQ(first.successes, 1);
    EXPECT_EQ(one.rooms.size(), 60);
    EXPECT_FALSE(one.dataKey.isEmpty());
    EXPECT_EQ(one.pageSize, "60");
    EXPECT_FALSE(one.isRecommend);
    EXPECT_FALSE(one.isOpen);
    EXPECT_FALSE(one.rooms[0]->streamUrl.isEmpty()) << "a live room brings its play address";

    struct Case {
        QString key;
        bool served;
    };
    // Page 2 is served only with the key that page 1 returned. The empty key that was good enough
    // for page 1 is refused here, just like an unknown one.
    for (const Case &c :
        { Case { one.dataKey, true }, Case { "", false }, Case { "forged", false } }) {
        SCOPED_TRACE(c.key.toStdString());
        RoomListAnswer a;
        const LQAnchorPage two = typePage(0, 2, 2, 60, c.key, a);
        EXPECT_EQ(a.successes, c.served ? 1 : 0);
        // A refused page has no rooms to index, so rooms are compared only when the page was
        // served.
        if (c.served)
            EXPECT_NE(two.rooms[0]->roomId, one.rooms[0]->roomId);
        else
            EXPECT_EQ(a.msg, "dataKey无效");
    }

    // With nobody followed, kind 3 answers with no rooms, isRecommend set and four
    // recommendations. The welfare switch makes the kind 4 page come back with isOpen set.
    service.roomLists().setFollowsNobody("10001", true);
    service.roomLists().setWelfareOpen(true);
    RoomListAnswer nobody;
    const LQAnchorPage followed = typePage(0, 3, 1, 60, "", nobody);
    EXPECT_TRUE(followed.isRecommend);
    EXPECT_TRUE(followed.rooms.isEmpty());
    EXPECT_EQ(followed.recommends.size(), 4);
    EXPECT_EQ(followed.pageSize, "60");
    RoomListAnswer welfare;
    EXPECT_TRUE(typePage(0, 4, 1, 60, "", welfare).isOpen);
}

TEST_F(VevOzevHttpHelperTest, RefusedArgumentsAnswerAFailureAndSendNothing)
{
    using Call = std::function<void(RoomListAnswer &)>;
    const auto f = [this](RoomListAnswer &a) { return failure(a); };
    // The success callback is passed as {}, so a failure is the only answer these calls can
    // record. In the third case the QString() picks the overload that takes a uid.
    const QList<QPair<const char *, Call>> cases {
        { "own followed, page 0",
            [&](RoomListAnswer &a) {
                LQVevOzevHttpHelper::getLikeVevOzevWithPage(0, 30, {}, f(a));
            } },
        { "own followed, size 0",
            [&](RoomListAnswer &a) {
                LQVevOzevHttpHelper::getLikeVevOzevWithPage(1, 0, {}, f(a));
            } },
        { "other's followed, no uid",
            [&](RoomListAnswer &a) {
                LQVevOzevHttpHelper::getLikeVevOzevWithPage(1, 30, QString(), {}, f(a));
            } },
        { "nearby, page 0",
            [&](RoomListAnswer &a) {
                LQVevOzevHttpHelper::getNearbyVevOzevWithPage(0, 60, "", {}, f(a));
            } },
    };
    for (const auto &[name, call] : cases) {
        SCOPED_TRACE(name);
        RoomListAnswer a;
        call(a);
        // Checked without settle: the failure must already have been counted when the call
        // returns.
        EXPECT_EQ(a.failures, 1) << "answered at once";
        EXPECT_EQ(a.msg, LQVevOzevHttpHelper::kRefusedMessage);
        EXPECT_EQ(a.code, -1000);
    }
    // One check covers all four calls, after giving a request that was sent by mistake time to
    // arrive.
    advance(10);
    EXPECT_TRUE(service.api().received().isEmpty());
}

TEST_F(VevOzevHttpHelperTest, NearbySendsTheStoredLocationAndAnEmptyKey)
{
    // The empty location has to come first. It relies on the removal in SetUp, and the second
    // round stores a value that nothing takes away again.
    for (const QString &location : { QString(), QString("31.230400,121.473700") }) {
        SCOPED_TRACE(location.toStdString());
        if (!location.isEmpty())
            defaults().setValue("location", location);
        service.api().clearReceived();
        RoomListAnswer a;
        QVariantList got;
        LQVevOzevHttpHelper::getNearbyVevOzevWithPage(
            1, 20, QString(),
            [&](const LQVevOzevAnchorList &rooms, int code, int pageSize, const QString &key) {
                // Only the presence of the key is recorded, as its text is not fixed. For the
                // expected answer this makes 20 rooms, code 1, page size 20, true, and a first
                // distance of 350.
                ++a.successes,
                    got = { rooms.size(), code, pageSize, !key.isEmpty(), rooms[0]->distance };
            },
            failure(a));
        settle(a);
        EXPECT_EQ(got, (QVariantList { 20, 1, 20, true, "350" }));
        // value(0) yields an empty map when nothing was sent, so the checks below fail instead of
        // reading past the end.
        const QVariantMap params = sent("room/nearby.html").value(0);
        EXPECT_EQ(params.contains("location"), !location.isEmpty());
        EXPECT_EQ(params.value("location").toString(), location);
        // Presence is checked on its own, because reading a missing parameter would give an empty
        // text as well.
        EXPECT_TRUE(params.contains("dataKey"));
        EXPECT_EQ(params.value("dataKey").toString(), "");
    }
}

TEST_F(VevOzevHttpHelperTest, OtherRequestsSendAndReadTheirMembers)
{
    struct Case {
        QStringList uids;
        QString sent;
    };
    // The uids are joined by commas, so a single one has no separator. An empty list still gets
    // its one answer and arrives as an empty text.
    for (const Case &c :
        { Case { { "1", "22", "333" }, "1,22,333" }, Case { { "7" }, "7" }, Case { {}, "" } }) {
        RoomListAnswer a;
        LQVevOzevHttpHelper::likeUsersWithUsersUID(
            c.uids, [&a] { ++a.successes; }, failure(a));
        settle(a);
        EXPECT_EQ(service.roomLists().liked().last(), c.sent);
    }

    RoomListAnswer radio;
    QList<std::shared_ptr<LQBroadcastModel>> lines;
    // The failure callback of this request carries no code, so the fixture's failure() does not
    // fit and the test writes its own.
    LQVevOzevHttpHelper::getRycleBroadcastDataSuccess(
        [&](const auto &got) { ++radio.successes, lines = got; },
        [&](const QString &m) { ++radio.failures, radio.msg = m; });
    settle(radio);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->inter, "30");
    // Reading through toMap and value gives an empty text when a level is missing, so a changed
    // reply fails the comparison rather than the access.
    EXPECT_EQ(lines[0]->tips.toMap().value("mark").toList().value(0).toString(), "0-2");

    RoomListAnswer recommended;
    QVariantList list;
    LQVevOzevHttpHelper::requestRecommendedDataWithSuccess(
        [&](const QVariantList &l) { ++recommended.successes, list = l; }, failure(recommended));
    settle(recommended);
    EXPECT_EQ(list.size(), 4);

    // Set only after the successful radio request above, which would otherwise have been the one
    // to fail.
    service.roomLists().failOnce("sync/radio.html");
    RoomListAnswer failed;
    LQVevOzevHttpHelper::getRycleBroadcastDataSuccess([&](const auto &) { ++failed.successes; },
        [&](const QString &m) { ++failed.failures, failed.msg = m; });
    settle(failed);
    EXPECT_EQ(failed.msg, "服务器繁忙");
}

} // namespace

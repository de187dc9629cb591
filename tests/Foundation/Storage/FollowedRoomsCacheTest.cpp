// The followed rooms loaded page by page from the stand-in into
// "LikeVevOzevTable", and the room tables read back, for the user 10001.
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQStorageTables.h"
#include "LQVevOzevCacheOperate.h"
#include "LQVevOzevDBOperate.h"
#include "StandinSessionFixture.h"

namespace
{

// Makes rooms with anchors 20000, 20001 and so on. With ownRoomAt 4 the fifth room belongs to
// 10001 instead; the default -1 matches no index, so no own room is put in.
QVariantList followedRooms(int count, int ownRoomAt = -1)
{
    QVariantList rooms;
    for (int i = 0; i < count; ++i) {
        const qint64 anchor = i == ownRoomAt ? 10001 : 20000 + i;
        rooms << QVariantMap { { "roomId", QString::number(anchor) }, { "uid", anchor },
            { "roomName", QString("房间%1").arg(i) } };
    }
    return rooms;
}

// Records each answer of a load as text, "page:rooms handed over", so that one list comparison
// checks page numbers, sizes and order together.
class FollowedRoomsCacheTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        // Reading the followed rooms leaves out the room whose uid equals this one, so the user's
        // details must be filled in.
        LQCacheDataShare::shareStore()->userDetailInfo()->uid = "10001";
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQVevOzevDBOperate::deleteAllDataFromLikeVevOzevTable();
        service.api().clearReceived();
    }

    // Runs a load until it has answered `answers` times (pages and failures),
    // then gives a wrongly asked further page the time to show.
    void load(int pageSize, int answers)
    {
        LQVevOzevCacheOperate::getLikeVevOzevWithPage(
            1, pageSize,
            [this](const LQVevOzevAnchorList &rooms, int page) {
                pages << QString("%1:%2").arg(page).arg(rooms.size());
            },
            [this](const QString &msg, int) { failures << msg; });
        // Pages and failures count together, so a load that ends in an error also ends the wait.
        EXPECT_TRUE(lqtest::waitUntil([&] { return pages.size() + failures.size() >= answers; }));
        lqtest::waitUntil([] { return false; }, 100);
    }
    int requested() { return sent("room/my.html").size(); }
    static int rows()
    {
        return LQDBHelper::selectDataCountWithName(LQStorageTables::kLikeVevOzev, {});
    }

    QStringList pages;
    QStringList failures;
};

// 65 rooms at 30 a page come as 30, 30 and 5. The 5 is below the page size and ends the load, so
// no fourth request goes out.
TEST_F(FollowedRoomsCacheTest, PagesAreLoadedUntilOneIsShort)
{
    service.followedRooms().setRooms(followedRooms(65));
    load(30, 3);
    EXPECT_EQ(pages, (QStringList { "1:30", "2:30", "3:5" }));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(rows(), 65);
    EXPECT_EQ(requested(), 3);
}

// The first page brings 30 rooms from the server but hands over 29, the own room being left out.
// Whether to go on must be judged by the 30: judged by the 29, the load would stop and lose the
// 31st room.
TEST_F(FollowedRoomsCacheTest, TheOwnRoomCountsTowardsAFullPage)
{
    service.followedRooms().setRooms(followedRooms(31, 4));
    load(30, 2);
    EXPECT_EQ(pages, (QStringList { "1:29", "2:1" })) << "a full page with the own room goes on";
    EXPECT_EQ(rows(), 30);
    EXPECT_TRUE(LQVevOzevCacheOperate::selectAllLikeVevOzevTableData().size() == 30);
}

// Four rooms at 2 a page, but the second request brings the first two again. That repeat is
// answered as a failure and ends the load; without such a stop, full pages would keep coming
// forever.
TEST_F(FollowedRoomsCacheTest, AServerRepeatingPageOneEndsTheLoad)
{
    service.followedRooms().setRooms(followedRooms(4));
    service.followedRooms().setRepeatsFirstPage(true);
    load(2, 2);
    EXPECT_EQ(pages, QStringList { "1:2" });
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(requested(), 2);
    EXPECT_EQ(rows(), 2);
}

// An empty first page is a success with no rooms, not a failure, and it still removes the stored
// room 99.
TEST_F(FollowedRoomsCacheTest, PageOneReplacesTheTable)
{
    LQVevOzevDBOperate::writeMultiDataToLikeVevOzevTableWithModelArray(
        QList<std::shared_ptr<LQVevOzevAnchorModel>> {
            LQBaseModel::initWithJsonDict<LQVevOzevAnchorModel>(
                QVariantMap { { "roomId", "99" }, { "uid", "99" } }) });
    service.followedRooms().setRooms({});
    load(30, 1);
    EXPECT_EQ(pages, QStringList { "1:0" });
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(requested(), 1);
}

TEST_F(FollowedRoomsCacheTest, AFailedPageKeepsTheEarlierOnes)
{
    service.followedRooms().setRooms(followedRooms(3));
    load(2, 2);
    ASSERT_EQ(rows(), 3);
    // From here the request is refused. The table keeps its 3 rows, so a refused page one must not
    // clear it.
    service.api().addHandler("room/my.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", -1000 }, { "msg", "服务器忙" } };
    });
    // load() counts what is in these lists, so the two earlier pages would end the next wait at
    // once.
    pages.clear();
    service.api().clearReceived();
    load(2, 1);
    EXPECT_EQ(failures, QStringList { "服务器忙" });
    EXPECT_EQ(rows(), 3);
}

TEST_F(FollowedRoomsCacheTest, APageForAUserWhoLeftIsWrittenNowhere)
{
    service.followedRooms().setRooms(followedRooms(3));
    LQVevOzevCacheOperate::getLikeVevOzevWithPage(
        1, 30, [this](const LQVevOzevAnchorList &, int) { pages << "page"; },
        [this](const QString &msg, int) { failures << msg; });
    // The user changes before the reply is waited for. The load must then answer with a failure,
    // and no page may be handed over or stored.
    signIn("10002", "another-token");
    ASSERT_TRUE(lqtest::waitUntil([this] { return !failures.isEmpty(); }));
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(rows(), 0);
}

TEST_F(FollowedRoomsCacheTest, OnlyTheFollowedRoomsLeaveOutTheOwnRoom)
{
    const QList<std::shared_ptr<LQVevOzevAnchorModel>> rooms {
        LQBaseModel::initWithJsonDict<LQVevOzevAnchorModel>(
            QVariantMap { { "roomId", "10001" }, { "uid", "10001" } }),
        LQBaseModel::initWithJsonDict<LQVevOzevAnchorModel>(
            QVariantMap { { "roomId", "7" }, { "uid", "7" } })
    };
    // Both tables get the same two rooms, 10001 and 7. The own room is left out on reading: with
    // the uid cleared below, the followed list gives 2 again.
    LQVevOzevDBOperate::writeMultiDataToLikeVevOzevTableWithModelArray(rooms);
    LQVevOzevDBOperate::writeMultiDataToHotVevOzevTableWithModelArray(rooms);
    EXPECT_EQ(LQVevOzevCacheOperate::selectAllLikeVevOzevTableData().size(), 1);
    EXPECT_EQ(LQVevOzevCacheOperate::selectAllHotVevOzevTableData().size(), 2);
    LQCacheDataShare::shareStore()->userDetailInfo()->uid.clear();
    EXPECT_EQ(LQVevOzevCacheOperate::selectAllLikeVevOzevTableData().size(), 2)
        << "nobody's details: nothing left out";
}

} // namespace

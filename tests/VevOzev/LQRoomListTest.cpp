// How reply pages join a list, by list type: the rules as a table.
#include "LQRoomList.h"
#include "LQHttpParamsModel.h"
#include "TestSupport.h"

namespace
{

// "id:uid:live" -> a room; live "1" or "0".
LQVevOzevAnchorList rooms(const QStringList &specs)
{
    LQVevOzevAnchorList list;
    for (const QString &spec : specs) {
        const QStringList parts = spec.split(':');
        auto room = std::make_shared<LQVevOzevAnchorModel>();
        room->roomId = parts.value(0);
        room->uid = parts.value(1);
        room->haveMC = parts.value(2);
        list << room;
    }
    return list;
}

QString ids(const LQVevOzevAnchorList &list)
{
    QStringList out;
    for (const auto &room : list)
        out << room->roomId;
    return out.join(',');
}

TEST(LQRoomListTest, RepliesJoinTheListByItsRules)
{
    // Viewer 9 has blocked user 8. Page 1 then page 2 of each list.
    const LQRoomList::Viewer viewer { "9", { { "8", true } } };
    const QStringList page1 { "1:1:0", "2:2:1", "3:8:1", "4:9:1", "5:5:1" };
    const QStringList page2 { "5:5:1", "6:6:1", "7:7:0" };
    struct Case {
        int type;
        QString afterPage1;
        QString afterPage2;
        bool morePage2;
    };
    const Case cases[] = {
        // hot: not live, blocked, own and repeated rooms go; order kept
        { LQHttpParamsModel::Hot, "2,5", "2,5,6", true },
        { LQHttpParamsModel::Welfare, "2,5", "2,5,6", true },
        // followed: everything stays, live first across pages
        { LQHttpParamsModel::Followed, "2,3,4,5,1", "2,3,4,5,5,6,1,7", true },
        // latest: blocked, own and repeats go; live first across pages
        { LQHttpParamsModel::Latest, "2,5,1", "2,5,6,1,7", false },
        // nearby: only repeats go, reply order
        { LQHttpParamsModel::Nearby, "1,2,3,4,5", "1,2,3,4,5,6,7", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        LQRoomList list(c.type);
        list.merge(1, rooms(page1), 5, viewer);
        EXPECT_EQ(ids(list.rooms()), c.afterPage1);
        const auto merged = list.merge(2, rooms(page2), 3, viewer);
        EXPECT_EQ(ids(list.rooms()), c.afterPage2);
        EXPECT_EQ(merged.more, c.morePage2);
        // A new page 1 starts over.
        list.merge(1, rooms({ "7:7:1" }), 5, viewer);
        EXPECT_EQ(ids(list.rooms()), "7");
    }
}

TEST(LQRoomListTest, APageOfRoomsShownAlreadyEndsTheHotList)
{
    LQRoomList list(LQHttpParamsModel::Hot);
    list.merge(1, rooms({ "5:5:1", "6:6:1" }), 2, {});
    const auto merged = list.merge(2, rooms({ "5:5:1", "6:6:1" }), 2, {});
    EXPECT_TRUE(merged.added.isEmpty());
    EXPECT_FALSE(merged.more);
    EXPECT_EQ(ids(list.rooms()), "5,6");
}

TEST(LQRoomListTest, ALiveRoomOfALaterPageReordersTheGrid)
{
    LQRoomList list(LQHttpParamsModel::Latest);
    list.merge(1, rooms({ "1:1:0", "2:2:0" }), 2, {});
    const auto merged = list.merge(2, rooms({ "3:3:1" }), 2, {});
    EXPECT_EQ(ids(list.rooms()), "3,1,2");
    EXPECT_TRUE(merged.reorders) << "the grid reloads instead of adding at its end";
}

TEST(LQRoomListTest, CachedRowsShowLiveFirstWithoutTheOwnRoom)
{
    LQRoomList list(LQHttpParamsModel::Followed);
    list.showCached(rooms({ "1:1:0", "2:9:1", "3:3:1" }), { "9", {} });
    EXPECT_EQ(ids(list.rooms()), "3,1");
    EXPECT_EQ(list.liveCount(), 1);
    list.clearRows();
    EXPECT_TRUE(list.rooms().isEmpty());
}

} // namespace

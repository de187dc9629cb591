#include "StandinTestSupport.h"

namespace {

// The friend and followed-room endpoints, as a signed-in seeded user calls them.
class StandinFriendsTest : public standintest::StandinTest {
protected:
    QVariantMap post(const QString &path, QVariantMap params)
    {
        return StandinTest::post(path, std::move(params), QStringLiteral("10001"));
    }
};

TEST_F(StandinFriendsTest, GroupsFriendsAndEdits)
{
    const QVariantList groups = post("friend/set.html", {}).value("result").toList();
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[1].toMap().value("friends").toList().size(), 2);
    EXPECT_EQ(post("sync/friend.html", {}).value("friends").toList().size(), 3);

    EXPECT_EQ(post("friend/upgroup.html", {{"fid", "10102"}, {"gid", 3}}).value("code").toInt(), 1);
    EXPECT_EQ(post("friend/set.html", {}).value("result").toList()[2].toMap().value("friends").toList().size(), 1);
    EXPECT_NE(post("friend/upgroup.html", {{"fid", "10104"}, {"gid", 3}}).value("code").toInt(), 1);
    EXPECT_EQ(post("friend/upmarkname.html", {{"fid", "10103"}, {"markname", "幸运"}}).value("code").toInt(), 1);
    EXPECT_EQ(post("user/search.html", {{"search", "路人甲"}}).value("user").toMap().value("uid").toLongLong(), 10104);
    EXPECT_EQ(post("friend/applylist.html", {{"page", 1}}).value("data").toList().size(), 1);
    EXPECT_EQ(post("friend/apply.html", {{"fid", "10001"}, {"reason", ""}, {"from", "1"}}).value("code").toInt(), -5004);
}

TEST_F(StandinFriendsTest, FollowedRoomsComePageByPage)
{
    const QVariantMap first = post("room/my.html", {{"page", 1}, {"pageSize", 2}});
    EXPECT_EQ(first.value("page").toInt(), 1);
    EXPECT_EQ(first.value("rooms").toList().size(), 2);
    EXPECT_EQ(post("room/my.html", {{"page", 2}, {"pageSize", 2}}).value("rooms").toList().size(), 1);
    service.followedRooms().setRepeatsFirstPage(true);
    EXPECT_EQ(post("room/my.html", {{"page", 2}, {"pageSize", 2}}).value("page").toInt(), 1);
}

} // namespace

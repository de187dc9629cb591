// Whom the stand-in names: a user card and a search answer for every user it
// knows, an account or a seeded anchor as that user, whatever the room.
#include "StandinTestSupport.h"

namespace
{

using StandinPeopleTest = standintest::StandinTest;

TEST_F(StandinPeopleTest, AUserCardShowsThatUserWhateverTheRoom)
{
    const struct {
        const char *fid;
        const char *roomId;
        const char *nickname;
        const char *face;
    } cases[] = {
        { "10201", "10201", "小鹿", "face/10201.jpg" }, // the room's anchor
        { "10202", "10201", "阿猫", "face/10202.jpg" }, // another room's anchor
        { "10003", "10201", "阿杰", "face/10003.jpg" }, // an account
        { "10002", "10202", "小红", "face/10002.jpg" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fid);
        const QVariantMap user
            = post("room/user.html", { { "fid", c.fid }, { "roomid", c.roomId } }, "10001")
                  .value("user")
                  .toMap();
        EXPECT_EQ(user.value("uid").toString(), c.fid);
        EXPECT_EQ(user.value("nickname").toString(), c.nickname);
        EXPECT_EQ(user.value("face").toString(), c.face);
        EXPECT_FALSE(user.contains("phone"));
        EXPECT_FALSE(user.contains("diamond"));
    }
    // The simulated audience keeps its own names.
    EXPECT_TRUE(post("room/user.html", { { "fid", "91001" }, { "roomid", "10201" } }, "10001")
                    .value("user")
                    .toMap()
                    .value("nickname")
                    .toString()
                    .startsWith("观众"));
}

TEST_F(StandinPeopleTest, SearchFindsEveryAccountByItsNumber)
{
    const struct {
        const char *text;
        const char *uid; // none: not found
        const char *nickname;
    } cases[] = {
        { "10003", "10003", "阿杰" }, // an account the friends' seed does not name
        { "10002", "10002", "小红" },
        { "路人甲", "10104", "路人甲" }, // a seeded profile by name
        { "99999", nullptr, nullptr },
        { "", nullptr, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QVariantMap reply = post("user/search.html", { { "search", c.text } }, "10001");
        if (!c.uid) {
            EXPECT_EQ(reply.value("code").toInt(), -11);
            continue;
        }
        const QVariantMap user = reply.value("user").toMap();
        EXPECT_EQ(user.value("uid").toString(), c.uid);
        EXPECT_EQ(user.value("nickname").toString(), c.nickname);
        EXPECT_FALSE(user.contains("phone"));
    }
}

} // namespace

/*
 * Drives friend groups, applications, blocking and followed rooms through HTTP posts and checks
 * the replies, in places against the service's own friend book. The fixture's post fixes the
 * caller to 10001; a test that needs another caller names the base class's post. Steps inside a
 * test build on each other, so an edit changes what the later reads expect. The demo hook is tried
 * on a second service, because the fixture's own one refuses it.
 */
#include "StandinTestSupport.h"

namespace
{

// The friend and followed-room endpoints, as a signed-in seeded user calls them.
class StandinFriendsTest : public standintest::StandinTest
{
protected:
    // This two-argument form hides the base class's post, so a call signed by someone else has to
    // be written as StandinTest::post with the uid.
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
    // 10199 is linked in 初识 without a profile: no details for it.
    EXPECT_EQ(post("sync/friend.html", {}).value("friends").toList().size(), 5);

    EXPECT_EQ(
        post("friend/upgroup.html", { { "fid", "10102" }, { "gid", 3 } }).value("code").toInt(), 1);
    // Groups are addressed by gid but read by position, so gid 3 is found at index 2. Its size of
    // 2 includes 10102, just moved there.
    EXPECT_EQ(post("friend/set.html", {})
                  .value("result")
                  .toList()[2]
                  .toMap()
                  .value("friends")
                  .toList()
                  .size(),
        2);
    // 10104 has only applied and is not a friend yet, so there is no one to move between groups.
    EXPECT_NE(
        post("friend/upgroup.html", { { "fid", "10104" }, { "gid", 3 } }).value("code").toInt(), 1);
    EXPECT_EQ(post("friend/upmarkname.html", { { "fid", "10103" }, { "markname", "幸运" } })
                  .value("code")
                  .toInt(),
        1);
    // The search goes by nickname and answers with a single user, here one outside the caller's
    // groups.
    EXPECT_EQ(post("user/search.html", { { "search", "路人甲" } })
                  .value("user")
                  .toMap()
                  .value("uid")
                  .toLongLong(),
        10104);
    EXPECT_EQ(post("friend/applylist.html", { { "page", 1 } }).value("data").toList().size(), 2);
    // The caller is 10001 as well, so this is an application to oneself, refused with a code of
    // its own.
    EXPECT_EQ(post("friend/apply.html", { { "fid", "10001" }, { "reason", "" }, { "from", "1" } })
                  .value("code")
                  .toInt(),
        -5004);
}

TEST_F(StandinFriendsTest, AcceptingAndUnblockingMoveUsersBetweenGroups)
{
    // Reads the friend book directly, so either side of a friendship can be looked up without
    // posting as that user. A friend's id may be held as text or as a number, so both forms are
    // tried. The result is the group's setId, or 0 when the friend is in no group.
    const auto groupOf = [this](const QString &uid, const QString &fid) {
        for (const QVariant &group : service.friendBook().groups(uid)) {
            if (group.toMap().value("friends").toList().contains(QVariant(fid))
                || group.toMap().value("friends").toList().contains(QVariant(fid.toLongLong())))
                return group.toMap().value("setId").toInt();
        }
        return 0;
    };
    EXPECT_EQ(
        post("friend/add.html", { { "fid", "10104" }, { "result", "1" } }).value("code").toInt(),
        1);
    EXPECT_EQ(groupOf("10001", "10104"), StandinFriendBook::kNewFriendSet);
    EXPECT_EQ(groupOf("10104", "10001"), StandinFriendBook::kNewFriendSet) << "friends both ways";
    const QVariantList applications
        = post("friend/applylist.html", { { "page", 1 } }).value("data").toList();
    // value(0) on an empty list gives an empty variant, so a lost application fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(applications.value(0).toMap().value("state").toString(), "2")
        << "answered, still listed";

    // Blocking a friend of 熟人 takes them out; unblocking answers and restores 熟人.
    EXPECT_EQ(post("friend/black.html", { { "fid", "10106" } }).value("code").toInt(), 1);
    EXPECT_EQ(groupOf("10001", "10106"), 0);
    // The reply names the group the user went back to, and the next line checks that the friend
    // book agrees.
    EXPECT_EQ(post("friend/cancel/black.html", { { "fid", "10106" } }).value("setid").toInt(), 3);
    EXPECT_EQ(groupOf("10001", "10106"), 3);
    // A seeded blocked user who was in no group goes to the first one.
    EXPECT_EQ(post("friend/cancel/black.html", { { "fid", "10301" } }).value("setid").toInt(), 1);
    EXPECT_EQ(groupOf("10001", "10301"), 1);
}

TEST_F(StandinFriendsTest, AnAccountsApplicationCarriesItsPublicProfile)
{
    EXPECT_EQ(
        post("friend/apply.html", { { "fid", "10002" }, { "reason", "你好" }, { "from", "1" } })
            .value("code")
            .toInt(),
        1);
    // The list is read as 10002, the receiver, and the applicant 10001 is expected in it.
    const QVariantMap application
        = StandinTest::post("friend/applylist.html", { { "page", 1 } }, QStringLiteral("10002"))
              .value("data")
              .toList()
              .value(0)
              .toMap();
    EXPECT_EQ(application.value("uid").toString(), "10001");
    EXPECT_EQ(application.value("nickname").toString(), "小明");
    EXPECT_EQ(application.value("face").toString(), "face/10001.jpg");
    // The receiver sees the applicant's public fields only; the phone and the diamonds must not
    // travel with them.
    EXPECT_FALSE(application.contains("phone"));
    EXPECT_FALSE(application.contains("diamond"));
}

// The tour's hook: a seeded user's request reaches another user as the
// requester's own would; a service without the demo hooks has no such door.
TEST_F(StandinFriendsTest, TheDemoHookSendsARequestAsTheRequestersOwn)
{
    const QVariantMap request { { "uid", "10002" }, { "fid", "10001" }, { "reason", "一起看" } };
    EXPECT_NE(post("standin/friendapply.html", request).value("code").toInt(), 1);

    StandinService::Options options;
    options.demoPushes = true;
    // This service has its own address, key and data, so the application sent below has to be read
    // back from it and not from the fixture's.
    StandinService demo(options);
    ASSERT_TRUE(demo.start());
    QVariantMap lever = request;
    lever.insert("controlkey", demo.controlKey());
    EXPECT_EQ(
        standintest::postForm(demo, "standin/friendapply.html", lever).value("code").toInt(), 1);
    const QVariantMap application = standintest::postForm(
        demo, "friend/applylist.html", { { "page", 1 } }, QStringLiteral("10001"))
                                        .value("data")
                                        .toList()
                                        .value(0)
                                        .toMap();
    EXPECT_EQ(application.value("uid").toString(), "10002");
    EXPECT_EQ(application.value("nickname").toString(), "小红");
    EXPECT_EQ(application.value("reason").toString(), "一起看");
}

TEST_F(StandinFriendsTest, FollowedRoomsComePageByPage)
{
    // 10001 follows three rooms, so pages of two hold 2 and then 1.
    const QVariantMap first = post("room/my.html", { { "page", 1 }, { "pageSize", 2 } });
    EXPECT_EQ(first.value("page").toInt(), 1);
    EXPECT_EQ(first.value("rooms").toList().size(), 2);
    EXPECT_EQ(
        post("room/my.html", { { "page", 2 }, { "pageSize", 2 } }).value("rooms").toList().size(),
        1);
    // With this switch on, a request for page 2 comes back numbered 1, which is how a caller can
    // tell that it did not get the page it asked for.
    service.followedRooms().setRepeatsFirstPage(true);
    EXPECT_EQ(post("room/my.html", { { "page", 2 }, { "pageSize", 2 } }).value("page").toInt(), 1);
}

} // namespace

/*
 * Checks the one record of the current chat room and who may change it. setEnteringRoomId() picks
 * the room, and applyEnterReply() then fills the record only from replies that concern that room.
 * Going to another room or signing out empties the record but keeps the same object, so pointers
 * held elsewhere stay valid. The manager is shared, so the fixture resets it on both sides of each
 * test.
 */
#include "LQRoomInfoManager.h"

#include "TestSupport.h"

namespace
{

class RoomInfoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { LQRoomInfoManager::resetShareManager(); }
    void TearDown() override { LQRoomInfoManager::resetShareManager(); }
    static LQRoomInfoManager &manager() { return *LQRoomInfoManager::shareManager(); }
    static LQChatRoomInfoModel &room() { return *manager().roomInfoModel(); }
};

TEST_F(RoomInfoManagerTest, EnterRepliesApplyOnlyToTheCurrentRoom)
{
    struct Case {
        const char *name;
        QVariantMap reply;
        // Both the return value expected and whether the record may change.
        bool applied;
    };
    // A reply that names a room must name 10201, as text or as a number. One with no room or a
    // null room is taken only with the ended code, -20036: an ending may leave the room out, but
    // an entry without a room could belong to another one.
    const QList<Case> cases {
        { "current room entered",
            { { "roomId", "10201" }, { "code", 1 }, { "num", 12 }, { "guard", "9" } }, true },
        { "current room ended", { { "roomId", 10201 }, { "code", -20036 } }, true },
        { "another room entered", { { "roomId", "10202" }, { "code", 1 }, { "num", 99 } }, false },
        { "another room ended", { { "roomId", "10202" }, { "code", -20036 } }, false },
        { "no room, ended", { { "code", -20036 }, { "cause", 1 } }, true },
        { "no room, entered", { { "code", 1 }, { "num", 99 } }, false },
        { "null room, ended", { { "roomId", QVariant() }, { "code", -20036 } }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty record, so a code left by the case before cannot pass for
        // this one's.
        LQRoomInfoManager::resetShareManager();
        manager().setEnteringRoomId("10201");
        EXPECT_EQ(manager().applyEnterReply(c.reply), c.applied);
        EXPECT_EQ(room().roomId, "10201") << "a reply never moves the record to another room";
        // The code is kept as text, "-20036" for the number sent, and stays empty when the reply
        // was refused.
        EXPECT_EQ(room().code, c.applied ? c.reply.value("code").toString() : QString());
    }
}

TEST_F(RoomInfoManagerTest, AnotherRoomOrUserStartsWithoutTheLastRoomsRole)
{
    // Kept to compare at the end: changing rooms and signing out must leave this same object in
    // place.
    const auto record = manager().roomInfoModel();
    manager().setEnteringRoomId("10201");
    manager().applyEnterReply({ { "roomId", "10201" }, { "code", 1 }, { "liveControl", "1" },
        { "liked", "1" }, { "gag", "1" }, { "guard", "7" }, { "livestate", "1" },
        { "nickName", "小鹿" }, { "owner", "10201" }, { "face", "face/10201.jpg" },
        { "level", "18" }, { "bonds", "1200" }, { "name", "早安电台" }, { "hasfamily", "1" } });
    // Entering the room already set must not clear anything, or the user would lose the role and
    // likes the reply gave.
    manager().setEnteringRoomId("10201");
    EXPECT_EQ(room().liveControl, "1") << "the same room keeps its record";

    // The clearing happens on the change of room and not through the reply, which here carries
    // only an id and a code and could not overwrite the old values.
    manager().setEnteringRoomId("10202");
    manager().applyEnterReply({ { "roomId", "10202" }, { "code", 1 } });
    // The reply leaves the anchor out: nothing of the last room's anchor stands in.
    for (const char *field : { "liveControl", "liked", "gag", "guard", "livestate", "owner",
             "nickName", "face", "level", "bonds", "name", "hasfamily" })
        EXPECT_TRUE(room().valueForKey(field).toString().isEmpty()) << field;
    EXPECT_EQ(room().roomId, "10202");
    EXPECT_TRUE(room().isPaused() == false);
    EXPECT_EQ(manager().roomInfoModel(), record) << "one record for the run";

    // The two live flags are set first, so that signOut() has something to clear besides the
    // record.
    manager().setIsLiving(true);
    manager().setIsPush(true);
    manager().signOut();
    EXPECT_TRUE(LQBaseModel::isNullWithModel(manager().roomInfoModel()));
    EXPECT_FALSE(manager().isLiving());
    EXPECT_FALSE(manager().isPush());
    EXPECT_EQ(manager().roomInfoModel(), record);
}

TEST_F(RoomInfoManagerTest, FramesNameTheCurrentRoomByExtend1)
{
    // With no room set the id is empty, and a frame with 0 must not match it. After entering, 0
    // still matches nothing.
    EXPECT_FALSE(manager().isCurrentRoom(0)) << "no room yet";
    manager().setEnteringRoomId("10201");
    EXPECT_TRUE(manager().isCurrentRoom(10201));
    EXPECT_FALSE(manager().isCurrentRoom(10202));
    EXPECT_FALSE(manager().isCurrentRoom(0));
}

} // namespace

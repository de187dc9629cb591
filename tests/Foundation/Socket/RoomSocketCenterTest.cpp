/*
 * Drives the room socket and its send helpers against a network and a clock that the tests
 * control. A test asks LQSocketBarCenter to connect, lets the newest attempt be accepted, then
 * compares the frames written with the cids and bodies it expects. sent() hands back what was
 * written since its last call, so a bare sent() clears the frames of the setup. In those frames
 * 10000 enters a room, 8888 re-enters it after a reconnection and 0 is the beat. Connection state,
 * the remembered room and waiting frames carry over from one call to the next until signOut().
 */
#include "LQSocketBarHelper.h"
#include "SocketTestSupport.h"

namespace
{

class RoomSocketTest : public SocketCentreTest
{
protected:
    void connectAndEnter(const QString &roomId = "501")
    {
        // The answer comes once accept() runs below, so the lambda holds its own copy of roomId.
        // Entering from inside the answer puts the 10000 frame ahead of the first beat.
        LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, [=](bool ok) {
            if (ok)
                LQSocketBarHelper::socketEnterChatBarWithRoomId(roomId, "vdo-1", 0);
        });
        net.last()->accept();
    }
};

TEST_F(RoomSocketTest, EntersThenBeatsWithTheToken)
{
    connectAndEnter();
    const auto frames = sent();
    ASSERT_EQ(cids(frames), QList<int>({ 10000, 0 }));
    EXPECT_EQ(frames[0]->getJsonDict(),
        QVariantMap({ { "roomId", "501" }, { "token", "tk-secret" }, { "roomKey", "vdo-1" },
            { "livingType", 0 } }));
    // This uid is above the 32-bit signed maximum of 2,147,483,647, so it survives only if it
    // stays 64 bits wide on its way into the frame.
    EXPECT_EQ(frames[0]->uid, 3'000'000'000);
    EXPECT_EQ(frames[0]->extend2, 382);
    EXPECT_EQ(frames[1]->getJsonDict(), QVariantMap({ { "token", "tk-secret" } }));
    // One beat is due 10 s after the first. The clock stops exactly there, so a missing beat and
    // an extra one would both fail.
    advance(10'000);
    EXPECT_EQ(cids(sent()), QList<int>({ 0 }));
}

TEST_F(RoomSocketTest, CommandBodies)
{
    // No callback means no room is entered: just the beat goes out, and the sent() below drops it
    // so that the first case sees its own frames alone.
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, nullptr);
    net.last()->accept();
    sent();
    // A cid of -1 marks a call that must write nothing. An empty text is refused when it has no
    // recipient, but goes out as a single space when it has one, and an empty recipient leaves
    // toUid out of the body. The two image calls share cid 10022: the first drops its "7", the
    // second sends it as "@7".
    const struct {
        std::function<void()> send;
        int cid;
        QVariantMap body; // empty: no frame at all, or a bare header for 11003
    } cases[] = {
        { [] { LQSocketBarHelper::socketSendTextWithMessage("", "7", false); }, 10002,
            { { "message", " " }, { "toUid", "7" }, { "danmu", "0" } } },
        { [] { LQSocketBarHelper::socketSendTextWithMessage("hi", "", true); }, 10002,
            { { "message", "hi" }, { "danmu", "1" } } },
        { [] { LQSocketBarHelper::socketSendTextWithMessage("", "", false); }, -1, {} },
        { [] { LQSocketBarHelper::socketEnterChatBarWithRoomId("", "k", 0); }, -1, {} },
        { [] { LQSocketBarHelper::socketEnterChatBarWithRoomId("9", "", 1); }, 10000,
            { { "roomId", "9" }, { "token", "tk-secret" }, { "roomKey", "" },
                { "livingType", 1 } } },
        { [] { LQSocketBarHelper::socketExitChatRoomWithroomKey("vdo", 0); }, 10001,
            { { "roomKey", "vdo" }, { "livingType", 0 } } },
        { [] { LQSocketBarHelper::socketGetOnlineuser(20); }, 10021, { { "count", 20 } } },
        { [] { LQSocketBarHelper::socketSendImageWithImageKey("img", "7"); }, 10022,
            { { "key", "img" } } },
        { [] { LQSocketBarHelper::socketSendImageWithMessage("img", "7"); }, 10022,
            { { "key", "img" }, { "toUid", "@7" } } },
        { [] { LQSocketBarHelper::socketGagUser(""); }, -1, {} },
        { [] { LQSocketBarHelper::socketGagUser("8"); }, 10016, { { "toUid", "8" } } },
        { [] { LQSocketBarHelper::socketGiveBonus(1, 2, 30, "m"); }, 10009,
            { { "type", 1 }, { "num", 2 }, { "gold", 30 }, { "msg", "m" } } },
        { [] { LQSocketBarHelper::socketSendLiveStatu(""); }, -1, {} },
        { [] { LQSocketBarHelper::socketSendLiveStatu("1"); }, 11004, { { "state", "1" } } },
        { [] { LQSocketBarHelper::socketStreamPushSuccessedWithvdoid("v", 1); }, 11000,
            { { "vdoid", "v" }, { "livingType", 1 } } },
        { [] { LQSocketBarHelper::socketSendLike(); }, 11003, {} },
    };
    for (const auto &c : cases) {
        c.send();
        const auto frames = sent();
        if (c.cid < 0) {
            EXPECT_TRUE(frames.isEmpty()) << "nothing for " << c.body.size();
            continue;
        }
        ASSERT_EQ(cids(frames), QList<int>({ c.cid }));
        EXPECT_EQ(frames[0]->getJsonDict(), c.body) << c.cid;
        // len counts UTF-8 bytes, not QString characters, because the receiver cuts the body out
        // of a byte stream.
        EXPECT_EQ(frames[0]->len, frames[0]->jsondata.toUtf8().size()) << c.cid;
        if (c.cid == 11003) {
            // Without a body the frame is its header alone: 2 mark bytes, five 4-byte fields, two
            // 8-byte fields and two more 4-byte fields, 46 in all.
            EXPECT_EQ(LQSocketMessageParse::encoderDataWithModel(*frames[0]).size(), 46);
        }
    }
}

TEST_F(RoomSocketTest, NoSignedInUserNoFrame)
{
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, nullptr);
    net.last()->accept();
    sent();
    // The user vanishes while the connection is up. Sending then writes nothing, and a new connect
    // is answered with false before the call returns, with no time advanced.
    who.uid.clear();
    LQSocketBarHelper::socketSendLike();
    EXPECT_TRUE(sent().isEmpty());
    QList<bool> results;
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, [&](bool ok) { results << ok; });
    EXPECT_EQ(results, QList<bool>({ false }));
    EXPECT_TRUE(LQSocketBarCenter::isConnected()) << "an open connection stays open";
}

TEST_F(RoomSocketTest, AnUnreachableRoomServerAnswersTheConnectWithNo)
{
    QList<bool> results;
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, [&](bool ok) { results << ok; });
    // The tries start at 0, 2, 4 and 6 s and time out at 1, 3, 5 and 7 s. The callback gets its
    // answer at 7 s, and the fifth attempt is already under way by then.
    advance(7000); // four tries, each timing out after 1 s, 1 s apart
    EXPECT_EQ(results, QList<bool>({ false }));
    EXPECT_EQ(net.attempts.size(), 5) << "the centre itself goes on trying";
    net.last()->accept();
    EXPECT_EQ(results, QList<bool>({ false })) << "answered once";
}

TEST_F(RoomSocketTest, ReentersAfterItsOwnReconnection)
{
    connectAndEnter();
    sent();
    // One text is handed over before the close and one after it, yet a single 10002 is expected
    // among the frames read after the reconnection.
    LQSocketBarHelper::socketSendTextWithMessage("queued", "", false);
    net.last()->end("closed by peer");
    LQSocketBarHelper::socketSendTextWithMessage("while down", "", false);
    advance(1000);
    net.last()->accept();
    const auto frames = sent();
    ASSERT_EQ(cids(frames), QList<int>({ 8888, 10002, 0 })) << "the room first, then what waited";
    EXPECT_EQ(frames[0]->getJsonDict(), QVariantMap({ { "token", "tk-secret" } }));
}

TEST_F(RoomSocketTest, AfterGivingUpConnectsAfreshAndReentersOnce)
{
    connectAndEnter();
    sent();
    net.last()->end("closed by peer");
    // Retries start 1, 3 and 5 s after the close and fail at 2, 4 and 6 s. With the first
    // connection and the fresh one that makes five attempts.
    advance(6000); // three failed reconnections, the last one timing out at 6 s
    EXPECT_EQ(net.attempts.size(), 5) << "the fresh connection follows at once";
    net.last()->accept();
    EXPECT_EQ(cids(sent()), QList<int>({ 8888, 0 }));
    // Lets anything due in the next millisecond run, so that a second 8888 from the retry path
    // would show up.
    advance(1);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(RoomSocketTest, NoReenterOutsideARoom)
{
    connectAndEnter();
    // Leaving forgets the room, so the reconnection below brings a beat and no 8888.
    LQSocketBarHelper::socketExitChatRoomWithroomKey("vdo-1", 0);
    sent();
    net.last()->end("closed by peer");
    advance(1000);
    net.last()->accept();
    EXPECT_EQ(cids(sent()), QList<int>({ 0 }));
}

TEST_F(RoomSocketTest, PostsFramesOfTheCurrentRoomOnly)
{
    connectAndEnter("501");
    record({ "10002", "10024", "RoomSocketErrorMessage" });
    // Four frames arrive in one read. The one for room 777 is not posted but leaves its cid in the
    // log, while the one with room 0 passes. Code -20019 posts the error after the frame's own
    // cid, which puts it at posted[2]; code 1 posts no error.
    net.last()->deliver(frameBytes(10002, { { "message", "hi" } }, 7, 501)
        + frameBytes(10024, { { "uid", "8" } }, 8, 777)
        + frameBytes(10002, { { "code", "-20019" } }, 7, 501)
        + frameBytes(10002, { { "code", 1 } }, 7, 0));
    QStringList names;
    for (const auto &n : posted)
        names << n.name;
    EXPECT_EQ(names, QStringList({ "10002", "10002", "RoomSocketErrorMessage", "10002" }));
    EXPECT_EQ(posted[2].object.toMap().value("code"), "-20019");
    EXPECT_TRUE(logLines.join('\n').contains("10024"));
}

TEST_F(RoomSocketTest, SignOutCutsTheRoomSocket)
{
    connectAndEnter();
    sent();
    LQSocketBarHelper::socketSendLike();
    net.last()->end("closed by peer");
    LQSocketBarHelper::socketSendLiveStatu("1");
    LQSocketBarCenter::signOut();
    // The first retry would be due after 1 s, so 30 s leaves ample time for one that sign-out
    // failed to stop.
    advance(30'000);
    EXPECT_EQ(net.attempts.size(), 1) << "no reconnection after sign-out";
    EXPECT_FALSE(LQSocketBarCenter::isConnected());
    EXPECT_EQ(LQSocketBarCenter::getInstance().roomId(), 0);

    // A different user connects next. A leftover 11003, 11004 or 8888 would appear beside the
    // beat, and the beat must carry the new uid.
    who = { "10001", "tk2", "DEVICE-ID", "" };
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, nullptr);
    net.last()->accept();
    const auto frames = sent();
    ASSERT_EQ(cids(frames), QList<int>({ 0 })) << "nothing of the last user waits";
    EXPECT_EQ(frames[0]->uid, 10001);
}

} // namespace

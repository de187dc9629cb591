// The message centre's room rows made from a "sync/roommsg.html" reply.
#include "LQYaoXinHttpHelper.h"
#include "TestSupport.h"

namespace
{

// Checks how roomRowsFromReply turns a reply map into message rows, with no service involved.
// yaoXinRoom builds one room whose content is "c" plus its id, so a row in the result can be
// traced to the room it came from.
QVariantMap yaoXinRoom(const QString &roomId, const QString &type)
{
    return { { "roomId", roomId }, { "TYPE", type }, { "content", "c" + roomId },
        { "roomName", "r" + roomId } };
}

TEST(YaoXinHttpHelperTest, RoomRowsComeOwnRoomFirstEachUnreadAndKeyedByRoom)
{
    // Types 7 and 07 both have their content replaced by the fixed red-packet text, while 1 and 4
    // keep theirs. A likeRoom that is no list, or a myRoom that is a list, gives no row.
    struct Case {
        const char *name;
        QVariantMap reply;
        QStringList rows; // typeId=content
    } cases[] = {
        { "own and followed",
            { { "myRoom", yaoXinRoom("1", "7") },
                { "likeRoom", QVariantList { yaoXinRoom("2", "7"), yaoXinRoom("3", "1") } } },
            { "vevozevChat1=c1", QStringLiteral("vevozevChat2=[红包消息]"), "vevozevChat3=c3" } },
        { "no own room",
            { { "myRoom", QVariantMap {} },
                { "likeRoom", QVariantList { yaoXinRoom("2", "4"), yaoXinRoom("3", "07") } } },
            { "vevozevChat2=c2", QStringLiteral("vevozevChat3=[红包消息]") } },
        { "neither", {}, {} },
        { "followed as a dictionary", { { "likeRoom", yaoXinRoom("2", "1") } }, {} },
        { "own room as a list", { { "myRoom", QVariantList { yaoXinRoom("1", "1") } } }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList rows;
        for (const auto &row : LQYaoXinHttpHelper::roomRowsFromReply(c.reply)) {
            EXPECT_EQ(row->unread, "1");
            rows << row->typeId + "=" + row->content;
        }
        // Comparing whole lists also fixes the order and the number of rows.
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace

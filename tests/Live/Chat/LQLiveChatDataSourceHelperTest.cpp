/*
 * Feeds room frames and local lines into the chat list and checks the rows its data source keeps,
 * the delegate calls it makes and what it logs. A test posts frames, moves the clock until their
 * batch is due with advance, and then lets the rendering finish with settleChat before it reads
 * the list. Leaving out the last step is how some tests catch lines that are still on their way.
 * The rules row of type -19999 is there from the start, so counts are one higher than the lines
 * sent.
 */
#include "LiveChatTestSupport.h"

#include "LQNotificationObserver.h"
#include "LQUserDefaultsStore.h"

using namespace livechattest;

namespace
{

class LQLiveChatDataSourceHelperTest : public LiveChatTest
{
};

TEST_F(LQLiveChatDataSourceHelperTest, ChatFramesWithinHalfASecondMakeOneBatchAndOneCall)
{
    makeList();
    EXPECT_EQ(types(), QStringList { "-19999" }) << "every room's chat opens with the rules";
    RecordingChatDelegate recorder(*list);
    for (int i = 1; i <= 3; ++i) {
        post(roomFrame(10023, chatBody(QString::number(i), "7", QString("line %1").arg(i))));
        // The frames come at 0, 100 and 200 ms and the loop ends at 300. The 200 ms added below
        // make 500 since the first frame, so the later frames must not restart the wait.
        advance(100);
    }
    settleChat();
    EXPECT_EQ(list->dataSourceHelper().numberOfData(), 1) << "nothing before the batch is due";
    advance(200);
    settleChat();
    // The rules row and three lines make 4, and the newest line is at index 3. The ASSERT stops
    // the test before modelAtIndex is read on a shorter list.
    ASSERT_EQ(list->dataSourceHelper().numberOfData(), 4);
    EXPECT_EQ(list->dataSourceHelper().modelAtIndex(3)->ID, "3");
    // A batch brings one call, which carries its last model and not one call for each line.
    ASSERT_EQ(recorder.inserted.size(), 1u);
    EXPECT_EQ(recorder.inserted[0]->ID, "3");

    // While the gift combo runs, lines go in without a call; its end brings one.
    comboShowing = true;
    // Command 9999 can carry a line just as 10023 does. The cases of the next test use it for
    // failure codes.
    post(roomFrame(9999, chatBody("4", "7", "line 4")));
    advance(500);
    settleChat();
    EXPECT_EQ(list->dataSourceHelper().numberOfData(), 5);
    EXPECT_EQ(recorder.inserted.size(), 1u);
    LQNotificationCenter::sendNotificationWithName("sendFinishNotification");
    ASSERT_EQ(recorder.inserted.size(), 2u);
    EXPECT_EQ(recorder.inserted[1]->ID, "4");
}

TEST_F(LQLiveChatDataSourceHelperTest, FramesThatAddNothing)
{
    makeList();
    // Declared outside the observer's lambda, which captures it by reference, so that each case
    // can set it back to 0.
    int notInRoom = 0;
    LQNotificationObserver observer;
    observer.observe("-20000", [&](const LQNotification &) { ++notInRoom; });
    // An empty log means that nothing at all may be logged for the case. Otherwise the text has to
    // appear somewhere in the logged lines.
    struct Case {
        const char *name;
        int cid;
        QVariantMap body;
        QString room;
        QString log;
        int notInRoomPosts;
    } cases[] = {
        { "the user's own text line echoed", 10023, chatBody("1", kOwnUid, "mine"), kRoom, {}, 0 },
        { "another room's line", 10023, chatBody("2", "7", "elsewhere"), "9000", {}, 0 },
        { "another room's failure", 9999, { { "code", -20000 } }, "9000", {}, 0 },
        { "an emotion line", 10023, chatBody("3", "7", "smile", "3", "2"), kRoom, {}, 0 },
        { "a red-packet notice", 10023, chatBody("4", "7", "packet", "3", "6"), kRoom, {}, 0 },
        { "a line without id", 10023,
            { { "code", 1 }, { "msg", "no id" }, { "msgdata", QVariantMap { { "uid", "7" } } } },
            kRoom, {}, 0 },
        { "a line without text", 10023, chatBody("5", "7", ""), kRoom,
            QStringLiteral("添加 model 失败"), 0 },
        { "gagged", 9999, { { "code", -20011 } }, kRoom, QStringLiteral("用户被禁言 code:-20011"),
            0 },
        { "too long", 9999, { { "code", -20028 } }, kRoom,
            QStringLiteral("内容不能超过2048个字符 code:-20028"), 0 },
        { "not in the room", 9999, { { "code", -20000 } }, kRoom,
            QStringLiteral("用户不在包房中 code:-20000"), 1 },
        { "receiving failed", 9999, { { "code", -1 } }, kRoom,
            QStringLiteral("包房聊天接收数据错误 code:-1"), 0 },
        { "unknown failure", 9999, { { "code", -7 } }, kRoom, QStringLiteral("未知错误 code:-7"),
            0 },
        // The room's other news on the same command is not a chat line, nor a failed one.
        { "a bonds and guardian change", 10023, { { "bonds", "40" }, { "guard", "7" } }, kRoom, {},
            0 },
        { "an activity's progress", 10023, { { "act", QVariantMap { { "id", "1" } } } }, kRoom, {},
            0 },
    };
    // One list serves all cases, because none of them may add a row. A row let through by one case
    // would also fail those after it, so read the first failure.
    for (const Case &c : cases) {
        logLines.clear();
        notInRoom = 0;
        post(roomFrame(c.cid, c.body, c.room));
        advance(500);
        settleChat();
        EXPECT_EQ(types(), QStringList { "-19999" }) << c.name;
        if (c.log.isEmpty())
            EXPECT_TRUE(logLines.isEmpty()) << c.name << ": " << logLines.join('\n').toStdString();
        else
            EXPECT_TRUE(logLines.join('\n').contains(c.log)) << c.name;
        EXPECT_EQ(notInRoom, c.notInRoomPosts) << c.name;
    }

    // The sender is the user, as in the first case. What differs is chatBody's last argument, the
    // type 12, which keeps the line from being dropped as an echo.
    post(roomFrame(10023, chatBody("6", kOwnUid, "my system row", "3", "12")));
    advance(500);
    settleChat();
    EXPECT_EQ(types(), QStringList({ "-19999", "12" })) << "the user's lines of another type show";
}

TEST_F(LQLiveChatDataSourceHelperTest, TheListHolds300LinesOr310WhileTheReaderIsAtTheTop)
{
    makeList();
    // The whole count is posted before the clock moves, so each call makes a single batch.
    const auto send = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            post(roomFrame(10023, chatBody(QString::number(i), "7", QString("line %1").arg(i))));
        advance(500);
        settleChat();
    };
    // 299 lines and the rules row fill the list to exactly 300, so the next line is the first to
    // push one out.
    send(1, 299);
    ASSERT_EQ(list->dataSourceHelper().numberOfData(), 300);
    // The bottom offset is worked out from contentSize, so the rows have to be laid out first.
    list->layoutIfNeeded();
    list->setContentOffset(
        QPointF(0, list->contentSize().height() - list->frame().height()), false);
    send(300, 1);
    EXPECT_EQ(list->dataSourceHelper().numberOfData(), 300) << "the reader at the bottom";
    EXPECT_EQ(list->dataSourceHelper().modelAtIndex(0)->ID, "1") << "the notice went first";

    // From 300 rows, ten more reach 310 and all stay, because a reader at the top gets ten rows of
    // slack.
    list->setContentOffset(QPointF(0, 0), false);
    send(301, 10);
    EXPECT_EQ(list->dataSourceHelper().numberOfData(), 310) << "the reader at the top";
    list->setContentOffset(QPointF(0, 0), false);
    send(311, 1);
    EXPECT_EQ(list->dataSourceHelper().numberOfData(), 300);
    EXPECT_EQ(list->dataSourceHelper().modelAtIndex(299)->ID, "311");
    // A line pushed out takes its text and layout with it.
    for (int gone = 1; gone <= 11; ++gone) {
        const QString ID = QString::number(gone);
        EXPECT_EQ(list->dataSourceHelper().modelForID(ID), nullptr) << gone;
        EXPECT_EQ(list->dataSourceHelper().layoutForModelID(ID), nullptr) << gone;
        EXPECT_TRUE(list->dataSourceHelper().attributedStringForModelID(ID).isEmpty()) << gone;
    }
    EXPECT_NE(list->dataSourceHelper().layoutForModelID("12"), nullptr);
}

// Lines come faster than the list keeps them, batch after batch, while
// earlier batches still render: the list ends with the newest lines, in order.
// The last batch is small enough to render at once, while the burst before
// it is still on the worker: it waits for the burst.
TEST_F(LQLiveChatDataSourceHelperTest, ABurstLeavesTheNewestLinesInOrder)
{
    makeList();
    RecordingChatDelegate recorder(*list);
    // Runs on across the batches, so that the ids are the order of sending, from 0.
    int next = 0;
    // Doesn't settle, so that a following batch can come due while this one still renders. Adding
    // settleChat here would take away the overlap the test is about.
    const auto send = [&](int count) {
        for (int i = 0; i < count; ++i, ++next)
            post(roomFrame(
                10023, chatBody(QString::number(next), "7", QString("line %1").arg(next))));
        advance(500); // this batch renders while the next one comes
    };
    send(300);
    settleChat();
    list->layoutIfNeeded();
    // At the bottom the limit is 300 rows, without the slack given to a reader at the top.
    list->setContentOffset(
        QPointF(0, list->contentSize().height() - list->frame().height()), false);
    for (int batch = 0; batch < 4; ++batch)
        send(400);
    send(5);
    settleChat();
    ASSERT_EQ(list->dataSourceHelper().numberOfData(), 300);
    // 300 + 4 * 400 + 5 lines were sent, so next is 1905 and the rows must be 1605 to 1904. The
    // five last lines are at the end, behind 295 lines of the burst.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(list->dataSourceHelper().modelAtIndex(i)->ID, QString::number(next - 300 + i));
    EXPECT_EQ(recorder.inserted.back()->ID, QString::number(next - 1));
}

// Received lines get the service's bound: up to 2048 characters they show,
// longer ones (a chat line or an arrival alike) are refused and logged.
TEST_F(LQLiveChatDataSourceHelperTest, ReceivedLinesOver2048CharactersAreRefused)
{
    makeList();
    // An arrival has its text under "content" at the top of the body, so it tests the bound on
    // another path than chatBody's lines.
    const auto arrival = [](const QString &text) {
        return QVariantMap { { "code", 1 }, { "uid", "7" }, { "nickname", "user7" },
            { "level", "3" }, { "content", text } };
    };
    // The bound counts characters, not bytes: 2048 of these take 6144 bytes in UTF-8 and still
    // show. The 349000 characters are 1047000 bytes, about 1 MB.
    const struct {
        const char *name;
        int cid;
        QVariantMap body;
        bool shown;
    } cases[] = {
        { "a line of 2048", 10023, chatBody("1", "7", QString(2048, QChar(u'长'))), true },
        { "a line of 2049", 10023, chatBody("2", "7", QString(2049, QChar(u'长'))), false },
        { "a line of 1 MB", 10023, chatBody("3", "7", QString(349000, QChar(u'长'))), false },
        { "an arrival of 2048", 10024, arrival(QString(2048, QChar(u'到'))), true },
        { "an arrival of 2049", 10024, arrival(QString(2049, QChar(u'到'))), false },
    };
    for (const auto &c : cases) {
        // Accepted lines stay for the following cases, so each case compares with the count before
        // it.
        const int before = list->dataSourceHelper().numberOfData();
        logLines.clear();
        post(roomFrame(c.cid, c.body));
        advance(500);
        settleChat();
        EXPECT_EQ(list->dataSourceHelper().numberOfData() - before, c.shown ? 1 : 0) << c.name;
        // A refused line has to be logged exactly once, and a shown one must not be logged as too
        // long.
        EXPECT_EQ(logLines.filter(QStringLiteral("包房聊天数据过长")).size(), c.shown ? 0 : 1)
            << c.name;
    }
}

TEST_F(LQLiveChatDataSourceHelperTest, AClearDropsLinesStillOnTheirWay)
{
    makeList();
    for (int i = 1; i <= 20; ++i)
        post(roomFrame(10023, chatBody(QString::number(i), "7", QString(40, QChar(u'字')))));
    advance(500); // the batch goes to the queue
    // The user's own line is added while the batch is still rendering, so the clear meets both
    // kinds of pending line.
    list->addMySentMessage("mine", false);
    list->clearTableView();
    // Gives the lines under way their chance to arrive late. Without it the check would pass even
    // if the clear let them through.
    settleChat();
    EXPECT_EQ(types(), QStringList { "-19999" });
    post(roomFrame(10023, chatBody("30", "7", "ignored")));
    advance(500);
    settleChat();
    EXPECT_EQ(types(), QStringList { "-19999" }) << "frames are ignored until the next room";
    list->recoveryDataSource();
    post(roomFrame(10023, chatBody("31", "7", "next room")));
    advance(500);
    settleChat();
    EXPECT_EQ(types(), QStringList({ "-19999", "1" }));
}

TEST_F(LQLiveChatDataSourceHelperTest, LocalLinesAndQueries)
{
    // Stored before makeList, because the rules row is built there. The empty content makes the
    // list fall back on its own text.
    LQUserDefaultsStore::addUserDefaultsWithKey(
        "RoomTipMessageString", QVariantMap { { "content", "" } });
    makeList();
    LQLiveChatDataSourceHelper &helper = list->dataSourceHelper();
    EXPECT_TRUE(helper.modelAtIndex(0)->msg.startsWith(QStringLiteral("请维护聊天秩序")))
        << "built-in rules";
    QList<QVariant> bullets;
    LQNotificationObserver observer;
    observer.observe(
        "notificationShowBulletsView", [&](const LQNotification &n) { bullets << n.object; });
    // Attached after the rules row is in, so the two calls checked below are the tip and the
    // user's line.
    RecordingChatDelegate recorder(*list);
    list->addPusherTipWithMessage(QStringLiteral("今晚八点"), QStringLiteral("主播"));
    list->addMySentMessage(QStringLiteral("弹幕"), true);
    // An empty text adds no row, which is why three calls leave only two new types below.
    list->addMySentMessage(QString(), false);
    settleChat();
    ASSERT_EQ(types(), QStringList({ "-19999", "-19996", "1" }));
    const RoomChatModelPtr mine = helper.modelAtIndex(2);
    EXPECT_EQ(mine->uid, kOwnUid);
    EXPECT_EQ(mine->danmu, "1");
    EXPECT_EQ(mine->toUid, "0");
    ASSERT_EQ(bullets.size(), 1);
    EXPECT_EQ(bullets[0].value<ui::AttributedString>().string(), QStringLiteral("我：弹幕"));
    ASSERT_EQ(recorder.inserted.size(), 2u);
    // Compares pointers: the delegate gets the very model the list holds, not an equal copy.
    EXPECT_EQ(recorder.inserted[1], mine);
    EXPECT_NE(helper.modelAtIndex(0)->ID, helper.modelAtIndex(1)->ID) << "local ids are unique";

    // Queries for ids the list lacks give fixed sizes: 36 high for an empty id, 44 for an unknown
    // one, and a width of 375 * 0.85 - 40 = 278.75.
    EXPECT_EQ(helper.heightForModelID(QString()), 36);
    EXPECT_EQ(helper.heightForModelID("unknown"), 44);
    EXPECT_EQ(helper.widthForModelID("unknown"), 375 * 0.85 - 40);
    // A row is 8 higher than its laid-out text.
    EXPECT_EQ(helper.heightForModel(mine), helper.layoutForModelID(mine->ID)->size().height() + 8);
    EXPECT_EQ(helper.indexForModel(nullptr), -1);
    EXPECT_EQ(helper.modelAtIndex(-1), nullptr);
    EXPECT_EQ(helper.modelForID(mine->ID), mine);

    // A repeated system row without nickname shows as the one before it.
    for (const char *id : { "s1", "s2" })
        post(roomFrame(10023,
            { { "code", 1 },
                { "msg", QVariantMap { { "id", id }, { "type", 12 }, { "msg", "系统通知" } } } }));
    advance(500);
    settleChat();
    ASSERT_EQ(helper.numberOfData(), 5);
    EXPECT_EQ(helper.attributedStringForModelID("s2"), helper.attributedStringForModelID("s1"));
}

} // namespace

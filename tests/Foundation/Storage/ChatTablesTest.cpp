/*
 * Batches of pushed frames go through one write call, and the tests then read back what it left in
 * the chat tables, the conversation list and the friend records. Frames come from the fixture's
 * frame() for messages received and own() for messages the user sent, and column(), tables(),
 * stored() and rawQuery() look at the result beneath the model classes. The last tests skip the
 * frames and write rows or models directly, to compare two storage paths and two table layouts.
 * Steps inside a test share one database, so they use different peer ids and some expectations
 * build on what earlier steps stored.
 */
#include "PushTablesFixture.h"

#include "LQDBHelper.h"
#include "LQSingleChatCacheOperate.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"

#include <QMap>

#include <algorithm>

namespace
{

// Reads the whole conversation list anew, so a map taken before a write does not show that write.
// QMap::insert replaces on an equal key: if two rows shared a typeId, the later one would hide the
// earlier.
QMap<QString, LQYaoXinPtr> rowsByTypeId()
{
    QMap<QString, LQYaoXinPtr> rows;
    for (const LQYaoXinPtr &row : LQYaoXinDBOperate::selectYaoXinInfosTable())
        rows.insert(row->typeId, row);
    return rows;
}

} // namespace

TEST_F(PushTablesTest, ConversationRowsCarryPreviewTextsAndChatKinds)
{
    // The kind stored is the cid itself except in the 2005 case, where extend1 (2002) is stored
    // and also picks the picture preview. For 2019 the body's type decides: 1 puts a label before
    // the content, 2 puts another label before pwd and ignores the content, and 3 leaves the
    // content bare. The type comes once as a number and twice as text, and both forms must be
    // understood.
    const struct {
        qint32 cid;
        qint32 extend1;
        QVariantMap body;
        QString preview;
        QString storedKind;
    } cases[] = {
        { 2001, 0, { { "content", "你好" } }, "你好", "2001" },
        { 2002, 0, { { "content", "p.jpg" } }, "[图片]", "2002" },
        { 2003, 0, { { "content", "[微笑]" } }, "[表情]", "2003" },
        { 2004, 0, { { "content", "v" } }, "[语音]", "2004" },
        { 2005, 2002, { { "content", "p.jpg" } }, "[图片]", "2002" },
        { 2019, 0, { { "content", "恭喜发财" }, { "type", 1 } }, "[红包]恭喜发财", "2019" },
        { 2019, 0, { { "content", "x" }, { "type", "2" }, { "pwd", "芝麻开门" } },
            "[口令红包]芝麻开门", "2019" },
        { 2019, 0, { { "content", "别的红包" }, { "type", "3" } }, "别的红包", "2019" },
        { 2036, 0, { { "content", "live" } }, "我为你开启了直播", "2036" },
    };
    // All nine cases go into one batch, each from its own peer, so a preview or kind leaking from
    // one conversation into another would show.
    QList<LQPushFrame> frames;
    qint64 peer = 3000;
    for (const auto &c : cases) {
        // The cases are const, so the body is copied before the message id and sender are added.
        QVariantMap body = c.body;
        body["msgid"] = QString("m%1").arg(++peer);
        body["userinfo"]
            = QVariantMap { { "uid", peer }, { "nickname", QString("n%1").arg(peer) } };
        // Adding the peer to the base time gives each frame a time of its own.
        frames << frame(c.cid, peer, body, 1'700'000'000'000 + peer, c.extend1);
    }
    ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames));

    const auto rows = rowsByTypeId();
    // Starting again from 3000 pairs each case with the peer it was sent from: the first is 3001,
    // the ninth 3009.
    peer = 3000;
    for (const auto &c : cases) {
        const QString fid = QString::number(++peer);
        SCOPED_TRACE(QString("cid %1 from %2").arg(c.cid).arg(fid).toStdString());
        // This has to stop the test on a missing row: operator[] on a const QMap would return a
        // null pointer, and the next checks dereference it.
        ASSERT_TRUE(rows.contains("singleChat" + fid));
        const LQYaoXinPtr row = rows["singleChat" + fid];
        EXPECT_EQ(row->content, c.preview);
        EXPECT_EQ(row->uid, fid);
        EXPECT_EQ(row->nickname, "n" + fid);
        EXPECT_EQ(row->unread, "1");
        // Comparing with a list of one value also proves that the peer's chat holds exactly one
        // row.
        EXPECT_EQ(column(fid, "cid"), QStringList { c.storedKind });
    }
}

// Three received messages and one sent by the user, all in one conversation, separate what counts
// as unread from what is shown as the latest message.
TEST_F(PushTablesTest, UnreadCountsComeFromTheChatTable)
{
    QList<LQPushFrame> frames;
    for (int i = 0; i < 3; ++i)
        frames << frame(2001, 4001, { { "msgid", QString("in%1").arg(i) }, { "content", "hi" } },
            1'700'000'000'100 + i);
    // The user's own message has the latest time, ...200 against ...100 to ...102, so it supplies
    // the preview and time of the conversation without adding to the unread count.
    frames << own(2001, "4001", "out", "hello", 1'700'000'000'200);
    ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames));

    // Received rows are stored with isread 0 and the user's own with 1, which is why the count
    // below is 3 and not 4.
    EXPECT_EQ(column("4001", "isread"), (QStringList { "0", "0", "0", "1" }));
    auto row = rowsByTypeId().value("singleChat4001");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->unread, "3");
    EXPECT_EQ(row->content, "hello"); // the newest message of the batch
    EXPECT_EQ(row->time, "1700000000200");

    ASSERT_TRUE(LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid("4001"));
    // The list is read again because the row held above was fetched before the messages were
    // marked as read.
    EXPECT_EQ(rowsByTypeId().value("singleChat4001")->unread, "0");

    // A row whose peer has no chat table counts 0; an absent row reads as an empty record.
    ASSERT_TRUE(LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(
        LQBaseModel::initWithJsonDict<LQYaoXinModel>(
            QVariantMap { { "typeId", "singleChat4999" }, { "unread", "7" } }),
        { "typeId" }));
    // The row was written with unread "7", yet 0 comes back: the number is worked out on reading
    // and the stored text does not count.
    EXPECT_EQ(rowsByTypeId().value("singleChat4999")->unread, "0");
    const auto absent = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("GiftAward");
    // An absent row still gives a pointer that can be dereferenced, so callers must test it with
    // isNullWithModel rather than against null.
    ASSERT_TRUE(absent);
    EXPECT_TRUE(LQBaseModel::isNullWithModel(absent));
}

// curNumber is the count of newest messages to skip, and the page is the next twelve older ones,
// returned oldest first. With 30 messages, skipping 12 passes over m19 to m30 and returns m07 to
// m18.
TEST_F(PushTablesTest, HistoryPagesReadOlderMessagesInTimeOrder)
{
    QList<LQPushFrame> frames;
    for (int i = 1; i <= 30; ++i)
        frames << own(
            2001, "5001", QString("m%1").arg(i, 2, 10, QChar('0')), "x", 1'700'000'000'000 + i);
    std::reverse(frames.begin(), frames.end()); // stored order is not time order
    ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames));

    // The page size is fixed at 12, so the calls below differ only in how many messages are
    // skipped.
    const auto page = [](int curNumber) {
        QStringList ids;
        for (const auto &row :
            LQSingleChatDBOperate::selectSingleChatTableWithFid("5001", curNumber, 12))
            ids << row->msgid;
        return ids;
    };
    // Both ends are included, and the numbers are padded to two digits like the ids written above:
    // 7 becomes m07.
    const auto range = [](int from, int to) {
        QStringList ids;
        for (int i = from; i <= to; ++i)
            ids << QString("m%1").arg(i, 2, 10, QChar('0'));
        return ids;
    };
    EXPECT_EQ(page(0), range(19, 30));
    EXPECT_EQ(page(12), range(7, 18));
    // After skipping 24 of 30 only six are left, so the last page is short and must not be topped
    // up with messages already shown.
    EXPECT_EQ(page(24), range(1, 6));
    // Skipping exactly as many as are stored is the end of the history and gives an empty page.
    EXPECT_TRUE(page(30).isEmpty());
    // A negative skip gives nothing, rather than being treated as the newest page.
    EXPECT_TRUE(LQSingleChatDBOperate::selectSingleChatTableWithFid("5001", -1, 12).isEmpty());
}

// The cases run in order on one database, and a later one counts the conversations left by those
// before it. Adding, removing or moving a case can therefore change the expected count of rows.
TEST_F(PushTablesTest, FramesCannotChooseTheirConversationOrRewriteOthersRows)
{
    // Filled by the act of the touid case and read by its check, so it has to outlive both
    // lambdas.
    QStringList tablesBefore;
    // The result of the write is dropped on purpose of these cases: each one is judged by what the
    // tables hold afterwards.
    auto write = [](const QList<LQPushFrame> &frames) {
        LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames);
    };
    const struct {
        const char *name;
        std::function<void()> act;
        std::function<void()> check;
    } cases[] = {
        { "a peer's body names another conversation and sender",
            [&] {
                // The sender given to frame(), 7001, decides the conversation, the uid column and
                // the friend record. The ids 7002 and 7003 appear only inside the body and must
                // leave no trace.
                write({ frame(2001, 7001,
                    { { "msgid", "a1" }, { "touid", "7002" }, { "uid", "7003" },
                        { "userinfo", QVariantMap { { "uid", "7003" } } } }) });
            },
            [&] {
                EXPECT_EQ(column("7001", "uid"), QStringList { "7001" });
                EXPECT_FALSE(tables().contains("SingleChat7002Table"));
                EXPECT_FALSE(tables().contains("SingleChat7003Table"));
                EXPECT_TRUE(rowsByTypeId().contains("singleChat7001"));
                EXPECT_FALSE(rowsByTypeId().contains("singleChat7003"));
                EXPECT_TRUE(LQYaoYouDBOperate::selectFriendInfosWithUid("7001"));
                // Unlike the lookup of a conversation row, this one gives a null pointer for an
                // unknown uid.
                EXPECT_FALSE(LQYaoYouDBOperate::selectFriendInfosWithUid("7003"));
            } },
        { "a receipt of the service sets only status and code, and only of the user's own message",
            [&] {
                // Both messages are stored by a first write, so the receipts in the second one
                // meet rows already in the table.
                write({ own(2001, "7011", "mine", "original", 1'600'000'000'000),
                    frame(2001, 7011, { { "msgid", "theirs" }, { "content", "peer" } }) });
                // Receipts come from uid 0 and name the conversation by touid. One aims at the
                // user's message and one at the peer's, and both carry a content that must not be
                // stored.
                write({ frame(2001, 0,
                            { { "msgid", "mine" }, { "status", "2" }, { "code", "5" },
                                { "content", "hacked" }, { "touid", "7011" } }),
                    frame(2001, 0,
                        { { "msgid", "theirs" }, { "status", "1" }, { "content", "hacked" },
                            { "touid", "7011" } }) });
            },
            [&] {
                EXPECT_EQ(column("7011", "content"), (QStringList { "original", "peer" }));
                // "mine" takes the 2 from its receipt, while "theirs" keeps its empty status
                // because the user did not send it.
                EXPECT_EQ(column("7011", "status"), (QStringList { "2", "" }));
                EXPECT_EQ(column("7011", "code"), (QStringList { "5", "" }));
            } },
        { "a peer's frame never sets the user's remark for it",
            [&] {
                // The friend record with the user's remark has to exist first, or there would be
                // nothing for the frame to overwrite.
                LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(
                    { LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(QVariantMap {
                        { "uid", "7021" }, { "nickname", "old" }, { "markname", "老王" } }) });
                // The frame offers a markname both in the body and in userinfo, so both ways in
                // are covered. The nickname beside it is accepted, which shows that userinfo is
                // read and just the remark is refused.
                write({ frame(2019, 7021,
                    { { "msgid", "r1" }, { "markname", "傻瓜" },
                        { "userinfo",
                            QVariantMap { { "nickname", "new" }, { "markname", "x" } } } }) });
            },
            [&] {
                const auto stored = LQYaoYouDBOperate::selectFriendInfosWithUid("7021");
                ASSERT_TRUE(stored);
                EXPECT_EQ(stored->markname, "老王");
                EXPECT_EQ(stored->nickname, "new");
                EXPECT_EQ(rowsByTypeId().value("singleChat7021")->markname, "老王");
                // The message row does not keep the peer's markname either.
                EXPECT_EQ(column("7021", "markname"), QStringList { "" });
            } },
        { "an own frame's touid that is not a uid makes no table",
            [&] {
                tablesBefore = tables();
                // The first text starts with a digit and goes on with SQL, the second is a
                // negative number. Since a touid can become part of a table name, neither may get
                // as far as a statement.
                write({ own(2001, "1; DROP TABLE [YaoXinInfosTable]; --", "h1", "x", 1),
                    own(2001, "-5", "h2", "x", 1) });
            },
            [&] {
                EXPECT_EQ(tables(), tablesBefore);
                // Three conversations come from the cases above, 7001, 7011 and 7021, and this
                // case must add none.
                EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosTable().size(), 3);
            } },
        { "a frame of the server itself (uid 0) names no peer",
            [&] {
                // There is no touid here, unlike in the service's receipts, and the uid inside
                // userinfo must not be used in its place.
                write({ frame(2001, 0,
                    { { "msgid", "s1" }, { "userinfo", QVariantMap { { "uid", "7031" } } } }) });
            },
            [&] { EXPECT_FALSE(tables().contains("SingleChat7031Table")); } },
        { "a peer's receipt changes nothing",
            [&] {
                write({ own(2001, "7012", "sent", "original", 1'600'000'000'000) });
                // Two attempts: 7012 is the peer the message was sent to, and 7013 is a different
                // peer that points at that conversation through touid.
                write({ frame(2001, 7012,
                            { { "msgid", "sent" }, { "status", "2" }, { "code", "5" } }),
                    frame(2001, 7013,
                        { { "msgid", "sent" }, { "status", "1" }, { "touid", "7012" } }) });
            },
            [&] {
                EXPECT_EQ(column("7012", "status"), QStringList { "" });
                EXPECT_EQ(column("7012", "code"), QStringList { "" });
            } },
        { "no frame replaces a stored row: not another sender's, not a repeated delivery",
            [&] {
                constexpr qint64 t = 1'600'000'000'000;
                write({ own(2001, "7014", "m-own", "mine", t + 1),
                    frame(2001, 7014, { { "msgid", "m-peer" }, { "content", "first" } }, t + 2) });
                // The four frames cover an id held by the user's own row, an id already stored
                // from this same peer, and a new id sent twice within the batch. Of the last pair
                // the first is kept, so just one row is added.
                write({ frame(2001, 7014, { { "msgid", "m-own" }, { "content", "forged" } }, t + 4),
                    frame(2001, 7014, { { "msgid", "m-peer" }, { "content", "again" } }, t + 5),
                    frame(2001, 7014, { { "msgid", "m-new" }, { "content", "new" } }, t + 3),
                    frame(
                        2001, 7014, { { "msgid", "m-new" }, { "content", "new again" } }, t + 6) });
            },
            [&] {
                EXPECT_EQ(column("7014", "content"), (QStringList { "mine", "first", "new" }));
                // The first row still names the user as its sender, so the forged frame changed
                // neither the text nor the author.
                EXPECT_EQ(column("7014", "uid"), (QStringList { me, "7014", "7014" }));
            } },
    };
    // A failed ASSERT inside a check leaves only that lambda, so the remaining cases still run and
    // are told apart by their trace.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        c.check();
    }
}

// The receipt and the notice refer to messages that are not in the table before this call, so the
// write has to match them against frames of its own batch.
TEST_F(PushTablesTest, ReceiptAndTakenNoticeInTheBatchOfTheirMessage)
{
    constexpr qint64 t = 1'700'000'000'000;
    LQPushFrame taken = own(2020, "8001", "t1", "领取了红包", t + 3);
    // The notice finds its red packet by bid: b7 here equals the bid of "rp" below, and that sets
    // the state of "rp" to 1.
    taken.body["bid"] = "b7";
    ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
        { own(2001, "8001", "m1", "hi", t + 1),
            frame(2001, 0, { { "msgid", "m1" }, { "status", "1" }, { "touid", "8001" } }),
            frame(2019, 8001, { { "msgid", "rp" }, { "bid", "b7" }, { "type", "1" } }, t + 2),
            taken }));
    // Four frames leave three rows, as a receipt updates its message and is not stored as a
    // message itself.
    EXPECT_EQ(column("8001", "msgid"), (QStringList { "m1", "rp", "t1" }));
    EXPECT_EQ(column("8001", "status"), (QStringList { "1", "", "" }));
    EXPECT_EQ(column("8001", "state"), (QStringList { "", "1", "" }));
}

TEST_F(PushTablesTest, GiftInChatOnlyFromFriends)
{
    // This makes 9002 a friend before the gifts arrive, while 9001 stays unknown.
    ASSERT_TRUE(LQYaoYouDBOperate::updateFriendSetWithUid("9002", "2"));
    // Both gifts travel in one batch, so dropping the stranger's must not take the friend's with
    // it.
    LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
        { frame(2032, 9001,
              { { "msgid", "g1" }, { "userinfo", QVariantMap { { "nickname", "stranger" } } } }, 1,
              1),
            frame(2032, 9002, { { "msgid", "g2" }, { "content", "送你一朵花" } }, 1, 1) });
    EXPECT_FALSE(tables().contains("SingleChat9001Table"));
    // The refused frame carried a nickname, yet it leaves no friend record behind either.
    EXPECT_FALSE(LQYaoYouDBOperate::selectFriendInfosWithUid("9001"));
    EXPECT_EQ(column("9002", "msgid"), QStringList { "g2" });
    EXPECT_EQ(rowsByTypeId().value("singleChat9002")->content, "送你一朵花");
}

// Pushed messages bound as rows of text land exactly as the same messages
// bound through their records: NULL where nothing is held, empty texts kept,
// rows without a key and repeated keys left out, the image key filled.
TEST_F(PushTablesTest, TextRowsFileWhatTheirRecordsFile)
{
    // Nine messages of which six are kept: the one without a msgid, the one with an empty msgid
    // and the second t1 fall out. The others mix absent and empty texts, numbers, a bool, nested
    // values and control characters, where two ways of binding could differ.
    const QList<QVariantMap> messages = {
        { { "msgid", "t1" }, { "content", "plain" }, { "nickname", "" } },
        { { "msgid", "t2" }, { "content", "你好，世界😀" }, { "md5", "abc" } },
        { { "msgid", "t3" }, { "md5", "abc" }, { "objkey", "" } },
        { { "msgid", "t4" }, { "num", 1e20 }, { "level", -7 }, { "isFriend", true },
            { "duration", 2.5 } },
        { { "msgid", "t5" }, { "content", QVariantMap { { "a", 1 } } },
            { "title", QVariantList { 1, "b" } } },
        { { "content", "no key" } },
        { { "msgid", "" }, { "content", "empty key" } },
        { { "msgid", "t1" }, { "content", "repeated" } },
        { { "msgid", "t6" }, { "content", "tab\there\nline" } },
    };
    LQSingleChatMessageList records;
    QList<QStringList> rows;
    for (const QVariantMap &message : messages) {
        records << LQBaseModel::initWithJsonDict<LQSingleChatMessageModel>(message);
        // The text row is taken before objkey is filled in on the record below, so the text path
        // has to fill it by itself.
        rows << LQSingleChatDBOperate::textRow(*records.last());
    }
    // The record path as it was: the records through the helper's own binding.
    const QString byRecord = LQSingleChatDBOperate::tableName("6001");
    ASSERT_TRUE(LQDBCreateTable::createSingleChatTableWithFid("6001"));
    for (const LQSingleChatMessagePtr &record : records) {
        // isNull and isEmpty differ here. t2 has no objkey and takes its md5 "abc", while t3 holds
        // an empty one, which is not null and stays empty.
        if (record->objkey.isNull() && !record->md5.isEmpty())
            record->objkey = record->md5;
    }
    ASSERT_TRUE(LQDBHelper::insertMultiModeIfAbsentToTableWithName(byRecord, records, "msgid"));
    ASSERT_TRUE(LQSingleChatDBOperate::insertNewRowsToSingleChatTableWithFid("6002", rows));

    // 6001 has a table of its own, 6002 is in the shared table.
    const auto stored = [this](const QString &fid) {
        // The qualified name is needed because the lambda itself is called stored and hides the
        // fixture's method.
        platform::SqlRows rows = PushTablesTest::stored(fid);
        for (platform::SqlRow &row : rows)
            row.remove(LQSingleChatPlace::kPeer);
        return rows;
    };
    const platform::SqlRows expected = stored("6001");
    EXPECT_EQ(stored("6002"), expected);
    // Stops the test if rows are missing, since the at() calls below need valid indexes.
    ASSERT_EQ(expected.size(), 6);
    EXPECT_EQ(expected.at(0).value("content"), "plain");
    EXPECT_EQ(expected.at(0).value("nickname"), "");
    // A NULL column is left out of the row, while an empty text is present with the value "", as
    // nickname shows above.
    EXPECT_FALSE(expected.at(0).contains("objkey")); // NULL
    EXPECT_EQ(expected.at(1).value("objkey"), "abc");
    EXPECT_EQ(expected.at(2).value("objkey"), "");
    EXPECT_EQ(expected.at(3).value("num"), "1e+20");
}

// Checks each page against a plain sort of the whole table, for both layouts, and then checks that
// SQLite can serve that order from an index.
TEST_F(PushTablesTest, HistoryPagesWalkTheTimeIndexAndMatchTheWholeTableSort)
{
    // Shuffled times with ties, written out of order.
    LQSingleChatMessageList models;
    for (int i = 0; i < 41; ++i) {
        auto model = std::make_shared<LQSingleChatMessageModel>();
        model->cid = "2001";
        model->msgid = QString("t%1").arg(i);
        // 7919 leaves 7 when divided by 23, so the offsets run 0, 7, 14, 21, 5 and so on. They
        // repeat after 23 messages: t0 and t23 share a time, and 18 pairs tie in all.
        model->time = QString::number(1'700'000'000'000 + (i * 7919) % 23);
        models << model;
    }
    // A peer's own table (a file of the earlier layout), and the shared table
    // with another peer's rows between.
    ASSERT_TRUE(LQDBCreateTable::createSingleChatTableWithFid("5003"));
    for (const QString fid : { "5003", "5002", "5004" })
        ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(fid, models));
    const struct {
        QString fid;
        QString rows; // the peer's rows, as SQL after FROM
        QString index;
    } places[] = {
        { "5003", "[SingleChat5003Table]", "SingleChat5003Table_time" },
        { "5002", "[PeerChatTable] WHERE [peer] = '5002'", "PeerChatTable_peer_time" },
    };
    const int count = 41;
    for (const auto &place : places) {
        SCOPED_TRACE(place.rows.toStdString());
        // Running to count + 1 takes in both the exact end, 41, and one step past it, where the
        // page must be empty.
        for (int curNumber = 0; curNumber <= count + 1; ++curNumber) {
            // The whole-table sort the pages must agree with (ties in insertion order).
            QStringList expected;
            // At 0 the limit is 12 and the offset 29, the twelve newest. At 35 just six are left,
            // so the limit is 6 and the offset 0.
            const int limit = qMin(12, count - curNumber);
            // The query is skipped when nothing is left, because SQLite reads a negative LIMIT as
            // no limit and would return the whole table.
            if (limit > 0) {
                for (const auto &row :
                    rawQuery(QString("SELECT msgid FROM %1 ORDER BY time ASC, rowid ASC LIMIT %2 "
                                     "OFFSET %3")
                                 .arg(place.rows)
                                 .arg(limit)
                                 .arg(count - curNumber - limit)))
                    expected << row["msgid"].toString();
            }
            QStringList got;
            for (const auto &row :
                LQSingleChatDBOperate::selectSingleChatTableWithFid(place.fid, curNumber, 12))
                got << row->msgid;
            EXPECT_EQ(got, expected) << curNumber;
        }
        // The page reads along the time index rather than sorting the table.
        QStringList plan;
        // Both sort keys run downwards, so walking an index on time backwards also yields ties in
        // the right order.
        for (const auto &row :
            rawQuery(QString("EXPLAIN QUERY PLAN SELECT rowid AS r, * FROM %1 ORDER BY [time] "
                             "DESC, r DESC LIMIT 12")
                         .arg(place.rows)))
            plan << row["detail"].toString();
        EXPECT_TRUE(plan.join("|").contains(place.index)) << plan.join("|").toStdString();
        // SQLite reports a separate sorting step as a TEMP B-TREE, so its absence shows that the
        // index alone gives the order.
        EXPECT_FALSE(plan.join("|").contains("TEMP B-TREE")) << plan.join("|").toStdString();
    }
}

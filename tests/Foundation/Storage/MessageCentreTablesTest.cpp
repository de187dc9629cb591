/*
 * Feeds push frames and server lists into the tables behind the message centre and reads them back
 * through the select and search calls. A frame carries a type, a sender, a body and sometimes a
 * time. The same frames can be written twice: once as messages in a table of their own, and once
 * as a row of the message list that previews the latest one. Friend details are kept apart from
 * both and supply names to groups and search hits. The tests also watch the collected log lines,
 * which have to be cleared before they are counted.
 */
#include "PushTablesFixture.h"

#include "LQOfficialCacheOperate.h"
#include "LQOfficialDBOperate.h"
#include "LQSearchDBOperate.h"
#include "LQSingleChatCacheOperate.h"
#include "LQVevOzevDBOperate.h"
#include "LQYaoXinDBCacheOperate.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "LQZoneDBOperate.h"

namespace
{

// Reads one field of each model by name and as text, so a whole column can be compared in a single
// check that also covers the order.
QStringList field(const LQOfficialMessageList &models, const QString &name)
{
    QStringList values;
    for (const auto &model : models)
        values << model->valueForKey(name).toString();
    return values;
}

// A template because friend groups and search results are compared in the same way. The elements
// only need to be pointers to something with a uid.
template <class List> QStringList uids(const List &models)
{
    QStringList values;
    for (const auto &model : models)
        values << model->uid;
    return values;
}

} // namespace

TEST_F(PushTablesTest, OfficialMessagesAndNotificationsAreKeptApart)
{
    QStringList reported;
    // The reporter outlives the call that sets it and holds a reference to a local list. It is
    // therefore replaced with an empty one before the test goes on.
    LQOfficialCacheOperate::setArrivalReporter([&](const QString &pushid) { reported << pushid; });
    const QVariantList items { QVariantMap { { "title", "a" } }, QVariantMap { { "title", "b" } } };
    // The first frame has a title in the body and another in pushInfo, to show which one is kept.
    // The second has no msgid and so cannot be stored.
    ASSERT_TRUE(LQOfficialCacheOperate::writeDataToOfficialMessageTableWithModelArray(
        { frame(2031, 0,
              { { "msgid", "o1" }, { "pushid", "p1" }, { "title", "body" },
                  { "pushInfo", QVariantMap { { "title", "推送" }, { "items", items } } } }),
            frame(2031, 0, { { "pushid", "p2" }, { "content", "no msgid" } }) },
        "0"));
    ASSERT_TRUE(LQOfficialCacheOperate::writeDataToOfficialMessageTableWithModelArray(
        { frame(2034, 0, { { "msgid", "n1" }, { "content", "通知" } }, 1'700'000'000'123) }, "1"));
    LQOfficialCacheOperate::setArrivalReporter({});

    EXPECT_EQ(reported, (QStringList { "p1", "p2" })); // reported even when not stored
    const auto official = LQOfficialDBOperate::selectOfficialMessageTableWithMsgType("0");
    // One stored message comes back as two entries with the same msgid. The first has type "-1"
    // and the second carries the content, which is why the checks below read entry 1.
    EXPECT_EQ(field(official, "msgid"), (QStringList { "o1", "o1" }));
    EXPECT_EQ(field(official, "type"), (QStringList { "-1", "" }));
    EXPECT_EQ(official.value(1)->title, "推送"); // pushInfo wins over the body
    EXPECT_EQ(official.value(1)->items, items);
    const auto notes = LQOfficialDBOperate::selectOfficialMessageTableWithMsgType("1");
    EXPECT_EQ(field(notes, "msgid"), (QStringList { "n1", "n1" }));
    // The time of the frame, kept as text to the millisecond.
    EXPECT_EQ(notes.value(1)->pushtime, "1700000000123");

    // Deleting works by message type, so the two entries of type "0" remain.
    ASSERT_TRUE(LQOfficialDBOperate::deleteAllOfficialMessageTableDataWithMsgType("1"));
    EXPECT_TRUE(LQOfficialDBOperate::selectOfficialMessageTableWithMsgType("1").isEmpty());
    EXPECT_EQ(LQOfficialDBOperate::selectOfficialMessageTableWithMsgType("0").size(), 2);
}

TEST_F(PushTablesTest, PushRowsOfTheMessageList)
{
    const auto pushInfo = [](const QString &title, const QString &content) {
        return QVariantMap { { "pushInfo",
            QVariantMap { { "title", title }, { "content", content }, { "img", "i.png" } } } };
    };
    // With an empty title the preview falls back to the content. The notification below has both
    // and shows its title.
    LQYaoXinDBCacheOperate::writeOfficialMessageWithSocketModel(
        frame(2031, 0, pushInfo("", "正文"), 1'700'000'000'001), "0");
    LQYaoXinDBCacheOperate::writeOfficialMessageWithSocketModel(
        frame(2034, 0, pushInfo("标题", "正文")), "1");
    LQYaoXinDBCacheOperate::writeRecommendAnchorWithSocketModel(
        frame(2035, 0, pushInfo("主播", "来看")));
    // Two requests in one batch share a single row, and the later one provides its preview and
    // uid.
    LQYaoXinDBCacheOperate::writeFriendRequestWithSocketModelArray(
        { frame(2010, 6001,
              { { "content", "加我" }, { "userinfo", QVariantMap { { "nickname", "甲" } } } }),
            // A name that would turn the preview around is shown as it reads.
            frame(2010, 6002,
                { { "content", "加我吧" },
                    { "userinfo",
                        QVariantMap {
                            { "nickname", QString::fromUtf16(u"\u202E乙\u202C") } } } }) });

    // The friend request reads as name, colon, content, with the direction controls around the
    // name removed. The recommended anchor shows its content even though it has a title. Only the
    // friend request row has no unread count.
    const struct {
        QString typeId;
        QString content;
        QString unread;
        QString uid;
    } cases[] = {
        { "OfficialMessage", "正文", "1", "" },
        { "NotificationMessage", "标题", "1", "" },
        { "RecommendAnchor", "来看", "1", "" },
        { "FriendRequest", "乙:加我吧", "", "6002" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typeId.toStdString());
        const auto row = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(c.typeId);
        EXPECT_EQ(row->content, c.content);
        EXPECT_EQ(row->unread, c.unread);
        EXPECT_EQ(row->uid, c.uid);
    }
    // Five frames make four rows, because both friend requests went into one.
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosTable().size(), 4);
    // Marking the row as deleted takes it out of the list.
    ASSERT_TRUE(
        LQYaoXinDBOperate::updateDeleteStatusToYaoXinInfosTableWithTypeId("FriendRequest", true));
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosTable().size(), 3);
}

// Rows of one time: a rewritten row keeps its place, so the list does not
// reshuffle under the user's finger on every reload.
TEST_F(PushTablesTest, RowsOfOneTimeKeepTheirOrderWhenRewritten)
{
    // One body for all three kinds of push, and no time of their own, so nothing but the
    // tie-breaking rule decides the order.
    const QVariantMap push { { "pushInfo", QVariantMap { { "title", "t" }, { "content", "c" } } } };
    const auto writeAll = [&] {
        LQYaoXinDBCacheOperate::writeRecommendAnchorWithSocketModel(frame(2035, 0, push));
        LQYaoXinDBCacheOperate::writeOfficialMessageWithSocketModel(frame(2031, 0, push), "0");
        LQYaoXinDBCacheOperate::writeOfficialMessageWithSocketModel(frame(2034, 0, push), "1");
    };
    const auto order = [] {
        QStringList typeIds;
        for (const LQYaoXinPtr &row : LQYaoXinDBOperate::selectYaoXinInfosTable())
            typeIds << row->typeId;
        return typeIds;
    };
    writeAll();
    // The test does not prescribe which order the rows get, only that the first one read stays.
    const QStringList first = order();
    ASSERT_EQ(first.size(), 3);
    // Rewrites a single row first, then all three. A row that moved because it was written last
    // would show up in the first of these checks.
    LQYaoXinDBCacheOperate::writeRecommendAnchorWithSocketModel(frame(2035, 0, push));
    EXPECT_EQ(order(), first);
    writeAll();
    EXPECT_EQ(order(), first);
}

TEST_F(PushTablesTest, FriendGroupsLinksAndTheServiceAccount)
{
    // Uids arrive both as numbers and as text, and the friends read back below have them all as
    // text. The second group is empty and still has to appear.
    const QVariantList groups { QVariantMap { { "setId", 1 }, { "setName", "亲密" },
                                    { "friends", QVariantList { 11, "12", 13 } } },
        QVariantMap { { "setId", 2 }, { "setName", "好友" }, { "friends", QVariantList {} } } };
    // The same server list fills two tables: one with the groups, the other with the links between
    // groups and friends.
    ASSERT_TRUE(LQYaoYouDBOperate::writeAllDataToSetInfoTable(groups));
    ASSERT_TRUE(LQYaoYouDBOperate::writeAllDataToSetFriendTable(groups));
    ASSERT_TRUE(LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(
        { LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
            QVariantMap { { "uid", 11 }, { "nickname", "十一" } }) }));

    const auto sets = LQYaoYouDBOperate::selectFriendSetList();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->setName, "亲密");
    // 12 and 13 have no details yet: each is a record of its own, named by its uid.
    EXPECT_EQ(uids(sets[0]->friends), (QStringList { "11", "12", "13" }));
    EXPECT_EQ(sets[0]->friends[0]->nickname, "十一");
    EXPECT_TRUE(sets[0]->friends[1]->nickname.isEmpty());
    EXPECT_TRUE(sets[1]->friends.isEmpty());
    EXPECT_TRUE(LQYaoYouDBOperate::selectIsFriendWithUid("12"));
    // Uid 12 has a link but no details. It counts as a friend while the link exists and no longer
    // does once it is deleted.
    ASSERT_TRUE(LQYaoYouDBOperate::deleteFriendWithUid("12"));
    EXPECT_FALSE(LQYaoYouDBOperate::selectIsFriendWithUid("12"));
    ASSERT_TRUE(LQYaoYouDBOperate::deleteFriendWithUid("11"));
    EXPECT_EQ(uids(LQYaoYouDBOperate::selectFriendSetList()[0]->friends), QStringList { "13" });
    // Nothing in this test writes uid 1000. The lookup answers with the service account by itself.
    EXPECT_EQ(LQYaoYouDBOperate::selectFriendInfosWithUid("1000")->nickname, "我的客服");
    // Uid 11 was removed as a friend above, yet its details remain and can still be given a mark
    // name.
    ASSERT_TRUE(LQYaoYouDBOperate::updateMarknameWithUid("11", "小十一"));
    EXPECT_EQ(LQYaoYouDBOperate::selectFriendInfosWithUid("11")->markname, "小十一");
}

TEST_F(PushTablesTest, ChatsWithPeersWhoAreNoFriendsAreFiledWithoutAFailureLogged)
{
    LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(
        { LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
            QVariantMap { { "uid", "21" }, { "nickname", "老友" } }) });
    // The sender's uid goes into the userinfo too, so a frame brings the name of a peer who is not
    // a friend.
    const auto from = [](qint64 sender, const QString &msgid, const QString &name) {
        return frame(2001, sender,
            { { "msgid", msgid }, { "content", "hi" },
                { "userinfo",
                    QVariantMap { { "uid", QString::number(sender) }, { "nickname", name } } } });
    };
    const QList<LQPushFrame> frames
        = { from(21, "f1", "老友"), from(31, "s1", "路人"), from(32, "s2", "过客") };
    // Drops the lines logged while the friend was set up. Both the check for no failure line and
    // the final count of one depend on this.
    logLines.clear();
    LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames);
    LQYaoXinDBCacheOperate::writeMultiYaoXinInfosDataWithSocketModelArray(frames);
    EXPECT_TRUE(logLines.filter(QStringLiteral("好友数据为空")).isEmpty())
        << logLines.join('\n').toStdString();
    QStringList names;
    // 21 is a friend with stored details. 31 and 32 are strangers, whose names can come only from
    // their frames.
    for (const QString &fid : { "21", "31", "32" }) {
        const auto row = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(
            LQYaoXinDBOperate::kSingleChatPrefix + fid);
        // A missing row adds an empty name, so the comparison shows which peer failed instead of
        // reading a null pointer.
        names << (row ? row->nickname : QString());
    }
    EXPECT_EQ(names, (QStringList { "老友", "路人", "过客" }));

    // Asked for a friend of whom nothing is kept, the lookup still says so.
    EXPECT_FALSE(LQYaoYouDBOperate::selectFriendInfosWithUid("99"));
    // Exactly one line, from the lookup just above, since the writes before it logged none.
    EXPECT_EQ(logLines.filter(QStringLiteral("好友数据为空")).size(), 1);
}

TEST_F(PushTablesTest, SearchWordsMatchLiterally)
{
    // Each nickname holds a character with a meaning in SQL: %, _ or a quote. Uid 1000 is there to
    // be left out, although its nickname "100" matches one of the keywords.
    LQYaoYouDBOperate::writeMultiDataToFriendInfosTable({
        LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
            QVariantMap { { "uid", "21" }, { "nickname", "100%真" } }),
        LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
            QVariantMap { { "uid", "22" }, { "nickname", "a_b" } }),
        LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
            QVariantMap { { "uid", "23" }, { "nickname", "it's" } }),
        LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
            QVariantMap { { "uid", "1000" }, { "nickname", "100" } }),
    });
    LQVevOzevDBOperate::writeMultiDataToLikeVevOzevTableWithModelArray(
        QList<std::shared_ptr<LQVevOzevAnchorModel>> {
            LQBaseModel::initWithJsonDict<LQVevOzevAnchorModel>(
                QVariantMap { { "roomId", "1" }, { "roomName", "HELLO room" } }) });
    // The third message has an "x" where the others have "%". It would be found for "% off" if the
    // sign acted as a wildcard.
    LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
        { frame(2001, 21, { { "msgid", "c1" }, { "content", "50% off" } }, 1'700'000'000'001),
            frame(2001, 21, { { "msgid", "c2" }, { "content", "90% off" } }, 1'700'000'000'002),
            frame(2001, 22, { { "msgid", "c3" }, { "content", "5x off" } }, 1'700'000'000'003) });

    // As wildcards, "%" and "_" would match every nickname, but each finds just the one that
    // contains it. The quoted condition is plain text that no name contains, and an empty keyword
    // finds nothing instead of everybody.
    const struct {
        QString keyword;
        QStringList friends;
    } cases[] = {
        { "%", { "21" } },
        { "_", { "22" } },
        { "'", { "23" } },
        { "100", { "21" } },
        { "' OR '1'='1", {} },
        { "", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword.toStdString());
        EXPECT_EQ(uids(LQSearchDBOperate::searchFriendsWithKeyword(c.keyword)), c.friends);
    }
    const auto hits = LQSearchDBOperate::searchSingleChatMessageWithKeyword("% off");
    // Both messages of peer 21 match, but a peer gives one hit.
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0]->msgid, "c2"); // the newest match of the peer
    // These frames carry no userinfo, so the name comes from the stored friend details.
    EXPECT_EQ(hits[0]->nickname, "100%真");
    // Letter case is ignored, so "hello" finds "HELLO room". The underscore in the next keyword
    // would match the E as a wildcard, and must not.
    EXPECT_EQ(LQSearchDBOperate::searchLikeVevOzevWithKeyword("hello").size(), 1);
    EXPECT_TRUE(LQSearchDBOperate::searchLikeVevOzevWithKeyword("h_llo").isEmpty());
}

TEST_F(PushTablesTest, PersonalSpaceRecordsAndBoards)
{
    auto record = LQBaseModel::initWithJsonDict<LQZoneInfosModel>(
        QVariantMap { { "uid", "31" }, { "nickname", "a" }, { "follow", "-2" }, { "like", "4" },
            { "imgs", QVariantList { "x", "y" } }, { "vehicle", QVariantMap { { "mid", "3" } } } });
    ASSERT_TRUE(LQZoneDBOperate::writeDataToZoneInfosTableWithModel(record));
    // The second write changes one field and empties a list. The cleared images must replace the
    // two stored before, not be taken for "no change".
    record->nickname = "b";
    record->imgs.clear();
    ASSERT_TRUE(LQZoneDBOperate::writeDataToZoneInfosTableWithModel(record));
    // Counted with raw SQL: the second write with the same uid has to replace the row, and a
    // select by uid alone might hide a duplicate.
    EXPECT_EQ(
        rawQuery("SELECT COUNT(*) AS n FROM [ZoneInfosTable]").value(0).value("n").toInt(), 1);
    const auto stored = LQZoneDBOperate::selectZoneInfosTableWithUid("31");
    EXPECT_EQ(stored->nickname, "b");
    // The negative count "-2" reads back as "0", while the positive like count is kept unchanged.
    EXPECT_EQ(stored->follow, "0");
    EXPECT_EQ(stored->like, "4");
    EXPECT_TRUE(stored->imgs.isEmpty());
    EXPECT_EQ(stored->vehicle, (QVariantMap { { "mid", "3" } }));
    // For an unknown uid the result is tested with isNullWithModel, the check for a model that
    // holds nothing.
    EXPECT_TRUE(LQBaseModel::isNullWithModel(LQZoneDBOperate::selectZoneInfosTableWithUid("32")));

    // A null string is refused, while an empty one is a valid board text and is stored. That
    // leaves null free to mean that a board was never written, as the last check shows.
    EXPECT_FALSE(LQVevOzevDBOperate::writeBoardJSONString(QString(), "BoardTypeRichTotal"));
    EXPECT_TRUE(LQVevOzevDBOperate::writeBoardJSONString("", "BoardTypeRichTotal"));
    EXPECT_EQ(LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeRichTotal"), "");
    EXPECT_TRUE(
        LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeCharmTotal").isNull());
}

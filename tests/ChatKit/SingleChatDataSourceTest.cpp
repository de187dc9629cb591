// The open conversation's list: pages of history, time rows, duplicates,
// red-packet expiry and passwords, heights measured once.
#include "SingleChatTestSupport.h"

#include "LQTimeHelper.h"

using namespace singlechattest;
using chattest::message;

namespace
{

// Stands in for the screen: the list reports to it, and the tests read back what was reported, in
// order. Rows are kept by msgid, so a test can compare plain strings.
class ListRecorder : public LQSingleChatDataSourceHelperDelegate
{
public:
    QList<qint64> pages;
    int histories = 0;
    QStringList inserted;
    QStringList updated;
    void finishFetchHistoryMessage(
        LQSingleChatDataSourceHelper &, const LQSingleChatMessageList &) override
    {
        ++histories;
    }
    void finishLoadMoreData(LQSingleChatDataSourceHelper &, qint64 count) override
    {
        pages << count;
    }
    void insertModel(LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &model) override
    {
        inserted << model->msgid;
    }
    void updateDataWithModel(
        LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &model) override
    {
        updated << model->msgid;
    }
};

// The list as "T" for a time row and the msgid for a message.
QStringList shapeOf(const LQSingleChatDataSourceHelper &list)
{
    QStringList shape;
    // The cid tells the two kinds apart. A time row's msgid is no sign of its kind.
    for (const auto &row : list.dataSource())
        shape << (row->cid == LQSingleChatDataSourceHelper::kTimeRowCid ? QString("T")
                                                                        : row->msgid);
    return shape;
}

LQSingleChatMessagePtr textAt(const QString &msgid, qint64 time)
{
    return message({ { "cid", "2001" }, { "msgid", msgid }, { "uid", kPeerUid },
        { "time", QString::number(time) } });
}

} // namespace

class SingleChatDataSourceTest : public SingleChatTest
{
protected:
    void SetUp() override
    {
        SingleChatTest::SetUp();
        list = std::make_shared<LQSingleChatDataSourceHelper>();
        list->uid = kPeerUid;
        list->delegate = &recorder;
        // Counts measurements by msgid, so a row measured twice shows as 2. The two heights differ
        // so that a cached value also tells which kind of row it belongs to.
        list->heightBlock = [this](const LQSingleChatMessageModel &model) {
            ++measured[model.msgid];
            return model.cid == LQSingleChatDataSourceHelper::kTimeRowCid ? 30.0 : 60.0;
        };
    }
    // The list counts its time rows too, so they are taken off to get the messages.
    qint64 messagesListed() const { return list->numberOfDataSource() - list->timeCount(); }

    // The list gets this recorder's address and a block that writes to measured. Members are
    // destroyed in reverse order, so both stay alive until the list pointer is gone.
    ListRecorder recorder;
    QHash<QString, int> measured;
    std::shared_ptr<LQSingleChatDataSourceHelper> list;
};

TEST_F(SingleChatDataSourceTest, HistoryComesInPagesUntilNothingIsLeft)
{
    list->getHistoryMessage(); // an empty table still reports
    EXPECT_EQ(recorder.histories, 1);
    EXPECT_EQ(list->numberOfDataSource(), 0);

    storeMessages(kPeerUid, 30);
    list->getHistoryMessage();
    // The newest 12 of 30 are m00019 to m00030. Index 0 is the time row, which puts m00019 at
    // index 1.
    EXPECT_EQ(messagesListed(), 12);
    EXPECT_EQ(list->modelAtIndex(1)->msgid, "m00019");
    EXPECT_EQ(list->dataSource().last()->msgid, "m00030");
    for (int page = 0; page < 3; ++page)
        list->loadMoreData();
    // After the first 12, the older pages bring m00007 to m00018, then m00001 to m00006, then
    // nothing. The end is reported as 0, not left unreported.
    EXPECT_EQ(recorder.pages, (QList<qint64> { 12, 6, 0 }));
    const QStringList before = shapeOf(*list);
    EXPECT_EQ(before.count("T"), 3); // every page starts with a time row
    EXPECT_EQ(before.first(), "T");
    EXPECT_EQ(before.at(1), "m00001");
    list->loadMoreData();
    EXPECT_EQ(recorder.pages.last(), 0);
    // The msgid alone makes it a duplicate, so the time given here moves nothing.
    list->addModel(textAt("m00001", 1'700'000'000'000)); // listed by an older page
    EXPECT_EQ(shapeOf(*list), before);
    EXPECT_EQ(list->indexForMsgid("m00001"), 1);

    // Each row measured once, its height read from the cache.
    for (const auto &row : list->dataSource())
        EXPECT_EQ(measured.value(row->msgid), 1) << row->msgid.toStdString();
    EXPECT_EQ(list->heightForCellAtIndexPath({ 0, 0 }), 30.0);
    EXPECT_EQ(list->heightForCellAtIndexPath({ 0, 1 }), 60.0);
    // A row past the end has height 0.
    EXPECT_EQ(list->heightForCellAtIndexPath({ 0, 999 }), 0.0);
}

TEST_F(SingleChatDataSourceTest, AnOlderPageSkipsMessagesAlreadyListed)
{
    storeMessages(kPeerUid, 30);
    list->getHistoryMessage();
    // Three newer messages are stored while the screen did not list them.
    LQSingleChatMessageList later { textAt("n1", 1'700'000'000'000),
        textAt("n2", 1'700'000'000'001), textAt("n3", 1'700'000'000'002) };
    // Written straight to the table, so the list does not know of them and its count of listed
    // messages stays at 12.
    ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(kPeerUid, later));
    list->loadMoreData();
    // A page that skips the 12 newest stored rows skips n3, n2, n1 and m00030 to m00022. The next
    // 12 are m00021 to m00010, of which m00019 to m00021 are listed already, so 9 are added and
    // reported.
    EXPECT_EQ(recorder.pages, QList<qint64> { 9 });
    QStringList ids = shapeOf(*list);
    ids.removeAll("T");
    // The set drops repeats, so equal sizes mean that no msgid is listed twice.
    EXPECT_EQ(ids.size(), QSet<QString>(ids.begin(), ids.end()).size())
        << ids.join(",").toStdString();
    EXPECT_EQ(ids.first(), "m00010");
}

TEST_F(SingleChatDataSourceTest, MessagesFindTheirPlaceByTimeWithTimeRowsAfterGaps)
{
    const qint64 t0 = 1'650'000'000'000;
    list->addModel(textAt("a", t0));
    list->addModel(textAt("b", t0 + 180'000)); // exactly the gap: no time row
    list->addModel(textAt("c", t0 + 360'001)); // past it: a time row
    list->addModel(textAt("d", t0 + 200'000)); // between, by time
    // From b to c it is 180'001 ms, one more than the gap allows. The time row before c stays when
    // d comes in between, although d is just 160'001 ms older than c.
    EXPECT_EQ(shapeOf(*list), (QStringList { "T", "a", "b", "d", "T", "c" }));
    // Older than every listed row: at the front, after a time row of its own.
    list->addModel(textAt("old", t0 - 600'000));
    EXPECT_EQ(shapeOf(*list), (QStringList { "T", "old", "T", "a", "b", "d", "T", "c" }));
    // A time row's time is 1 ms less than that of the message it announces, which keeps it
    // directly in front when rows are ordered by time.
    EXPECT_EQ(list->modelAtIndex(0)->time, QString::number(t0 - 600'001));
    EXPECT_EQ(list->timeCount(), 3);

    // Duplicates: a listed msgid, a second notice of a packet, a packet after its notice.
    list->addModel(textAt("b", t0 + 500'000));
    list->addModel(message({ { "cid", "2020" }, { "msgid", "n1" }, { "bid", "B" },
        { "time", QString::number(t0 + 360'002) } }));
    list->addModel(message({ { "cid", "2020" }, { "msgid", "n2" }, { "bid", "B" },
        { "time", QString::number(t0 + 360'003) } }));
    list->addModel(message({ { "cid", "2019" }, { "msgid", "p" }, { "bid", "B" },
        { "time", QString::number(t0 + 360'004) } }));
    // Of the four, n1 alone is added: b is listed already, and n2 and p share the bid of n1. It
    // follows c by 1 ms, so it needs no time row.
    EXPECT_EQ(shapeOf(*list), (QStringList { "T", "old", "T", "a", "b", "d", "T", "c", "n1" }));

    EXPECT_EQ(list->removeModelForMsgid("zz"), -1);
    EXPECT_EQ(list->removeModel(textAt("x", 0)), LQSingleChatDataSourceHelper::kNotFound);
    // Indexes count time rows as well: T, old, T, a, b come before d, which makes it 5.
    EXPECT_EQ(list->removeModelForMsgid("d"), 5);
    EXPECT_EQ(list->indexForMsgid("d"), -1);
    list->addModel(textAt("d", t0 + 200'000)); // no longer listed, so it comes again
    EXPECT_EQ(list->indexForMsgid("d"), 5);
    // A time row taken off counts no more: the next page starts after the listed messages.
    const qint64 listed = messagesListed();
    EXPECT_EQ(list->removeModel(list->modelAtIndex(6)), 6);
    EXPECT_EQ(shapeOf(*list), (QStringList { "T", "old", "T", "a", "b", "d", "c", "n1" }));
    EXPECT_EQ(list->timeCount(), 2);
    // The total and the time row count both fall by one, so the number of messages is unchanged.
    EXPECT_EQ(messagesListed(), listed);
}

TEST_F(SingleChatDataSourceTest, RedPacketsExpireAndPasswordsFindOnlyOpenPackets)
{
    // Read once and used for all ages, so the expected overtime below can be worked out exactly.
    const qint64 now = LQTimeHelper::getTimeStampNumber();
    // The age is in milliseconds before now. The msgid doubles as the bid, so one name finds a
    // packet by either.
    const auto packet = [now](const char *msgid, qint64 age, const char *state, const char *pwd) {
        return message({ { "cid", "2019" }, { "msgid", msgid }, { "uid", kPeerUid },
            { "bid", msgid }, { "time", QString::number(now - age) }, { "state", state },
            { "type", "2" }, { "pwd", pwd } });
    };
    const LQSingleChatMessageList stored {
        packet("old", LQSingleChatDataSourceHelper::kRedPacketLifeMs, "0", "旧口令"),
        packet("taken", 3'600'000, "1", "已领"), packet("fresh", 3'600'000, "0", "恭喜发财")
    };
    ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(kPeerUid, stored));
    list->getHistoryMessage();
    // This packet's age is exactly the allowed life, so the limit itself already counts as
    // expired.
    EXPECT_EQ(list->modelForMsgid("old")->state, "2");
    EXPECT_EQ(list->modelForMsgid("fresh")->state, "0");
    EXPECT_EQ(list->modelForMsgid("fresh")->overtime,
        QString::number(now - 3'600'000 + LQSingleChatDataSourceHelper::kRedPacketLifeMs));
    // Expiry must reach the table too, or the packet would be open again when read anew. The taken
    // packet keeps its state.
    QStringList states;
    for (const auto &row : LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid))
        states << row->msgid + "=" + row->state;
    EXPECT_EQ(states, (QStringList { "old=2", "taken=1", "fresh=0" }));

    // Line breaks in the typed text are ignored, while the space in the next check makes it a
    // different password.
    EXPECT_EQ(list->isPasswordCorrect("恭喜\n发财\n"), list->modelForMsgid("fresh"));
    EXPECT_EQ(list->isPasswordCorrect("恭喜 发财"), nullptr);
    EXPECT_EQ(list->isPasswordCorrect("旧口令"), nullptr);
    EXPECT_EQ(list->isPasswordCorrect("已领"), nullptr);
    list->setRedPacketState("1", "fresh", "fresh");
    EXPECT_EQ(recorder.updated, QStringList { "fresh" });
    // A packet loaded as taken has no usable password, yet a later change of state alone does not
    // retire one. That takes removeRedPacketPassword.
    EXPECT_EQ(
        list->isPasswordCorrect("恭喜发财"), list->modelForMsgid("fresh")); // until it is removed
    list->removeRedPacketPassword("恭喜发财");
    EXPECT_EQ(list->isPasswordCorrect("恭喜发财"), nullptr);
}

TEST_F(SingleChatDataSourceTest, FailedMarksReachTheStoredRow)
{
    storeMessages(kPeerUid, 2);
    list->getHistoryMessage();
    list->setIsFail(true, "m00002");
    EXPECT_EQ(list->modelForMsgid("m00002")->isFail, "1");
    // Read back from the table, since the listed model could carry the mark without it being
    // saved. The row with the highest number comes last.
    EXPECT_EQ(LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid).last()->isFail, "1");
    list->setIsFail(false, "m00002");
    EXPECT_EQ(LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid).last()->isFail, "0");
}

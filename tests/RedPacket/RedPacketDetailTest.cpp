/*
 * These tests cover the detail screen of a red packet from three sides: the model filled from a
 * dictionary, the text helpers for the elapsed time and the summary, and the presented screen
 * itself. Share lists made by one helper feed both the summary cases and the room screens. The
 * fixture presents each screen on a root controller inside the base fixture's window and moves the
 * clock before anything is read. Every presented screen has to be closed again before the next one
 * goes up, since all of them share that root.
 */
#include "SingleChatTestSupport.h"
#include "SnapshotSupport.h"

#include "LQRedPacketDetailModel.h"
#include "LQRedPacketDetailViewController.h"
#include "LQUserInfosModel.h"
#include "LQYaoYouDBOperate.h"
#include "LayerAnimator.h"
#include "Snapshot.h"

using chattest::message;
using singlechattest::kOwnUid;
using singlechattest::kPeerUid;

namespace
{

// Keys match in any letter case and values come out as text, so the number 5 and the string "5"
// both give "5".
TEST(RedPacketDetailModelTest, FillsFieldsAsTextFromAnyLetterCase)
{
    struct Case {
        QVariantMap info;
        const char *nickname, *num, *useTime, *id;
        int grabbers;
    };
    // Only the length of the list is checked, so the entries carry nothing but an id.
    const QVariantList two { QVariantMap { { "guid", 1 } }, QVariantMap { { "guid", 2 } } };
    // The last case holds a null nickname and a "grabnum" without "num": the null becomes empty
    // text, and "grabnum" must not be taken for "num".
    const Case cases[] = {
        { { { "nickname", QStringLiteral("主播") }, { "num", 5 }, { "useTime", 80 }, { "id", 77 },
              { "list", two } },
            "主播", "5", "80", "77", 2 },
        { { { "NickName", QStringLiteral("主播") }, { "NUM", "5" }, { "usetime", "80" },
              { "id", "b-1" } },
            "主播", "5", "80", "b-1", 0 },
        { { { "nickname", QVariant() }, { "grabnum", 3 }, { "other", "x" } }, "", "", "", "", 0 },
    };
    for (const Case &c : cases) {
        const auto model = LQRedPacketDetailModel::initWithInfoDict(c.info);
        EXPECT_EQ(model->nickname, QString::fromUtf8(c.nickname));
        EXPECT_EQ(model->num, QString::fromLatin1(c.num));
        EXPECT_EQ(model->useTime, QString::fromLatin1(c.useTime));
        EXPECT_EQ(model->ID, QString::fromLatin1(c.id));
        EXPECT_EQ(model->grabedList.size(), c.grabbers);
    }
}

// Units start at the largest one that is not zero, and every smaller unit stays even at zero: 3600
// gives 1小时0分0秒. 90061 is 86400 + 3600 + 60 + 1, so each unit reads 1.
TEST(RedPacketDetailTimeTest, UseTimeReadsInTheLargestUnits)
{
    const std::pair<const char *, const char *> cases[] = {
        { "0", "0秒" },
        { "59", "59秒" },
        { "60", "1分0秒" },
        { "80", "1分20秒" },
        { "3599", "59分59秒" },
        { "3600", "1小时0分0秒" },
        { "86399", "23小时59分59秒" },
        { "86400", "1天0小时0分0秒" },
        { "90061", "1天1小时1分1秒" },
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(LQRedPacketDetailViewController::getTimeContentFromUseTime(seconds),
            QString::fromUtf8(text))
            << seconds;
}

// Builds one entry per share, numbered from 1. The share stays a QVariant so that a case can mix
// numbers and text. The grab time appends the index to "12:00:0", which gives a proper time for up
// to nine shares.
QVariantList grabbers(std::initializer_list<QVariant> shares)
{
    QVariantList list;
    int i = 0;
    // Braced initialisers are evaluated from left to right, so the increment in "guid" is done
    // before the nickname and the time read the index.
    for (const QVariant &share : shares)
        list << QVariantMap { { "guid", ++i }, { "nickname", QStringLiteral("用户%1").arg(i) },
            { "face", "face/10101.jpg" }, { "grabtime", "12:00:0" + QString::number(i) },
            { "num", share } };
    return list;
}

// The best share is named only once the packet is used up: with 3 of 5 taken the index is -1
// although 3 is the largest so far. In 3, 8, "8", 2 the text counts as a number and the first of
// the equal shares wins, index 1. Shares that are all zero have no best one.
TEST(RedPacketDetailRoomTest, SummaryAndBestLuckFollowTheShares)
{
    struct Case {
        const char *num, *grabnum, *useTime;
        QVariantList list;
        const char *summary;
        int best;
    };
    const Case cases[] = {
        { "5", "3", "80", grabbers({ 1, 2, 3 }), "已领取3/5", -1 },
        { "5", "5", "80", grabbers({ 1, 2, 3, 4, 5 }), "5个红包，1分20秒被抢光", 4 },
        { "4", "4", "9", grabbers({ 3, 8, "8", 2 }), "4个红包，9秒被抢光", 1 },
        { "2", "2", "9", grabbers({ 0, 0 }), "2个红包，9秒被抢光", -1 },
        { "0", "0", "0", {}, "0个红包，0秒被抢光", -1 },
    };
    for (const Case &c : cases) {
        auto model = LQRedPacketDetailModel::initWithInfoDict(
            { { "num", c.num }, { "grabnum", c.grabnum }, { "useTime", c.useTime } });
        // The list goes straight into the model, and it has to be there before the screen is built
        // from that model.
        model->grabedList = c.list;
        const auto screen = LQRedPacketDetailViewController::initWithDetailModel(model);
        EXPECT_EQ(screen->summary(), QString::fromUtf8(c.summary));
        EXPECT_EQ(screen->bestIndex(), c.best) << c.summary;
    }
}

class RedPacketDetailScreenTest : public singlechattest::SingleChatTest
{
protected:
    // The two nicknames come from different places: the user's own from the cached user details,
    // the peer's from the friend table. The one-to-one test relies on both.
    void SetUp() override
    {
        SingleChatTest::SetUp();
        auto user = LQCacheDataShare::shareStore()->userDetailInfo();
        user->nickname = QStringLiteral("小明");
        user->face = "face/10001.jpg";
        auto peer = std::make_shared<LQFriendInfosTableModel>();
        peer->uid = kPeerUid;
        peer->nickname = QStringLiteral("小鹿");
        peer->face = "face/10101.jpg";
        ASSERT_TRUE(LQYaoYouDBOperate::writeMultiDataToFriendInfosTable({ peer }));
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
    }
    void TearDown() override
    {
        root.reset();
        SingleChatTest::TearDown();
    }
    // Presents without animation, then moves the clock and updates the layers, so that titles,
    // rows and snapshots are read from a settled screen.
    void present(const std::shared_ptr<LQRedPacketDetailViewController> &screen)
    {
        root->presentViewController(screen, false);
        advance(1000);
        ui::LayerAnimator::shared().update();
    }
    std::shared_ptr<ui::ViewController> root;
};

TEST_F(RedPacketDetailScreenTest, OneToOneShowsTheSenderAboveAndTheReceiverInItsRow)
{
    // 2026-12-29 is in the next week-based year; the row shows the calendar year.
    const QString time
        = QString::number(QDateTime(QDate(2026, 12, 29), QTime(20, 30, 5)).toMSecsSinceEpoch());
    struct Case {
        QString from, to, type;
        const char *header, *row, *badge;
    };
    // The sender fills the header and the receiver the row. Uid "555" is neither the user nor a
    // stored friend, so its header stays empty, and type "7" falls back to the badge 包.
    const Case cases[] = {
        { kOwnUid, kPeerUid, "1", "小明", "小鹿", "普" },
        { kPeerUid, kOwnUid, "2", "小鹿", "小明", "令" },
        { "555", kOwnUid, "7", "", "小明", "包" },
    };
    for (const Case &c : cases) {
        auto screen = LQRedPacketDetailViewController::initWithSingleChatModel(
            message({ { "type", c.type }, { "num", "66" }, { "time", time } }));
        // Neither the parties nor the content come with the message model; they are set here,
        // before the screen is presented.
        screen->fromUID = c.from;
        screen->toUID = c.to;
        screen->content = QStringLiteral("恭喜发财");
        present(screen);
        EXPECT_EQ(screen->nickNameBtn().title(), QString::fromUtf8(c.header));
        EXPECT_EQ(screen->typeBtn().title(), QString::fromUtf8(c.badge));
        EXPECT_EQ(screen->contentLabel().text(), QStringLiteral("恭喜发财"));
        EXPECT_EQ(screen->packetTitleLb().text(), QStringLiteral("耀耀红包"));
        ASSERT_EQ(screen->rows().size(), 1u);
        const auto &row = screen->rows()[0];
        EXPECT_EQ(row.nickname, QString::fromUtf8(c.row));
        EXPECT_EQ(row.amount, "66");
        // The timestamp was made from a local date and time, so this text holds in any time zone
        // as long as the row formats in local time.
        EXPECT_EQ(row.time, "2026-12-29 20:30:05");
        EXPECT_FALSE(row.best);
        EXPECT_FALSE(screen->userListTableView()->isScrollEnabled());
        screen->onClickClose();
        advance(1000);
    }
}

TEST_F(RedPacketDetailScreenTest, RoomModeDrawsTheSameFromTheModelAndFromTheDictionary)
{
    const QVariantMap info { { "face", "face/10102.jpg" }, { "nickname", QStringLiteral("阿猫") },
        { "msg", QStringLiteral("手慢无") }, { "type", "0" }, { "num", "4" }, { "grabnum", "4" },
        { "useTime", "80" }, { "id", "r1" } };
    const QVariantList list = grabbers({ 3, 8, 8, 2 });
    // The list goes into a copy, so the dictionary route gets its shares through the second
    // argument alone.
    QVariantMap withList = info;
    withList.insert("list", list);
    const auto fromModel = LQRedPacketDetailViewController::initWithDetailModel(
        LQRedPacketDetailModel::initWithInfoDict(withList));
    const auto fromDict = LQRedPacketDetailViewController::initWithBidInfoDict(info, list);
    QImage pictures[2];
    int i = 0;
    for (const auto &screen : { fromModel, fromDict }) {
        present(screen);
        EXPECT_EQ(screen->nickNameBtn().title(), QStringLiteral("阿猫"));
        EXPECT_EQ(screen->typeBtn().title(), QStringLiteral("随"));
        EXPECT_EQ(screen->summary(), QStringLiteral("4个红包，1分20秒被抢光"));
        ASSERT_EQ(screen->rows().size(), 4u);
        EXPECT_EQ(screen->rows()[1].amount, "8");
        EXPECT_EQ(screen->rows()[3].time, "12:00:04");
        // Rows 1 and 2 both hold 8, yet only the first of them carries the mark.
        for (size_t r = 0; r < 4; ++r)
            EXPECT_EQ(screen->rows()[r].best, r == 1) << r;
        // The picture is of the whole window, so the screen before it must be closed by then or
        // the two pictures would not be comparable.
        pictures[i++] = ui::snapshot(*window, 2);
        screen->onClickClose();
        advance(1000);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    lqtest::saveSnapshot(pictures[0], QStringLiteral("redpacket-room-detail"));
}

} // namespace

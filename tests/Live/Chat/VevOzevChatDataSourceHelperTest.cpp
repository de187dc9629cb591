// The room text chat's data source fed room frames by hand: lines, mentions,
// history pages, the lines it keeps and what its delegate is told.
#include "AlertTestSupport.h"
#include "LQCacheDataShare.h"
#include "LQNotificationCenter.h"
#include "LQRoomChatCellManager.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevChatDataSourceHelper.h"
#include "LiveChatTestSupport.h"

namespace
{

using livechattest::kOwnUid;
using livechattest::kRoom;
using livechattest::roomFrame;

struct VevOzevRecorder : LQVevOzevChatDataSourceHelperDelegate {
    std::vector<std::pair<QString, int>> inserted; // line ID, index
    QList<int> firstPages, olderPages;
    QList<QVariantMap> gifts;
    int reloads = 0;
    bool takesCache = true;
    std::vector<RoomChatModelPtr> cached;
    void dataSourceHelperInsertRoomChatModel(
        LQVevOzevChatDataSourceHelper &, const RoomChatModelPtr &model, int index) override
    {
        inserted.emplace_back(model->ID, index);
    }
    bool dataSourceHelperInsertCacheModels(
        LQVevOzevChatDataSourceHelper &, const std::vector<RoomChatModelPtr> &models) override
    {
        if (takesCache)
            cached = models;
        return takesCache;
    }
    void dataSourceHelperFinishGetHistoryMessage(LQVevOzevChatDataSourceHelper &, int n) override
    {
        firstPages << n;
    }
    void dataSourceHelperFinishLoadMoreData(LQVevOzevChatDataSourceHelper &, int n) override
    {
        olderPages << n;
    }
    void dataSourceHelperRecieveGiftJsonDict(
        LQVevOzevChatDataSourceHelper &, const QVariantMap &body) override
    {
        gifts << body;
    }
    void dataSourceHelperShouldReloadData(LQVevOzevChatDataSourceHelper &) override { ++reloads; }
};

QVariantMap vevOzevLine(const QVariant &id, const QString &type, const QString &msg,
    const QString &toUid = QStringLiteral("0"))
{
    return { { "id", id }, { "type", type }, { "uid", "20" }, { "nickname", "阿猫" },
        { "msg", msg }, { "toUid", toUid }, { "toNickName", toUid == "0" ? "" : "我" } };
}

class VevOzevChatDataSourceHelperTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LQCacheDataShare::resetShareStore();
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = kOwnUid;
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        helper.delegate = &recorder;
        helper.registerSocketNotification();
        helper.reloadDataForRoomID(kRoom);
        recorder.firstPages.clear();
    }
    void TearDown() override
    {
        helper.destroySelf();
        LQCacheDataShare::resetShareStore();
        UiTest::TearDown();
    }
    static void post(int cid, const QVariantMap &body, const QString &room = kRoom)
    {
        LQNotificationCenter::sendNotificationWithName(
            QString::number(cid), QVariant::fromValue(roomFrame(cid, body, room)));
    }
    void history(const QVariantList &lines, const QString &room = kRoom)
    {
        post(10020, { { "code", 1 }, { "msglist", lines } }, room);
    }
    QStringList ids() const
    {
        QStringList out;
        for (const auto &line : helper.dataSource())
            out << line->ID;
        return out;
    }

    VevOzevRecorder recorder;
    LQVevOzevChatDataSourceHelper helper;
};

TEST_F(VevOzevChatDataSourceHelperTest, ChatFramesBecomeHeldLinesAndTheDelegateGetsTheirIndex)
{
    // "msg" as text: fields from the body, then "msgdata"; the numeric id becomes text.
    post(10023,
        { { "code", 1 }, { "msg", "你好" },
            { "msgdata", QVariantMap { { "id", 123 }, { "type", "1" }, { "uid", "20" } } } });
    // "msg" as the line itself.
    post(9999, { { "code", 1 }, { "msg", vevOzevLine("124", "2", "") } });
    ASSERT_EQ(ids(), QStringList({ "123", "124" }));
    EXPECT_EQ(helper.dataSource()[0]->msg, QStringLiteral("你好"));
    ASSERT_EQ(recorder.inserted.size(), 2u);
    EXPECT_EQ(recorder.inserted[0], std::make_pair(QString("123"), 0));
    EXPECT_EQ(recorder.inserted[1], std::make_pair(QString("124"), 1));
    EXPECT_GT(helper.heightForIndexPath({ 0, 0 }), 3) << "a held line has its row height";

    // Dropped: a red-packet notice, a failure code (logged once), a line
    // without id, a repeated id and another room's line.
    logLines.clear();
    post(10023, { { "code", 1 }, { "msg", vevOzevLine("125", "7", "领取") } });
    post(10023, { { "code", -20028 } });
    post(10023, { { "code", 1 }, { "msg", vevOzevLine(QVariant(), "1", "无id") } });
    post(10023, { { "code", 1 }, { "msg", vevOzevLine("0123", "1", "重复") } });
    post(10023, { { "code", 1 }, { "msg", vevOzevLine("126", "1", "别的房间") } }, "9001");
    EXPECT_EQ(ids(), QStringList({ "123", "124" }));
    EXPECT_EQ(recorder.inserted.size(), 2u) << "a line not held is never handed over";
    EXPECT_EQ(logLines.filter("code:-20028").size(), 1);

    post(10036, { { "gid", "101" } });
    post(10036, { { "gid", "102" } }, "9001");
    ASSERT_EQ(recorder.gifts.size(), 1);
    EXPECT_EQ(recorder.gifts[0].value("gid").toString(), "101");
    post(10016, { { "code", 1 }, { "toUid", kOwnUid } });
    EXPECT_EQ(ids(), QStringList({ "123", "124" }));
}

TEST_F(VevOzevChatDataSourceHelperTest, LinesToTheUserAreCollectedFromFramesAndHistory)
{
    EXPECT_EQ(helper.numberOfMentionMe(), 1) << "the placeholder row";
    EXPECT_EQ(helper.mentionMeModelAtIndex(5)->type, "100000");
    post(10023, { { "code", 1 }, { "msg", vevOzevLine("200", "1", "@我 在吗", kOwnUid) } });
    post(10023, { { "code", 1 }, { "msg", vevOzevLine("201", "1", "大家好") } });
    history({ vevOzevLine(150, "1", "早", kOwnUid), vevOzevLine(151, "1", "早啊") });
    ASSERT_EQ(helper.numberOfMentionMe(), 2);
    EXPECT_EQ(helper.mentionMeModelAtIndex(0)->ID, "200");
    EXPECT_EQ(helper.mentionMeModelAtIndex(1)->ID, "150");
    // The heights read the list that was counted last.
    EXPECT_EQ(helper.heightForIndexPath({ 0, 1 }),
        LQRoomChatCellManager::heightForRoomChatModel(*helper.modelForID("150")));
    EXPECT_EQ(helper.heightForIndexPath({ 0, 2 }), 0);
    EXPECT_EQ(helper.numberOfData(), 5);
    EXPECT_EQ(helper.heightForIndexPath({ 0, 0 }),
        LQRoomChatCellManager::heightForRoomChatModel(*helper.modelAtIndex(0)));
}

TEST_F(VevOzevChatDataSourceHelperTest, HistoryPagesGoByTheOldestIdAndOlderPagesGoFirst)
{
    // An empty first page keeps the paging key and gets only the rules notice.
    history({});
    EXPECT_EQ(helper.minMsgid(), "");
    EXPECT_EQ(ids(), QStringList({ "-2000" }));
    EXPECT_EQ(recorder.firstPages, QList<int>({ 2 }));

    helper.reloadDataForRoomID(kRoom);
    EXPECT_EQ(recorder.firstPages, QList<int>({ 2, 1 })) << "cleaning reports 1";
    history({ vevOzevLine(108, "1", "a"), vevOzevLine(109, "7", "b"), vevOzevLine(110, "1", "c") });
    EXPECT_EQ(helper.minMsgid(), "108");
    EXPECT_EQ(ids(), QStringList({ "108", "109", "110", "-2000" }));
    EXPECT_EQ(recorder.firstPages.last(), 5) << "the page with its notice, plus one";

    helper.loadMoreData();
    QVariantMap notice = vevOzevLine(104, "7", "领取了红包");
    notice.insert("nickName", QStringLiteral("小鹿"));
    history({ notice, vevOzevLine(105, "1", "d") });
    EXPECT_EQ(helper.minMsgid(), "104");
    EXPECT_EQ(ids(), QStringList({ "104", "105", "108", "109", "110", "-2000" }));
    EXPECT_EQ(helper.modelForID("104")->nickname, QStringLiteral("小鹿"));
    EXPECT_EQ(recorder.olderPages, QList<int>({ 2 }));

    // Ids compare as numbers, newest first.
    EXPECT_EQ(helper.modelForID("0105")->msg, "d");
    EXPECT_EQ(helper.modelForID("x"), nullptr);
    EXPECT_EQ(helper.modelAtIndex(6), nullptr);

    // Another room's page changes nothing.
    history({ vevOzevLine(1, "1", "e") }, "9001");
    EXPECT_EQ(helper.minMsgid(), "104");
    EXPECT_EQ(helper.numberOfData(), 6);
}

TEST_F(VevOzevChatDataSourceHelperTest, TheFifthRetryInARowAlertsAndStillAsks)
{
    for (int i = 1; i <= 4; ++i) {
        helper.getHistoryReconnect();
        EXPECT_EQ(helper.getHistoryRetryTime(), i);
        EXPECT_EQ(lqtest::shownAlert(*window, QStringLiteral("读取消息失败，请退出重试")), nullptr);
    }
    helper.getHistoryReconnect();
    EXPECT_NE(lqtest::shownAlert(*window, QStringLiteral("读取消息失败，请退出重试")), nullptr);
    EXPECT_EQ(helper.getHistoryRetryTime(), 1);
    EXPECT_EQ(helper.loadMoreDataRetryTime(), 0);
}

TEST_F(VevOzevChatDataSourceHelperTest, RedPacketDetailsWithMoreGrabbersWinAndGrabStatesReload)
{
    QVariantMap packet = vevOzevLine("300", "4", "恭喜发财");
    packet.insert("bId", "9001");
    post(10023, { { "code", 1 }, { "msg", packet } });
    auto detail = [](const QString &bid, int grabbers) {
        auto d = std::make_shared<LQRedPacketDetailModel>();
        d->ID = bid;
        for (int i = 0; i < grabbers; ++i)
            d->grabedList << QVariantMap { { "guid", QString::number(i) } };
        return d;
    };
    const RoomChatModelPtr line = helper.modelForBonusId("9001");
    ASSERT_TRUE(line);
    struct Case {
        int grabbers;
        int kept;
    } cases[] = { { 1, 1 }, { 1, 1 }, { 3, 3 }, { 2, 3 } };
    for (const Case &c : cases) {
        helper.setupRedPacketDetail(detail("9001", c.grabbers));
        EXPECT_EQ(line->rpDetail.value<LQRedPacketDetailPtr>()->grabedList.size(), c.kept)
            << c.grabbers;
    }
    logLines.clear();
    helper.setupRedPacketDetail(detail("404", 9));
    EXPECT_EQ(logLines.filter(QStringLiteral("model 错误")).size(), 1);

    helper.setupGrabState("1", "9001");
    helper.setupGrabState("1", "404");
    helper.setupGrabState("", "9001");
    EXPECT_EQ(recorder.reloads, 1);
}

TEST_F(VevOzevChatDataSourceHelperTest, CachedImagesImagesAndNamesAreKeptUntilTaken)
{
    auto picture = std::make_shared<RoomChatModel>();
    picture->ID = "400";
    helper.addCacheImageModel(picture);
    recorder.takesCache = false;
    helper.insertCacheModel();
    recorder.takesCache = true;
    helper.insertCacheModel();
    ASSERT_EQ(recorder.cached.size(), 1u);
    recorder.cached.clear();
    helper.insertCacheModel();
    EXPECT_TRUE(recorder.cached.empty()) << "taken lines leave the cache";

    EXPECT_EQ(helper.addImage({}, {}, "k"), -1);
    QImage pixel(1, 1, QImage::Format_ARGB32);
    EXPECT_EQ(helper.addImage(ui::Image(pixel), {}, "k"), 1);
    helper.addToWhoNickname(QStringLiteral("阿猫"), "20");
    EXPECT_EQ(helper.uidForNickname(QStringLiteral("阿猫")), "20");
    helper.cleanData();
    EXPECT_TRUE(helper.imageForKey("k").isNull());
    EXPECT_TRUE(helper.uidForNickname(QStringLiteral("阿猫")).isEmpty());
}

} // namespace

// The room red-packet logic over the room text chat's data source: the four
// packet frames of the current room, and a run-out packet opened.
#include "LQNotificationCenter.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketDetailViewController.h"
#include "LQRoomChatRedPacketHelper.h"
#include "LQVevOzevChatDataSourceHelper.h"
#include "LayerAnimator.h"
#include "LiveChatTestSupport.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "ViewController.h"

namespace
{

using livechattest::kOwnUid;
using livechattest::kRoom;

struct RoomPacketTips : LQRoomChatRedPacketHelperDelegate {
    QStringList shown;
    void redPacketHelperShouldShowPasswordTip(
        LQRoomChatRedPacketHelper &, const QString &password) override
    {
        shown << password;
    }
};

struct RoomPacketInserts : LQVevOzevChatDataSourceHelperDelegate {
    QStringList inserted;
    void dataSourceHelperInsertRoomChatModel(
        LQVevOzevChatDataSourceHelper &, const RoomChatModelPtr &model, int) override
    {
        inserted << model->ID;
    }
};

QVariantMap roomPacketInfo(const QString &bid, const QVariantList &grabbers)
{
    return { { "code", 1 },
        { "info",
            QVariantMap { { "id", bid }, { "nickname", QStringLiteral("小鹿") },
                { "msg", QStringLiteral("恭喜发财") }, { "list", grabbers } } } };
}

QVariantList roomPacketGrabbers(const QVariantList &guids)
{
    QVariantList list;
    for (const QVariant &guid : guids)
        list << QVariantMap { { "guid", guid }, { "nickname", "n" + guid.toString() },
            { "num", "10" } };
    return list;
}

class RoomChatRedPacketHelperTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ui::LayerAnimator::shared().reset();
        LQCacheDataShare::resetShareStore();
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = kOwnUid;
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        lines = std::make_shared<LQVevOzevChatDataSourceHelper>();
        lines->delegate = &inserts;
        lines->registerSocketNotification();
        lines->reloadDataForRoomID(kRoom);
        helper = std::make_unique<LQRoomChatRedPacketHelper>(root, lines);
        helper->delegate = &tips;
        post(10023,
            { { "code", 1 },
                { "msg",
                    QVariantMap { { "id", "300" }, { "type", "4" }, { "uid", "20" },
                        { "nickname", QStringLiteral("小鹿") }, { "bId", "9001" },
                        { "msg", QStringLiteral("恭喜发财") } } } });
        inserts.inserted.clear();
    }
    void TearDown() override
    {
        helper.reset();
        LQOpenRedPacketView::sharedOpenView()->dismissSelf();
        advance(2000);
        ui::LayerAnimator::shared().update();
        lines.reset();
        root.reset();
        LQCacheDataShare::resetShareStore();
        UiTest::TearDown();
    }
    static void post(int cid, const QVariantMap &body, const QString &room = kRoom)
    {
        LQNotificationCenter::sendNotificationWithName(
            QString::number(cid), QVariant::fromValue(livechattest::roomFrame(cid, body, room)));
    }
    int grabbersOnPacket() const
    {
        const auto detail = lines->modelForBonusId("9001")->rpDetail.value<LQRedPacketDetailPtr>();
        return detail ? int(detail->grabedList.size()) : -1;
    }
    // The detail screen on show (its grabber count), dismissed; -1 for none.
    int presentedDetail()
    {
        auto *detail
            = dynamic_cast<LQRedPacketDetailViewController *>(root->presentedViewController());
        if (!detail)
            return -1;
        const int rows = int(detail->rows().size());
        root->dismissViewController(false);
        return rows;
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<LQVevOzevChatDataSourceHelper> lines;
    std::unique_ptr<LQRoomChatRedPacketHelper> helper;
    RoomPacketTips tips;
    RoomPacketInserts inserts;
};

TEST_F(RoomChatRedPacketHelperTest, TheFourFramesOfTheRoomReachItsLines)
{
    // Details: the longer grabber list stays; the asked one is shown once.
    struct Case {
        int grabbers, kept;
    } cases[] = { { 1, 1 }, { 3, 3 }, { 2, 3 } };
    for (const Case &c : cases) {
        QVariantList guids;
        for (int i = 0; i < c.grabbers; ++i)
            guids << QString::number(30 + i);
        post(10015, roomPacketInfo("9001", roomPacketGrabbers(guids)));
        EXPECT_EQ(grabbersOnPacket(), c.kept) << c.grabbers;
    }
    EXPECT_EQ(presentedDetail(), -1) << "no detail was asked for";
    helper->shouldShowID = "9001";
    post(10015, roomPacketInfo("9001", roomPacketGrabbers({ "30" })));
    post(10015, roomPacketInfo("9001", roomPacketGrabbers({ "30" })));
    EXPECT_EQ(presentedDetail(), 1);
    EXPECT_TRUE(helper->shouldShowID.isEmpty());

    auto notice = [](const QString &id, const QString &uid) {
        return QVariantMap { { "code", 1 },
            { "msg",
                QVariantMap { { "id", id }, { "type", "5" }, { "uid", uid }, { "bId", "9001" },
                    { "nickName", QStringLiteral("木木") }, { "msg", "m" + id } } } };
    };
    post(10010, notice("301", kOwnUid)); // the user's own grab reply
    post(10011, notice("302", kOwnUid)); // the same grab to the room: skipped
    post(10011, notice("303", "40"));
    post(10035, notice("304", "0"));
    post(10011, { { "code", -20005 } });
    EXPECT_EQ(inserts.inserted, QStringList({ "301", "303", "304" }));
    EXPECT_EQ(lines->modelForID("304")->nickname, QStringLiteral("木木"));
    EXPECT_EQ(lines->numberOfData(), 4) << "the packet and three notices";
}

TEST_F(RoomChatRedPacketHelperTest, FramesOfAnotherRoomOrOfNoneChangeNothing)
{
    helper->shouldShowID = "9001";
    for (const QString &room : { QStringLiteral("9001"), QStringLiteral("0") }) {
        SCOPED_TRACE(room.toStdString());
        post(10015, roomPacketInfo("9001", roomPacketGrabbers({ kOwnUid })), room);
        for (int cid : { 10010, 10011, 10035 })
            post(cid,
                { { "code", 1 },
                    { "msg", QVariantMap { { "id", QString::number(cid) }, { "type", "5" } } } },
                room);
    }
    EXPECT_EQ(grabbersOnPacket(), -1);
    EXPECT_EQ(presentedDetail(), -1);
    EXPECT_EQ(helper->shouldShowID, "9001");
    EXPECT_TRUE(inserts.inserted.isEmpty());
    EXPECT_EQ(lines->numberOfData(), 1);
}

TEST_F(RoomChatRedPacketHelperTest, ARunOutPacketOpensItsDetailForAGrabberElseTheTooLateDialog)
{
    const RoomChatModelPtr packet = lines->modelForBonusId("9001");
    helper->showRedPacketIsOverWithRedPacket(packet);
    EXPECT_FALSE(LQOpenRedPacketView::sharedOpenView()->isShow()) << "no detail yet: nothing";

    // "guid" is the user's only as the same decimal text.
    struct Case {
        QVariant guid;
        bool grabber;
    } cases[] = { { kOwnUid, true }, { kOwnUid.toInt(), true }, { "0" + kOwnUid, false },
        { kOwnUid + " ", false }, { "", false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.guid.toString().toStdString());
        packet->rpDetail = QVariant();
        post(10015, roomPacketInfo("9001", roomPacketGrabbers({ "30", c.guid })));
        helper->showRedPacketIsOverWithRedPacket(packet);
        EXPECT_EQ(presentedDetail(), c.grabber ? 2 : -1);
        const auto dialog = LQOpenRedPacketView::sharedOpenView();
        EXPECT_EQ(dialog->isShow(), !c.grabber);
        if (!c.grabber) {
            EXPECT_EQ(dialog->tipLabel().text(), LQOpenRedPacketView::kTooLateTip);
            dialog->dismissSelf();
            advance(400);
            ui::LayerAnimator::shared().update();
        }
    }

    // The too-late dialog's link opens the packet's detail.
    packet->rpDetail = QVariant();
    post(10015, roomPacketInfo("9001", roomPacketGrabbers({ "30", "31", "32" })));
    helper->showRedPacketIsOverWithRedPacket(packet);
    advance(1300);
    ui::LayerAnimator::shared().update();
    lqtest::saveSnapshot(ui::snapshot(*window), "redpacket-room-too-late");
    const auto dialog = LQOpenRedPacketView::sharedOpenView();
    ASSERT_FALSE(dialog->detailBtn().isHidden());
    dialog->onTapView(dialog->detailBtn().frame().center());
    advance(400);
    ui::LayerAnimator::shared().update();
    EXPECT_EQ(presentedDetail(), 3);
}

TEST_F(RoomChatRedPacketHelperTest, APasswordPacketOffersItsPasswordAsATip)
{
    auto line = std::make_shared<RoomChatModel>();
    helper->tryingToOpenPasswordRoomChatRedPacket(line);
    helper->tryingToOpenPasswordRoomChatRedPacket(nullptr);
    EXPECT_EQ(logLines.filter(QStringLiteral("显示口令提示失败")).size(), 2);
    line->msg = QStringLiteral("芝麻开门");
    helper->tryingToOpenPasswordRoomChatRedPacket(line);
    EXPECT_EQ(tips.shown, QStringList({ QStringLiteral("芝麻开门") }));
}

} // namespace

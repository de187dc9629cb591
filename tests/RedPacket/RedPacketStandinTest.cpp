// Red packets end to end against the stand-in: the signed-in user's client
// (requests, filing, list, the red-packet logic) and, on the other side, a
// second user's device (its packets sent to the service as that user) or
// the scripted friend.
#include "../Foundation/Http/SignedInStandinTest.h"
#include "StandinPeerDevice.h"

#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQDialogView.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketDetailViewController.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatHttpRequest.h"
#include "LQSingleChatRedPacketHelper.h"
#include "LQSingleChatSocketManager.h"
#include "LQSingleChatSocketReciever.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageDBOperate.h"
#include "LQStorageTables.h"
#include "LQUserInfosModel.h"
#include "LayerAnimator.h"
#include "ScopedDataDir.h"
#include "StandinMessageSocketServer.h"
#include "Window.h"

#include <optional>

namespace
{

// The signed-in user, a second user whose side the tests play, and the scripted friend that acts
// by itself.
constexpr qint64 kMe = 10001;
constexpr qint64 kOther = 10002;
constexpr qint64 kFriend = 10101;

// Notes each password the helper asks to have shown; a test can then tell that a tap led to the
// tip and not to a grab.
class StandinPasswordTips : public LQSingleChatRedPacketHelperDelegate
{
public:
    QStringList shown;
    void redPacketHelper(LQSingleChatRedPacketOpener &, const QString &password,
        const LQSingleChatMessagePtr &) override
    {
        shown << password;
    }
};

class RedPacketStandinTest : public SignedInStandinTest
{
protected:
    // The order matters: the data directory exists before the tables are created, the tables are
    // registered before creation, and filing is installed before the socket connects, so that no
    // pushed message can arrive ahead of its handler.
    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        dataDir.emplace();
        auto details = std::make_shared<LQUserInfosModel>();
        details->uid = QString::number(kMe);
        LQCacheDataShare::shareStore()->setUserDetailInfo(details);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // The message center and the socket manager are shared by the whole process, so whatever
        // an earlier test left in them is dropped first.
        LQSocketMessageCenter::resetInstance();
        LQSingleChatSocketManager::resetSharedManager();
        LQSocketMessageDBOperate::install();
        bool verified = false;
        LQSocketMessageCenter::socketConnectWithHost(
            "127.0.0.1", service.port("message"), [&verified](bool ok) { verified = ok; });
        // Connecting is asynchronous; no test body starts until the service has accepted the user.
        ASSERT_TRUE(pumpUntil([&verified] { return verified; }));
    }
    // Takes things down roughly in reverse. The helper and the receiver go first, so nothing
    // reacts to messages while screens and dialogs close, and the data directory goes last, after
    // everything that may still use its tables.
    void TearDown() override
    {
        helper.reset();
        reciever.reset();
        if (root->presentedViewController())
            root->dismissViewController(false);
        if (LQOpenRedPacketView::sharedOpenView()->isShow())
            closeDialog();
        advance(1000);
        ui::LayerAnimator::shared().update();
        LQDialogView::dismissDialog();
        LQSingleChatSocketManager::resetSharedManager();
        // An empty handler takes the place of the one set during set-up, so that no filing runs
        // into tables that are about to go.
        LQSocketMessageCenter::setPushFiling(LQSocketMessageCenter::FilingHandler());
        LQSocketMessageCenter::resetInstance();
        root.reset();
        window.reset();
        SignedInStandinTest::TearDown();
        dataDir.reset();
    }
    // Opens the chat with one peer. The list needs its uid before it loads the history, and the
    // receiver and the helper get the same list: a packet that the socket brings in is the very
    // row the helper later marks.
    void open(qint64 peer)
    {
        list = std::make_shared<LQSingleChatDataSourceHelper>();
        list->uid = QString::number(peer);
        list->getHistoryMessage();
        reciever = std::make_unique<LQSingleChatSocketReciever>(list->uid, list);
        helper = std::make_unique<LQSingleChatRedPacketHelper>(root, list, list->uid);
        helper->delegate = &tips;
    }
    // A packet the other user sends to the service as itself.
    QString sendAs(qint64 from, qint64 to, const QString &num, const QString &pwd = {})
    {
        // Calls the service directly, without the client under test, so the request counts stay
        // those of the user's own client.
        const QVariantMap reply = service.chat().redPackets().send(
            { { "uid", QString::number(from) }, { "fid", QString::number(to) }, { "num", num },
                { "msg", QStringLiteral("恭喜发财") }, { "pwd", pwd } });
        // A reply without "bonusid" gives an empty string, which callers can check for.
        return reply.value("bonusid").toString();
    }
    qint64 coins(qint64 uid)
    {
        return service.liveRooms().walletOf(QString::number(uid)).value("coin").toLongLong();
    }
    // Counts what the service has received on one path; a test clears the record first when it
    // wants only the requests of its own step.
    int requests(const char *path) { return int(sent(QString::fromLatin1(path)).size()); }
    void closeDialog()
    {
        LQOpenRedPacketView::sharedOpenView()->dismissSelf();
        advance(400);
        ui::LayerAnimator::shared().update();
    }

    // Optional, so that the directory starts in SetUp and ends at a chosen point of TearDown
    // instead of with the fixture object.
    std::optional<lqtest::ScopedDataDir> dataDir;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<LQSingleChatDataSourceHelper> list;
    std::unique_ptr<LQSingleChatSocketReciever> reciever;
    std::unique_ptr<LQSingleChatRedPacketHelper> helper;
    StandinPasswordTips tips;
};

// Follows one packet of 30 through sending, arrival, grab, receipt and a second attempt, and
// compares the two wallets with their first total along the way.
TEST_F(RedPacketStandinTest, ANormalPacketPaysItsReceiverOnceAndReceiptsTheSender)
{
    StandinPeerDevice other(service.port("message"), kOther);
    ASSERT_TRUE(pumpUntil([&] { return !other.frames.isEmpty(); })); // verified
    open(kOther);
    const qint64 total = coins(kMe) + coins(kOther);
    const QString bid = sendAs(kOther, kMe, "30");
    ASSERT_FALSE(bid.isEmpty());
    // Between sending and grabbing, the 30 has left the sender and reached nobody, so it is added
    // by hand to get back to the total.
    EXPECT_EQ(coins(kOther) + 30 + coins(kMe), total);
    ASSERT_TRUE(pumpUntil([&] { return list->modelForBid(bid) != nullptr; }));
    const auto packet = list->modelForBid(bid);
    EXPECT_EQ(packet->uid, QString::number(kOther));
    EXPECT_EQ(packet->num, "30");

    const qint64 before = coins(kMe);
    // Clearing here makes the counts below cover the tap alone: one info request and one grab.
    service.api().clearReceived();
    helper->tryingToOpenRedPacket(packet);
    ASSERT_TRUE(pumpUntil([&] { return packet->state == "1"; }));
    EXPECT_EQ(requests("gift/getbonusinfo.html"), 1);
    EXPECT_EQ(requests("gift/getbonus.html"), 1);
    EXPECT_EQ(
        LQOpenRedPacketView::sharedOpenView()->amountLabel().text(), QStringLiteral("30 耀币"));
    EXPECT_EQ(coins(kMe), before + 30);
    EXPECT_EQ(coins(kMe) + coins(kOther), total);
    // The sender hears of the grab from the grabber; the grabber gets its notice.
    ASSERT_TRUE(pumpUntil([&] { return !other.framesOf(2020).isEmpty(); }));
    EXPECT_EQ(other.framesOf(2020).at(0)->uid, kMe);
    // The notice is looked for by kind and packet id, because the list holds other rows too, the
    // packet itself among them.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto &row : list->dataSource())
            if (row->cid == "2023" && row->bid == bid)
                return true;
        return false;
    }));
    // The dialog is closed first so that the next tap is seen by itself.
    closeDialog();

    // The next tap shows the details and grabs nothing; a forced grab is refused.
    helper->tryingToOpenRedPacket(packet);
    advance(600);
    EXPECT_TRUE(dynamic_cast<LQRedPacketDetailViewController *>(root->presentedViewController()));
    EXPECT_EQ(requests("gift/getbonus.html"), 1);
    // An optional tells "no answer yet" apart from every possible code, zero included.
    std::optional<int> refused;
    LQSingleChatHttpRequest::openRedPacketWithBonusId(
        bid, nullptr, [&refused](const QVariantMap &, int code) { refused = code; });
    ASSERT_TRUE(pumpUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(*refused, -20005);
    EXPECT_EQ(coins(kMe) + coins(kOther), total);
}

// Here the user is the sender. The friend's grab has to come back over the socket and change the
// state of the user's own bubble.
TEST_F(RedPacketStandinTest, TheScriptedFriendGrabsTheUsersPacketAndTheBubbleTurnsGrabbed)
{
    open(kFriend);
    const qint64 total = coins(kMe) + coins(kFriend);
    QString bid;
    LQSingleChatHttpRequest::sendRedPacketTo(
        QString::number(kFriend), "8", QStringLiteral("恭喜"),
        [&bid](const QVariantMap &reply, int) { bid = reply.value("bonusid").toString(); },
        nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !bid.isEmpty(); }));
    auto own = LQSingleChatDataSourceHelper::createRedPacketMessageModelWithAmount(
        "8", QStringLiteral("恭喜"), {});
    // The row is made locally and has no packet id until the reply names one. The receipt finds
    // its row by this id, so without it the state would never turn to "1".
    own->bid = bid;
    list->addModel(own);
    EXPECT_EQ(service.chat().bonus(bid).value("fid"), QString::number(kFriend));
    ASSERT_TRUE(pumpUntil([&] { return own->state == "1"; }, 5000));
    EXPECT_EQ(coins(kMe) + coins(kFriend), total);

    // Another conversation's receipt and notice change nothing in this chat.
    const qint64 rows = list->numberOfDataSource();
    StandinPeerDevice other(service.port("message"), kOther);
    ASSERT_TRUE(pumpUntil([&] { return !other.frames.isEmpty(); }));
    const QString elsewhere = sendAs(kOther, kMe, "5");
    // The user grabs a packet from another conversation while the friend's chat is open, which
    // makes both a receipt and a notice that do not belong to this list.
    LQSingleChatHttpRequest::openRedPacketWithBonusId(elsewhere, nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !other.framesOf(2020).isEmpty(); }));
    // The condition is never met, so the pump runs its full time. Proving that no row is added
    // takes such a wait; checking at once would pass before a stray row could arrive.
    pumpUntil([] { return false; }, 500); // the grabber's notice comes too
    EXPECT_EQ(list->numberOfDataSource(), rows);
}

// A tap on a password packet shows the password and sends no grab; the grab goes out only with the
// password itself.
TEST_F(RedPacketStandinTest, APasswordPacketWaitsForItsPasswordAndAnExpiredOnePaysNothing)
{
    open(kOther);
    const QString bid = sendAs(kOther, kMe, "20", QStringLiteral("芝麻开门"));
    ASSERT_TRUE(pumpUntil([&] { return list->modelForBid(bid) != nullptr; }));
    const auto packet = list->modelForBid(bid);
    service.api().clearReceived();
    helper->tryingToOpenRedPacket(packet);
    EXPECT_EQ(tips.shown, QStringList { QStringLiteral("芝麻开门") });
    EXPECT_EQ(requests("gift/getbonus.html"), 0);

    const qint64 before = coins(kMe);
    // Despite its name this returns the row whose password matches, not a yes or no. Once that
    // packet is opened the same text matches nothing.
    const auto matched = list->isPasswordCorrect(QStringLiteral("芝麻开门"));
    ASSERT_EQ(matched, packet);
    helper->openPasswordRedPacketWithBid(bid, QStringLiteral("芝麻开门"), matched);
    ASSERT_TRUE(pumpUntil([&] { return packet->state == "1"; }));
    EXPECT_EQ(coins(kMe), before + 20);
    EXPECT_FALSE(list->isPasswordCorrect(QStringLiteral("芝麻开门")));
    helper->openPasswordRedPacketWithBid(bid, QStringLiteral("芝麻开门"), packet);
    EXPECT_EQ(requests("gift/getbonus.html"), 1);
    closeDialog();

    const QString late = sendAs(kOther, kMe, "9");
    ASSERT_TRUE(pumpUntil([&] { return list->modelForBid(late) != nullptr; }));
    // The packet expires on the service only after it has arrived, so the local row still counts
    // as unopened. The tap therefore asks the service, and its refusal turns the state to "2" and
    // leaves the wallet as it was.
    service.chat().expire(late);
    const auto expired = list->modelForBid(late);
    const qint64 beforeExpired = coins(kMe);
    helper->tryingToOpenRedPacket(expired);
    ASSERT_TRUE(pumpUntil([&] { return expired->state == "2"; }));
    EXPECT_EQ(
        LQOpenRedPacketView::sharedOpenView()->tipLabel().text(), QStringLiteral("红包已过期"));
    EXPECT_EQ(coins(kMe), beforeExpired);
}

} // namespace

/*
 * These tests check what a tap on a red packet in a one-to-one chat does, using a helper whose
 * network requests are replaced by recorders. A tap looks at the sender, the state and the kind of
 * the packet and then shows a dialog, opens the detail screen, asks for a password or sends a
 * request. The test plays the service by calling the stored reply callbacks, which change the
 * state of the shared row in the list and in the database. Socket notices and the conversation row
 * are covered as well, and they work on the same list and tables.
 */
#include "SingleChatTestSupport.h"

#include "LQNotificationObserver.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketDetailViewController.h"
#include "LQSingleChatRedPacketHelper.h"
#include "LQUserInfosModel.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinModel.h"
#include "LQYaoYouDBOperate.h"
#include "LayerAnimator.h"

using chattest::message;
using singlechattest::kOwnUid;
using singlechattest::kPeerUid;

namespace
{

// Holds the requests in the order they went out and the callbacks of the latest ones. A later
// request overwrites the stored callbacks, and both kinds of grab share the same two.
struct Sent {
    QStringList calls;
    LQSingleChatRedPacketHelper::ReplySuccess infoSuccess, grabSuccess;
    LQSingleChatRedPacketHelper::ReplyFailure grabFailure;
};

class PasswordTips : public LQSingleChatRedPacketHelperDelegate
{
public:
    // Filled when the helper wants the password shown, which for an unopened password packet takes
    // the place of a grab.
    QStringList shown;
    void redPacketHelper(LQSingleChatRedPacketOpener &, const QString &password,
        const LQSingleChatMessagePtr &) override
    {
        shown << password;
    }
};

// The helper of a chat with the peer (a friend record), over a root screen,
// with every request written down and answered by the test.
class SingleChatRedPacketHelperTest : public singlechattest::SingleChatTest
{
protected:
    void SetUp() override
    {
        SingleChatTest::SetUp();
        auto user = LQCacheDataShare::shareStore()->userDetailInfo();
        user->nickname = QStringLiteral("小明");
        // The friend record supplies the name that dialogs about the peer's packets show; without
        // it there would be no 小鹿 to display.
        auto peer = std::make_shared<LQFriendInfosTableModel>();
        peer->uid = kPeerUid;
        peer->nickname = QStringLiteral("小鹿");
        ASSERT_TRUE(LQYaoYouDBOperate::writeMultiDataToFriendInfosTable({ peer }));
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        list = std::make_shared<LQSingleChatDataSourceHelper>();
        list->uid = kPeerUid;
        makeHelper();
    }
    // The helper goes first, and then the clock runs on, so that whatever is still scheduled comes
    // due before the root and the base fixture are taken down.
    void TearDown() override
    {
        helper.reset();
        advance(2000);
        ui::LayerAnimator::shared().update();
        root.reset();
        SingleChatTest::TearDown();
    }
    void makeHelper()
    {
        helper = std::make_unique<LQSingleChatRedPacketHelper>(root, list, kPeerUid);
        helper->delegate = &tips;
        // The request is only noted and gets no answer until the test calls the stored callback.
        // The failure callback has no name because no test here lets the info request fail.
        helper->requests.info = [this](const QString &bid, auto success, auto) {
            sent.calls << "info " + bid;
            sent.infoSuccess = success;
        };
        helper->requests.grab = [this](const QString &bid, auto success, auto failure) {
            sent.calls << "grab " + bid;
            sent.grabSuccess = success;
            sent.grabFailure = failure;
        };
        helper->requests.passwordGrab
            = [this](const QString &bid, const QString &pwd, auto success, auto failure) {
                  sent.calls << "grab " + bid + " " + pwd;
                  sent.grabSuccess = success;
                  sent.grabFailure = failure;
              };
    }
    LQSingleChatMessagePtr packet(const QString &sender, const QString &state, const QString &type,
        const QString &msgid = "m1")
    {
        // The packet id derives from the message id, "m1" giving "b-m1". Only type "1" has a
        // greeting and only type "2" a password.
        auto row = message({ { "cid", "2019" }, { "msgid", msgid }, { "uid", sender },
            { "bid", "b-" + msgid }, { "state", state }, { "type", type }, { "num", "66" },
            { "time", QString::number(platform::RunLoop::main().epochMs()) },
            { "content", type == "1" ? QStringLiteral("恭喜发财") : QString() },
            { "pwd", type == "2" ? QStringLiteral("芝麻开门") : QString() } });
        // Files the row under the peer's uid whoever sent it, since the table belongs to the
        // conversation, and puts the same object into the list. State changes can thus be checked
        // in both places.
        LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(kPeerUid, row);
        list->addModel(row);
        return row;
    }
    // What the user sees now: the dialog's tip or the detail screen's parties.
    QString shown()
    {
        // Long enough for a dialog or a detail screen to appear after the tap.
        advance(1300);
        ui::LayerAnimator::shared().update();
        // Reading also closes what was found, so each case starts from an empty screen and a
        // second call does not report the same thing again.
        if (auto *detail
            = dynamic_cast<LQRedPacketDetailViewController *>(root->presentedViewController())) {
            const QString text = "detail " + detail->fromUID + ">" + detail->toUID;
            root->dismissViewController(false);
            return text;
        }
        const auto dialog = LQOpenRedPacketView::sharedOpenView();
        if (!dialog->isShow())
            return {};
        // Name, amount and tip are joined by bars, with "link" added only when the detail button
        // is visible. An empty amount leaves two bars together.
        const QString text = "dialog " + dialog->nickNameLabel().text() + "|"
            + dialog->amountLabel().text() + "|" + dialog->tipLabel().text()
            + (dialog->detailBtn().isHidden() ? "" : "|link");
        dialog->dismissSelf();
        advance(400);
        ui::LayerAnimator::shared().update();
        return text;
    }
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<LQSingleChatDataSourceHelper> list;
    std::unique_ptr<LQSingleChatRedPacketHelper> helper;
    PasswordTips tips;
    Sent sent;
};

TEST_F(SingleChatRedPacketHelperTest, TapDecidesBySenderStateAndKind)
{
    struct Case {
        QString sender;
        const char *state, *type;
        const char *calls;
        const char *shown;
        const char *tip;
    };
    // An empty state on the user's own packet counts as "0". The unknown state "5", and the
    // unknown type "3" on an unopened packet, do nothing at all. For a normal packet the grab
    // follows at once: the info request is never answered here, yet "grab b-m1" is recorded.
    const Case cases[] = {
        { kOwnUid, "0", "1", "", "dialog 来自小明||等待对方领取红包", "" },
        { kOwnUid, "", "2", "", "dialog 来自小明||等待对方领取红包", "" },
        { kOwnUid, "1", "1", "", "detail 100>42", "" },
        { kOwnUid, "2", "1", "", "dialog 来自小明||红包已过期", "" },
        { kOwnUid, "5", "1", "", "", "" },
        { kPeerUid, "0", "1", "info b-m1,grab b-m1", "", "" },
        { kPeerUid, "0", "2", "info b-m1", "", "芝麻开门" },
        { kPeerUid, "0", "3", "", "", "" },
        { kPeerUid, "1", "2", "", "detail 42>100", "" },
        { kPeerUid, "2", "1", "", "dialog 来自小鹿||红包已过期", "" },
        { kPeerUid, "5", "1", "", "", "" },
    };
    for (const Case &c : cases) {
        sent = {};
        tips.shown.clear();
        const auto row = packet(c.sender, c.state, c.type);
        helper->tryingToOpenRedPacket(row);
        EXPECT_EQ(sent.calls.join(","), QString::fromLatin1(c.calls)) << c.state << c.type;
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown)) << c.state << c.type;
        EXPECT_EQ(tips.shown.join(","), QString::fromUtf8(c.tip));
        // The next case uses the same message id, so the row leaves the list first.
        list->removeModel(row);
    }
}

TEST_F(SingleChatRedPacketHelperTest, AGrabShowsTheAmountMarksTheRowAndItsLinkOpensTheDetail)
{
    const auto row = packet(kPeerUid, "0", "1");
    helper->tryingToOpenRedPacket(row);
    // The reply says 1 but the dialog shows 66: the amount comes from the packet's row, not from
    // the answer.
    sent.grabSuccess({ { "num", "1" } }, 1);
    EXPECT_EQ(row->state, "1");
    // The new state must be stored too, or the packet would count as unopened when the chat is
    // loaded again.
    EXPECT_EQ(LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid).at(0)->state, "1");
    advance(1300);
    ui::LayerAnimator::shared().update();
    const auto dialog = LQOpenRedPacketView::sharedOpenView();
    EXPECT_EQ(dialog->amountLabel().text(), QStringLiteral("66 耀币"));
    // The tap is given as a point at the centre of the link, so it passes through the dialog's own
    // hit handling.
    dialog->onTapView(dialog->detailBtn().frame().center());
    auto *detail = dynamic_cast<LQRedPacketDetailViewController *>(root->presentedViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->fromUID, kPeerUid);
    EXPECT_EQ(detail->toUID, kOwnUid);
    EXPECT_EQ(detail->content, QStringLiteral("恭喜发财"));
}

// A double tap (or a password sent twice) while the grab is out grabs once,
// so no refused second grab opens the detail over the opened packet; the
// answer, a failure too, frees the packet for the next tap.
TEST_F(SingleChatRedPacketHelperTest, ASecondTapWhileTheGrabIsOutSendsNothing)
{
    struct Case {
        const char *type;
        std::function<void(const LQSingleChatMessagePtr &)> tap;
        const char *grab;
    };
    const Case cases[] = {
        { "1", [this](const auto &row) { helper->tryingToOpenRedPacket(row); }, "grab b-m1" },
        { "2",
            [this](const auto &row) {
                helper->openPasswordRedPacketWithBid(row->bid, QStringLiteral("芝麻开门"), row);
            },
            "grab b-m1 芝麻开门" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        sent = {};
        const auto row = packet(kPeerUid, "0", c.type);
        c.tap(row);
        c.tap(row);
        // Filtered because a tap on a normal packet also records info requests, and only the grabs
        // are limited to one.
        EXPECT_EQ(sent.calls.filter("grab"), QStringList { QString::fromUtf8(c.grab) });
        EXPECT_EQ(shown(), "");

        // Copied out first, since the stored callback is overwritten as soon as another grab is
        // sent.
        const auto failure = sent.grabFailure;
        failure({ { "msg", QStringLiteral("网络繁忙") } }, -5);
        LQDialogView::dismissDialog();
        c.tap(row);
        // Two in total: the one before the failure and the one after it. The second tap of the
        // pair added none.
        EXPECT_EQ(sent.calls.filter("grab").size(), 2);
        list->removeModel(row);
    }
}

TEST_F(SingleChatRedPacketHelperTest, ReplyCodesExpireMarkOrToast)
{
    struct Case {
        int code;
        const char *type;
        const char *state, *shown, *toast;
    };
    // -20015 marks the packet expired. -20005 marks it opened, and then a normal packet leads to
    // the detail screen while a password packet only gets the toast. -4007 shows the message and
    // leaves the state at "0", so the packet can still be tried.
    const Case cases[] = {
        { -20015, "1", "2", "dialog 来自小鹿||红包已过期", "" },
        { -20005, "1", "1", "detail 42>100", "" },
        { -20005, "2", "1", "", "红包已被领取" },
        { -4007, "1", "0", "", "红包已被领取" },
    };
    for (const Case &c : cases) {
        LQDialogView::dismissDialog();
        const auto row = packet(kPeerUid, "0", c.type);
        // Hands the code straight to the helper, so no request or callback takes part.
        helper->dealWithErrorCode(c.code, QStringLiteral("红包已被领取"), row);
        EXPECT_EQ(row->state, QString::fromLatin1(c.state)) << c.code;
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown)) << c.code;
        EXPECT_EQ(toastText(), QString::fromUtf8(c.toast)) << c.code;
        list->removeModel(row);
    }
}

TEST_F(SingleChatRedPacketHelperTest, ASentPasswordGrabsOnceAndNotAnOpenedPacket)
{
    const auto row = packet(kPeerUid, "0", "2");
    ASSERT_EQ(list->isPasswordCorrect(QStringLiteral("芝麻开门")), row);
    helper->openPasswordRedPacketWithBid(row->bid, QStringLiteral("芝麻开门"), row);
    EXPECT_EQ(sent.calls, QStringList { QStringLiteral("grab b-m1 芝麻开门") });
    // Even an empty reply counts as a successful grab, because the amount shown is the row's own
    // 66.
    sent.grabSuccess({}, 1);
    EXPECT_EQ(row->state, "1");
    EXPECT_FALSE(list->isPasswordCorrect(QStringLiteral("芝麻开门")));
    EXPECT_EQ(shown(), QStringLiteral("dialog 来自小鹿|66 耀币||link"));
    // Cleared so that the last check covers just the two calls below: one for a packet already
    // opened, one with an empty packet id.
    sent = {};
    helper->openPasswordRedPacketWithBid(row->bid, QStringLiteral("芝麻开门"), row);
    helper->openPasswordRedPacketWithBid({}, QStringLiteral("芝麻开门"), row);
    EXPECT_TRUE(sent.calls.isEmpty());
}

TEST_F(SingleChatRedPacketHelperTest, OnlyTheOpenPeersNoticesJoinAndTheReceiptMarksItsPacket)
{
    const auto own = packet(kOwnUid, "0", "1");
    const qint64 peer = kPeerUid.toLongLong();
    const QVariantMap receipt { { "msgid", "n1" }, { "bid", own->bid },
        { "content", QStringLiteral("小鹿领取了你的红包") } };
    // Another conversation's receipt and notice: nothing here changes.
    const qint64 rows = list->numberOfDataSource();
    // The receipt names the right packet but comes from uid 777. The sender decides, so a matching
    // packet id alone must not mark the row.
    post(2020, 777, receipt);
    post(2023, 777, { { "msgid", "n2" }, { "bid", own->bid } });
    EXPECT_EQ(own->state, "0");
    EXPECT_EQ(list->numberOfDataSource(), rows);
    // The peer's receipt marks the packet and joins; its notice joins only.
    post(2020, peer, receipt);
    EXPECT_EQ(own->state, "1");
    // Its packet id belongs to no row here, and the notice still joins the list.
    post(2023, peer, { { "msgid", "n3" }, { "bid", "b-x" } });
    QStringList kinds;
    // The list adds time rows of its own between messages; they are skipped so that only packets,
    // receipts and notices are compared.
    for (const auto &row : list->dataSource())
        if (row->cid != LQSingleChatDataSourceHelper::kTimeRowCid)
            kinds << row->cid + ":" + row->uid;
    // Each entry is the kind and the sender's uid: the user's packet from 100, then the receipt
    // and the notice from 42, in order of arrival.
    EXPECT_EQ(kinds, (QStringList { "2019:100", "2020:42", "2023:42" }));
}

// The info reply may rewrite the preview in the conversation list, but only when the tapped packet
// is the latest message; otherwise an old packet would replace newer text.
TEST_F(SingleChatRedPacketHelperTest, InfoWritesTheConversationRowOnlyForItsNewestPacket)
{
    const QString typeId = LQYaoXinDBOperate::kSingleChatPrefix + kPeerUid;
    auto row = std::make_shared<LQYaoXinModel>();
    row->typeId = typeId;
    row->uid = kPeerUid;
    row->content = QStringLiteral("最新一条");
    row->time = "1700000000000";
    ASSERT_TRUE(LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(row, { "typeId" }));
    // The password is nested under "bouns" and the creation time one level deeper, under
    // "createtime" and then "time".
    const QVariantMap reply { { "bouns",
        QVariantMap { { "password", QStringLiteral("芝麻开门") },
            { "createtime", QVariantMap { { "time", 1600000000000LL } } } } } };

    const auto older = packet(kPeerUid, "0", "2", "m1");
    // A later packet, added so that the one tapped next is no longer the newest.
    packet(kPeerUid, "0", "1", "m2");
    helper->tryingToOpenRedPacket(older);
    sent.infoSuccess(reply, 1);
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(typeId)->content,
        QStringLiteral("最新一条"));

    const auto newest = packet(kPeerUid, "0", "2", "m3");
    helper->tryingToOpenRedPacket(newest);
    sent.infoSuccess(reply, 1);
    const auto written = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(typeId);
    EXPECT_EQ(written->content, QStringLiteral("[口令红包]芝麻开门"));
    // The time is taken from the reply even though it is earlier than the 1700000000000 stored
    // before.
    EXPECT_EQ(written->time, "1600000000000");
}

} // namespace

/*
 * Drives the shared red packet dialog through its entrance, taps and close by moving the test
 * clock by hand. Opening with a Content reports through notifications, which the fixture collects
 * in two lists, while the room forms report to a handler passed in. Time and the layer animator go
 * together: after each advance the animator is updated, so that the views carry the values of the
 * new moment. A close has to run to its end before the dialog counts as gone.
 */
#include "ChatTestSupport.h"

#include "LQNotificationObserver.h"
#include "LQOpenRedPacketView.h"
#include "LQSingleChatDBOperate.h"
#include "LayerAnimator.h"

using namespace chattest;

namespace
{

class OpenRedPacketViewTest : public ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        window->makeKeyAndVisible();
        // Both notifications carry the packet's model as their object. It is kept as a shared
        // pointer, so a test can check that the very same model came back and not just an equal
        // one.
        observer.observe(
            LQOpenRedPacketView::kDismissNotification, [this](const LQNotification &n) {
                closes.push_back(n.objectAs<LQSingleChatMessagePtr>());
            });
        observer.observe(LQOpenRedPacketView::kDetailNotification, [this](const LQNotification &n) {
            details.push_back(n.objectAs<LQSingleChatMessagePtr>());
        });
    }
    void TearDown() override
    {
        // Runs a close begun at the end of a test to its end while the window still exists. A test
        // may therefore finish with a bare dismissSelf().
        finishClose();
        ChatTest::TearDown();
    }
    void finishClose()
    {
        // Long enough for the whole close: 100 ms after a dismissal the dialog still shows, after
        // 400 ms it has left its superview.
        advance(400);
        ui::LayerAnimator::shared().update();
    }
    std::shared_ptr<LQOpenRedPacketView> show(const LQOpenRedPacketView::Content &content)
    {
        auto view = LQOpenRedPacketView::showOpenRedPacketViewWithNickName(content, "b1");
        // Lets the entrance finish, so that tests using this helper start from a settled dialog.
        advance(1300);
        ui::LayerAnimator::shared().update();
        return view;
    }
    std::vector<LQSingleChatMessagePtr> closes;
    std::vector<LQSingleChatMessagePtr> details;
    LQNotificationObserver observer;
};

TEST_F(OpenRedPacketViewTest, TapsOnTheLinksEdgesOpenDetailsAndJustOutsideClose)
{
    // The link covers y 300 to 330 and x 0 to 260 with its edges included: (260, 330) still opens
    // the details, while y 299.5 and y 330.5, half a point off, do not.
    const QRectF link(0, 300, 260, 30);
    struct Case {
        QPointF point;
        bool detail;
    };
    const Case cases[] = {
        { link.topLeft(), true },
        { link.bottomRight(), true },
        { QPointF(130, 315), true },
        { QPointF(130, 299.5), false },
        { QPointF(130, 330.5), false },
        { QPointF(130, 100), false },
    };
    for (const Case &c : cases) {
        auto view = show({ .nickname = QStringLiteral("小鹿"), .amount = "66", .isDetail = true });
        const auto packet = message({ { "bid", "b1" } });
        view->setSingleChatModel(packet);
        details.clear();
        closes.clear();
        view->onTapView(c.point);
        EXPECT_EQ(details.size(), c.detail ? 1u : 0u) << c.point.x() << "," << c.point.y();
        // Each tap closes the dialog, on the link or beside it. The link only adds the details
        // notification to the close.
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(closes[0], packet);
        finishClose();
        EXPECT_FALSE(view->isShow());
        EXPECT_FALSE(view->superview());
    }
    // Without the link, its place closes.
    auto view
        = show({ .nickname = QStringLiteral("小鹿"), .tip = LQOpenRedPacketView::kExpiredTip });
    details.clear();
    // The same point opened the details in the third case above. Here isDetail is not set, so
    // there is no link to hit.
    view->onTapView(QPointF(130, 315));
    EXPECT_TRUE(details.empty());
}

TEST_F(OpenRedPacketViewTest, FillingShowsTheAmountAndTheWaitingTipOnlyInPlaceOfNone)
{
    struct Case {
        LQOpenRedPacketView::Content content;
        const char *nickname, *amount, *tip;
        qreal tipY;
    };
    // An amount leaves the tip empty, and with neither amount nor tip the waiting text steps in.
    // The tip label sits at y 280 except for the expired text, which moves up to 230. As the
    // dialog is shared, the order of the rows also shows that the expired position does not stick
    // to the next filling.
    const Case cases[] = {
        { { .nickname = QStringLiteral("小鹿"), .amount = "66" }, "来自小鹿", "66 耀币", "", 280 },
        { {}, "", "", "等待对方领取红包", 280 },
        // An expired packet of a peer without a friend record still says so.
        { { .tip = LQOpenRedPacketView::kExpiredTip }, "", "", "红包已过期", 230 },
        { { .nickname = QStringLiteral("我"), .tip = LQOpenRedPacketView::kWaitingTip }, "来自我",
            "", "等待对方领取红包", 280 },
    };
    for (const Case &c : cases) {
        auto view = show(c.content);
        EXPECT_EQ(view->nickNameLabel().text(), QString::fromUtf8(c.nickname));
        EXPECT_EQ(view->amountLabel().text(), QString::fromUtf8(c.amount));
        EXPECT_EQ(view->tipLabel().text(), QString::fromUtf8(c.tip));
        EXPECT_EQ(view->tipLabel().frame().y(), c.tipY);
        view->dismissSelf();
        finishClose();
    }
}

TEST_F(OpenRedPacketViewTest, EntranceSettlesTheAmountBelowItsNaturalSize)
{
    // Called directly and not through show(), which would run the entrance to its end before the
    // starting scale of 1.3 could be read.
    auto view = LQOpenRedPacketView::showOpenRedPacketViewWithNickName(
        { .nickname = QStringLiteral("小鹿"), .amount = "66", .isDetail = true }, "b1");
    EXPECT_EQ(view->superview(), window.get());
    EXPECT_TRUE(view->isShow());
    EXPECT_NEAR(view->amountLabel().transform().m11(), 1.3, 1e-9);
    advance(1300);
    ui::LayerAnimator::shared().update();
    // The amount shrinks from 1.3 to 1 / 1.3, about 0.77 of its natural size, and stays there.
    EXPECT_NEAR(view->amountLabel().transform().m11(), 1 / 1.3, 1e-9);
    EXPECT_EQ(view->alpha(), 1);
    view->dismissSelf();
}

TEST_F(OpenRedPacketViewTest, AShowDuringTheCloseKeepsTheNewDialog)
{
    auto view = show({ .nickname = QStringLiteral("小鹿"), .amount = "66" });
    view->dismissSelf();
    advance(100);
    ui::LayerAnimator::shared().update();
    EXPECT_TRUE(view->isShow()); // still closing
    // Shows again while the first close is under way. The dialog is the same object, so the first
    // pointer is used for the checks below.
    LQOpenRedPacketView::showOpenRedPacketViewWithNickName(
        { .nickname = QStringLiteral("老王") }, "b2");
    // Goes well past the moment the first close would have ended. If its ending still took effect,
    // it would remove or fade the dialog now showing the second packet.
    advance(1300);
    ui::LayerAnimator::shared().update();
    EXPECT_TRUE(view->isShow());
    EXPECT_EQ(view->superview(), window.get());
    EXPECT_EQ(view->backgroundView().alpha(), 1);
    EXPECT_EQ(view->redPacketView().alpha(), 1);
    EXPECT_EQ(view->nickNameLabel().text(), QStringLiteral("来自老王"));
    view->dismissSelf();
}

TEST_F(OpenRedPacketViewTest, RoomFormsCallTheirHandlerOnceInsteadOfPosting)
{
    QStringList handled;
    auto view = LQOpenRedPacketView::showRoomChatRedPacketViewWithJsonDict(
        { { "gold", 30 }, { "nickname", QStringLiteral("主播") },
            { "msg", QStringLiteral("大家好") } },
        "r9", [&handled](const QString &bid) { handled << bid; });
    advance(1300);
    ui::LayerAnimator::shared().update();
    EXPECT_EQ(view->amountLabel().text(), QStringLiteral("30 耀币"));
    EXPECT_FALSE(view->detailBtn().isHidden());
    details.clear();
    view->onClickDetailButton();
    // The handler gets the id passed at opening, and no details notification goes out beside it.
    EXPECT_EQ(handled, QStringList { "r9" });
    EXPECT_TRUE(details.empty());
    finishClose();

    auto line = LQBaseModel::initWithJsonDict<RoomChatModel>(
        QVariantMap { { "nickname", QStringLiteral("主播") }, { "msg", QStringLiteral("口令") },
            { "bId", "r10" } });
    view = LQOpenRedPacketView::showRoomChatRedPacketTooLateViewWith(
        line, [&handled](const QString &bid) { handled << "late " + bid; });
    EXPECT_NEAR(view->tipLabel().transform().m11(), 1.2, 1e-9);
    EXPECT_EQ(view->tipLabel().text(), LQOpenRedPacketView::kTooLateTip);
    // The centre is checked because scaling about it leaves it in place, while the frame grows:
    // the label is 30 high, so 230 + 15 = 245 at any scale.
    EXPECT_EQ(view->tipLabel().center().y(), 245); // placed at y 230, then scaled
    advance(1300);
    ui::LayerAnimator::shared().update();
    EXPECT_NEAR(view->tipLabel().transform().m11(), 1 / 1.05, 1e-9);
    view->onClickDetailButton();
    // The link names the run-out packet, not the one shown before it.
    EXPECT_EQ(handled, (QStringList { "r9", "late r10" }));
}

} // namespace

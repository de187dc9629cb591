// The wallet's screens driven as a person would, against the stand-in service.
#include "ActionSheet.h"
#include "AlertTestSupport.h"
#include "BaseScreenTestSupport.h"
#include "Button.h"
#include "ImageView.h"
#include "LQAliPayOrder.h"
#include "LQDialogView.h"
#include "LQExchangeDiamondViewController.h"
#include "LQOrangeDiamondViewController.h"
#include "LQPaymentSegmentView.h"
#include "LQProceedsViewController.h"
#include "LQRechargeDataModel.h"
#include "LQRechargeManager.h"
#include "LQRechargeViewController.h"
#include "LQRouter.h"
#include "LQToastBoxView.h"
#include "LQUserDefaultsStore.h"
#include "Label.h"
#include "NavigationController.h"
#include "Pasteboard.h"
#include "ProgressHUD.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "TableView.h"

namespace
{

class PaymentScreensTest : public SignedInStandin<basetest::ScreenTest>
{
protected:
    void SetUp() override
    {
        SignedInStandin<basetest::ScreenTest>::SetUp();
        platform::Settings::shared().set("accounts-base", service.httpBase());
        // Pages meant for outside the app are recorded in opened instead of being launched. The
        // handler holds this fixture, so TearDown resets the router before the fixture goes.
        LQRouter::shared().outsidePage = [this](const QString &url) { opened << url; };
        setReviewMode(false);
        ui::Pasteboard::general().setString(QString());
    }
    void TearDown() override
    {
        // The manager and router are process-wide; they are dropped while the base fixture is
        // still set up, and the stored review flags go back to their defaults.
        LQRechargeManager::resetInstance();
        LQRouter::reset();
        setReviewMode(false);
        SignedInStandin<basetest::ScreenTest>::TearDown();
    }

    // Writes both stored flags at once, so a call that names only the review mode also turns the
    // other payments back on.
    static void setReviewMode(bool on, bool thirdParty = true)
    {
        LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), on);
        LQUserDefaultsStore::addUserDefaultsWithKey(
            QStringLiteral("ThirdPartyPayStatus"), thirdParty);
    }

    // The screen on a navigation controller of the window, loaded and shown.
    template <class Screen> std::shared_ptr<Screen> show()
    {
        // Each call builds a new screen and a new navigation controller and makes it the window's
        // root. The member navigation keeps the latest one, so a test can ask which screen is on
        // top after a tap.
        auto screen = std::make_shared<Screen>();
        navigation = std::make_shared<ui::NavigationController>(screen);
        window->setRootViewController(navigation);
        advance(basetest::kLastFrameMs);
        return screen;
    }

    void tapRow(ui::TableView &table, int row)
    {
        // The row is looked up in section 0 and tapped through its rectangle in the table, so the
        // touch takes the same way as a person's.
        tapView(table, table.rectForRowAtIndexPath({ 0, row }));
    }

    std::shared_ptr<ui::ActionSheet> shownSheet() const
    {
        // Only the window's direct subviews are searched, and the first sheet found is returned;
        // null means none is showing.
        for (const auto &view : window->subviews()) {
            if (auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(view))
                return sheet;
        }
        return nullptr;
    }

    std::shared_ptr<ui::NavigationController> navigation;
    QStringList opened;
};

// Keeps the order of the list, so a comparison checks the sequence of the products as well as
// which ones are there.
QStringList paymentReids(const LQRechargeViewController::ModelList &list)
{
    QStringList reids;
    for (const auto &model : list)
        reids << model->reid;
    return reids;
}

TEST_F(PaymentScreensTest, TheRechargeScreenByReviewModeAndOtherPayments)
{
    // The two flags choose the product list. Only the case with other payments on and review mode
    // off shows the 201 list and the tabs; the other two show the 301 list without tabs. The tip
    // is hidden in review mode alone.
    const struct {
        const char *name;
        bool review;
        bool thirdParty;
        QString title;
        bool tabs;
        bool tipHidden;
        QStringList shown;
    } cases[] = {
        { "tabs, other payments selected", false, true, "购买橙钻", true, false,
            { "201", "202", "203" } },
        { "no other payments", false, false, "购买橙钻", false, false, { "301", "302", "303" } },
        { "review mode", true, true, "获取橙钻", false, true, { "301", "302", "303" } },
    };
    // This local count hides the fixture's list of the same name. Requests are not cleared between
    // cases, so the expected number of openings grows from 1 to 3.
    int opened = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setReviewMode(c.review, c.thirdParty);
        auto screen = show<LQRechargeViewController>();
        ++opened;
        EXPECT_TRUE(pumpUntil([&] { return sent("stat/torecharge").size() == opened; }))
            << "each opening is counted";
        ASSERT_TRUE(pumpUntil([&] { return !screen->dataSource().isEmpty(); }));
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(screen->segView() != nullptr, c.tabs);
        EXPECT_EQ(screen->tipsLabel()->isHidden(), c.tipHidden);
        EXPECT_EQ(paymentReids(screen->dataSource()), c.shown);
        EXPECT_TRUE(pumpUntil([&] { return screen->diamondLabel()->text() == "500"; }));
    }
}

// With review mode and the other payments both off, the store's list is shown, yet its third
// product brings up a choice of payment. The last check makes sure that no order is created before
// the choice is made.
TEST_F(PaymentScreensTest, AStoreListProductOfOtherPaymentsAsksTheWayToPay)
{
    setReviewMode(false, false);
    auto screen = show<LQRechargeViewController>();
    ASSERT_TRUE(pumpUntil([&] { return screen->dataSource().size() == 3; }));
    tapRow(*screen->tableView(), 2); // "303": rtype 1 in the store's list
    advance(basetest::kLastFrameMs);
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    QStringList titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        titles << sheet->buttonTitleAtIndex(i);
    EXPECT_EQ(titles, (QStringList { "微信支付", "支付宝", "取消" }));
    EXPECT_TRUE(sent("lq/pay.do").isEmpty());
}

// The result arrives after the overlay has gone and the screen has left the window: 6 s and then 4
// s pass on the hand clock. The alert must appear on the window all the same, and what its button
// does depends on the review mode.
TEST_F(PaymentScreensTest, AFailedResultTenSecondsAfterTheTapStillShowsItsAlert)
{
    const struct {
        const char *name;
        bool review;
        QString pasteboard;
        QStringList opened;
    } cases[] = {
        { "outside review mode", false, "reduvare", { "wechat://" } },
        { "review mode", true, "", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        ui::Pasteboard::general().setString(QString());
        setReviewMode(c.review, true);
        // The pay app stays silent, so the only result is the URL the test hands over below.
        service.pay().setAppOutcome(StandinPay::AppOutcome::NoAnswer);
        auto screen = show<LQRechargeViewController>();
        ASSERT_TRUE(pumpUntil([&] { return !screen->dataSource().isEmpty(); }));
        screen->doRechargeWithModel(screen->dataSource().first(), 1);
        EXPECT_EQ(ui::ProgressHUD::allHUDsForView(screen->view().get()).size(), 1u);
        ASSERT_TRUE(pumpUntil([this] { return sent("payapp/alipay").size() == 1; }));
        // Clearing here lets the next case wait for exactly one pay app request again, and limits
        // the query check at the end to this case.
        service.api().clearReceived();
        advance(6000);
        EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(screen->view().get()).empty())
            << "the overlay goes after 6 s";
        advance(4000);
        // The screen was left; its callback still shows the result.
        window->setRootViewController(nullptr);
        // The URL must carry the number of the order that is waiting. arg() fills the
        // lowest-numbered marker, %1, and so leaves the escapes %3D and %22 as they are; decoded,
        // the result reads out_trade_no="<orderid>".
        const QString orderid = service.pay().lastOrderId();
        LQRechargeManager::getInstance()->handleOpenURL(QUrl(
            QStringLiteral("lqalipay://safepay/?resultStatus=6001&result=out_trade_no%3D%22%1%22")
                .arg(orderid)));
        auto alert = lqtest::shownAlert(*window, "充值失败");
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
        // Outside review mode this button copies the text and opens WeChat; in review mode it must
        // do neither.
        alert->dismissWithClickedButtonIndex(1);
        EXPECT_EQ(ui::Pasteboard::general().string(), c.pasteboard);
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(sent("order/query.do").isEmpty()) << "a cancel asks nothing";
    }
}

// A result of 9000 from the pay app is only a claim. The manager asks the service about the order,
// and after four queries without a confirmation it shows the unconfirmed text instead of a success
// or the failure alert.
TEST_F(PaymentScreensTest, AnOrderTheServiceNeverConfirmedIsNotShownAsPaid)
{
    // Reads the text of whatever the shared dialog shows now. If that is no toast, or nothing at
    // all, the cast gives null and the text is empty, which the wait below takes as not shown yet.
    const auto toast = [] {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    };
    service.pay().setAppOutcome(StandinPay::AppOutcome::NoAnswer);
    auto screen = show<LQRechargeViewController>();
    ASSERT_TRUE(pumpUntil([&] { return !screen->dataSource().isEmpty(); }));
    screen->doRechargeWithModel(screen->dataSource().first(), 1);
    ASSERT_TRUE(pumpUntil([this] { return sent("payapp/alipay").size() == 1; }));
    // The pay app says paid; the service keeps answering that the order waits.
    LQRechargeManager::getInstance()->handleOpenURL(
        QUrl(QStringLiteral("lqalipay://safepay/?resultStatus=9000&result=out_trade_no%3D%22%1%22")
                 .arg(service.pay().lastOrderId())));
    // The limit is raised to 10000 because the toast comes only after the repeated queries.
    ASSERT_TRUE(pumpUntil([&] { return !toast().isEmpty(); }, 10000));
    EXPECT_EQ(toast(), LQRechargeManager::kUnconfirmedText);
    EXPECT_EQ(sent("order/query.do").size(), 4);
    EXPECT_FALSE(lqtest::shownAlert(*window, "充值失败"));
}

TEST_F(PaymentScreensTest, TheWalletInReviewModeAndItsBalanceSizes)
{
    for (const bool review : { false, true }) {
        SCOPED_TRACE(review);
        setReviewMode(review);
        auto wallet = show<LQOrangeDiamondViewController>();
        ASSERT_TRUE(pumpUntil([&] { return wallet->diamondButton()->currentTitle() == "500"; }));
        EXPECT_EQ(wallet->goldLabel()->text(), "耀币: 2000");
        ui::TableView &table = *wallet->tableView();
        QList<qreal> heights;
        for (int row = 0; row < 4; ++row)
            heights << table.rectForRowAtIndexPath({ 0, row }).height();
        // In review mode the third row shrinks to height 0 but keeps its index, so the rows after
        // it do not move up in number.
        EXPECT_EQ(heights, (QList<qreal> { 50, 50, review ? 0.0 : 50.0, 50 }));
        EXPECT_EQ(wallet->lackMonenyBtn()->isHidden(), review);
        EXPECT_EQ(wallet->orangeMoneyView()->image().isNull(), review);
        // Row 1 leads to the recharge screen in both modes; the second that follows gives the push
        // time to finish before the top screen is read.
        tapRow(table, 1);
        advance(1000);
        EXPECT_TRUE(dynamic_cast<LQRechargeViewController *>(navigation->topViewController()))
            << "review mode still buys";
    }
    // The size falls as the number gets longer: two digits give 36, four give 30 and five give 24.
    const std::pair<QString, int> sizes[] = { { "99", 36 }, { "1000", 30 }, { "12345", 24 } };
    for (const auto &[diamond, size] : sizes)
        EXPECT_EQ(LQOrangeDiamondViewController::diamondFontSize(diamond), size)
            << diamond.toStdString();
}

// The user holds 200 coupons and the offer in row 3 costs 10000. Cancelling must send nothing;
// confirming sends the request, and the shortage alert then leads to the recharge screen.
TEST_F(PaymentScreensTest, AnExchangeConfirmedWithTooFewCouponsOffersToBuy)
{
    auto page = show<LQExchangeDiamondViewController>();
    EXPECT_EQ(page->tableView()->frame().height(), 300) << "five rows fit a 667-point screen";
    ASSERT_TRUE(pumpUntil([&] { return page->bondLabel()->text() == "200"; }));
    tapRow(*page->tableView(), 3);
    auto confirm
        = lqtest::shownAlert(*window, "您将使用10000耀券兑换1000橙钻, 确定将扣除耀券并充值。");
    ASSERT_TRUE(confirm);
    confirm->dismissWithClickedButtonIndex(0);
    // The condition is never true, so this simply runs for 300 ms. A request sent by mistake has
    // time to arrive before the check that none did.
    pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(sent("user/exchangediamond.html").isEmpty()) << "cancelled";

    // Asks for the same offer again without a tap, as the first alert was dismissed.
    page->confirmOffer(3);
    lqtest::shownAlert(*window, "您将使用10000耀券兑换1000橙钻, 确定将扣除耀券并充值。")
        ->dismissWithClickedButtonIndex(1);
    ASSERT_TRUE(pumpUntil(
        [this] { return lqtest::shownAlert(*window, "耀券不足, 无法兑换橙钻。") != nullptr; }));
    // The request went out although 200 is less than 10000, so the page does not refuse the
    // exchange by itself.
    EXPECT_EQ(sent("user/exchangediamond.html").value(0).value("diamond").toString(), "1000");
    auto shortage = lqtest::shownAlert(*window, "耀券不足, 无法兑换橙钻。");
    EXPECT_EQ(shortage->buttonTitleAtIndex(1), "购买橙钻");
    shortage->dismissWithClickedButtonIndex(1);
    advance(1000);
    EXPECT_TRUE(dynamic_cast<LQRechargeViewController *>(navigation->topViewController()));
}

TEST_F(PaymentScreensTest, TheWithdrawalIsTheSameWithOrWithoutABoundWechatAccount)
{
    // The amount is stored with one decimal so that the label has to add the second: "12.5"
    // becomes "12.50".
    service.users().byUid("10003")->profile["money"] = "12.5";
    for (const QString &uid : { "10001", "10003" }) {
        SCOPED_TRACE(uid.toStdString());
        signIn(uid);
        ui::Pasteboard::general().setString(QString());
        // Both users open the same page, so a list left from the first round would hold two
        // entries in the second.
        opened.clear();
        auto proceeds = show<LQProceedsViewController>();
        // Any text ends this wait, because only the amount of 10003 is set by the test.
        ASSERT_TRUE(pumpUntil([&] { return !proceeds->moneyLabel()->text().isEmpty(); }));
        if (uid == "10003")
            EXPECT_EQ(proceeds->moneyLabel()->text(), "12.50");
        proceeds->onDrawCashButtonClickAction();
        ASSERT_TRUE(
            pumpUntil([this] { return lqtest::shownAlert(*window, "耀耀公众号提现") != nullptr; }));
        auto alert = lqtest::shownAlert(*window, "耀耀公众号提现");
        EXPECT_EQ(alert->message(), "微信右上角+号，添加朋友，搜索耀耀公众号，关注即可申请提现");
        EXPECT_EQ(ui::Pasteboard::general().string(), "reduvare");
        alert->dismissWithClickedButtonIndex(1);
        EXPECT_EQ(opened, QStringList { "wechat://" });
    }
}

TEST(LQAliPayOrderTest, TheOrderTextKeepsItsOrderAndDefaults)
{
    LQAliPayOrder order;
    order.outTradeNO = "LQ1";
    order.totalFee = "6";
    order.outContext = { { "extra", "x" } };
    // Fields left empty are skipped and the extra context goes last. Every part after the partner
    // brings its own "&", so without a partner the text starts with one; with partner "p" it
    // starts with partner="p"&out_trade_no.
    EXPECT_EQ(order.description(),
        "&out_trade_no=\"LQ1\"&total_fee=\"6\"&service=\"mobile.securitypay.pay\""
        "&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.alipay.com\"&extra=\"x\"");
    EXPECT_EQ(order.service, "mobile.securitypay.pay") << "the defaults are kept";
    order.partner = "p";
    order.goodsType = "1";
    EXPECT_TRUE(order.description().startsWith("partner=\"p\"&out_trade_no"));
    EXPECT_FALSE(order.description().contains("goods")) << "goodsType never enters the text";
}

} // namespace

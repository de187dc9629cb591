// The received gifts: the row text, the row separators, and the pages read
// from the stand-in as the seeded user 10001.
#include "LQGiftViewController.h"
#include "LQBadgeCounts.h"
#include "LQRefreshAutoFooter.h"
#include "LQRouter.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoXinGitTableViewCell.h"
#include "Label.h"
#include "NavigationController.h"
#include "StandinSessionFixture.h"
#include "TableView.h"
#include "Window.h"

namespace
{

TEST(LQYaoXinGitTableViewCellText, GainIsShownOnlyForAKnownCurrencyAndPrice)
{
    struct Case {
        const char *giveCurrency;
        const char *givePrice;
        bool inCatalogue;
        QString text;
    } cases[] = {
        { "3", "10", true, "送您[玫瑰x5],您获得[橙钻+50]" },
        { "2", "7", true, "送您[玫瑰x5],您获得[耀币+35]" },
        { "4", "1", true, "送您[玫瑰x5],您获得[耀券+5]" },
        { "1", "10", true, "送您[玫瑰x5]" },
        { "", "10", true, "送您[玫瑰x5]" },
        { "3", "", true, "送您[玫瑰x5]" },
        { "3", "10", false, "送您[玫瑰x5]" },
    };
    LQGiftModel gift;
    gift.giftName = "玫瑰";
    gift.num = "5";
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "givecurrency " << c.giveCurrency << " giveprice " << c.givePrice
            << (c.inCatalogue ? "" : " (not in the catalogue)"));
        LQGiftDataModel entry;
        entry.givecurrency = c.giveCurrency;
        entry.giveprice = c.givePrice;
        EXPECT_EQ(LQYaoXinGitTableViewCell::giftDetailText(gift, c.inCatalogue ? &entry : nullptr),
            c.text);
    }
}

class LQGiftViewControllerTest : public StandinSessionTest
{
protected:
    static constexpr qint64 kSettleMs = 3000;
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        service.api().clearReceived();
        LQUserDefaultsStore::addUserDefaultsWithKey(counterKey(), "3");
        LQRouter::shared().zone = [this](const QString &uid) { zones << uid; };
    }
    void TearDown() override
    {
        // Lets running animations (page scrolls, toasts) end on this test's clock.
        advance(kSettleMs);
        LQRouter::reset();
        StandinSessionTest::TearDown();
    }
    static QString counterKey() { return LQBadgeCounts::giftAwardCountKey("10001"); }

    std::shared_ptr<LQGiftViewController> openScreen()
    {
        auto screen = std::make_shared<LQGiftViewController>();
        window->setRootViewController(std::make_shared<ui::NavigationController>(screen));
        window->layoutIfNeeded();
        return screen;
    }
    // Waits for `count` requests of the record, then for their answers to land.
    void answered(int count)
    {
        ASSERT_TRUE(
            lqtest::waitUntil([&] { return sent("gift/giftrecord.html").size() >= count; }));
        lqtest::waitUntil([] { return false; }, 150);
        advance(0);
    }
    QStringList sentPages()
    {
        QStringList pages;
        for (const QVariantMap &params : sent("gift/giftrecord.html"))
            pages << params.value("page").toString() + "/" + params.value("pageSize").toString();
        return pages;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    QStringList zones;
};

TEST_F(LQGiftViewControllerTest, OpeningClearsTheCounterAndTheFooterPagesUntilAnEmptyPage)
{
    auto screen = openScreen();
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(counterKey()).toString(), "0");
    answered(1);
    EXPECT_EQ(screen->title(), "礼物消息");
    EXPECT_EQ(screen->gifs().size(), 60);
    EXPECT_EQ(screen->footer().label().text(), "加载更多礼物消息");
    screen->footer().beginRefreshing();
    answered(2);
    EXPECT_EQ(screen->gifs().size(), 75);
    screen->footer().beginRefreshing();
    answered(3);
    EXPECT_EQ(screen->gifs().size(), 75);
    EXPECT_EQ(screen->footer().state(), ui::RefreshComponent::State::NoMoreData);
    EXPECT_EQ(screen->footer().label().text(), "没有更多礼物了");
    EXPECT_EQ(sentPages(), (QStringList { "1/60", "2/60", "3/60" }));
    EXPECT_EQ(screen->emptyView(), nullptr);

    ui::TableView &table = screen->tableView();
    table.setContentOffset({ 0, 0 });
    table.layoutIfNeeded();
    window->tap(table.convertPointTo(table.rectForRowAtIndexPath({ 0, 1 }).center(), window.get()));
    EXPECT_EQ(zones, QStringList { "10102" }) << "a row opens its sender's space";
}

TEST_F(LQGiftViewControllerTest, ARefusedPageKeepsTheRowsAndAsksForTheSamePageAgain)
{
    service.api().refuseNext("gift/giftrecord.html", 1, -40, "服务器繁忙");
    auto screen = openScreen();
    answered(1);
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(counterKey()).toString(), "0")
        << "cleared although the first page was refused";
    EXPECT_TRUE(screen->gifs().isEmpty());
    EXPECT_EQ(screen->footer().state(), ui::RefreshComponent::State::Idle);
    screen->footer().beginRefreshing();
    answered(2);
    EXPECT_EQ(screen->gifs().size(), 60);
    service.api().refuseNext("gift/giftrecord.html", 1, -40, "服务器繁忙");
    screen->footer().beginRefreshing();
    answered(3);
    EXPECT_EQ(screen->gifs().size(), 60) << "the rows stay";
    screen->footer().beginRefreshing();
    answered(4);
    EXPECT_EQ(sentPages(), (QStringList { "1/60", "1/60", "2/60", "2/60" }));
    EXPECT_EQ(screen->gifs().size(), 75);
}

TEST_F(LQGiftViewControllerTest, TheFirstRowHasATopLineAndTheLastLineSpansTheRow)
{
    auto screen = openScreen();
    answered(1);
    ui::TableView &table = screen->tableView();
    struct Case {
        int row;
        bool topLine;
        qreal lineX;
    } cases[] = { { 0, true, 8 + 44 + 8 }, { 1, false, 8 + 44 + 8 }, { 59, false, 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        table.scrollToRowAtIndexPath({ 0, c.row }, ui::TableView::ScrollPosition::Middle, false);
        table.layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<LQYaoXinGitTableViewCell>(
            table.cellForRowAtIndexPath({ 0, c.row }));
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->viewWithTag(LQYaoXinGitTableViewCell::kTopLineTag) != nullptr, c.topLine);
        EXPECT_EQ(cell->separator().frame().x(), c.lineX);
        if (c.lineX == 0) {
            EXPECT_EQ(cell->separator().frame().width(), 375);
        }
    }
}

} // namespace

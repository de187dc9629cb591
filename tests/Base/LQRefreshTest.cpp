/*
 * Checks a pull header and an automatic footer placed in a scroll view, on a clock that the test
 * moves by hand. The header is taken from pull frames through refreshing and success frames to its
 * delayed closing, the footer through its texts and spinner. The fixture supplies the window, the
 * scroll view and a refresh counter, and each test adds its own control before driving it.
 */
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TestSupport.h"
#include "Window.h"

namespace
{

using State = ui::RefreshComponent::State;

class LQRefreshTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // The screen is shared by the whole process, so it is reset before the window takes its
        // size; the expected frames below rely on a width of 375.
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
        scroll = std::make_shared<ui::ScrollView>(window->bounds());
        scroll->setContentSize({ 375, 2000 });
        window->addSubview(scroll);
    }
    void TearDown() override
    {
        scroll.reset();
        window.reset();
        ClockTest::TearDown();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    int refreshes = 0;
};

TEST_F(LQRefreshTest, PullFramesFollowThePercentage)
{
    auto header = std::make_shared<LQRefreshHeader>();
    scroll->addSubview(header);
    EXPECT_EQ(header->frame().height(), 50);
    EXPECT_EQ(header->loadingImageName(), "pull_down00");
    EXPECT_EQ(header->releaseArray().back(), "release_refresh_30");
    EXPECT_EQ(header->loadSuccessArray().back(), "loadsuc_13");
    // Frames stop at the last one: 1.0 and 2.5 both give pull_down17, so pulling past the full
    // distance must not ask for a higher number.
    const struct {
        qreal percent;
        const char *frame;
    } cases[] = { { 0.5, "pull_down09" }, { 0.06, "pull_down01" }, { 1.0, "pull_down17" },
        { 2.5, "pull_down17" } };
    for (const auto &c : cases) {
        header->setPullingPercent(c.percent);
        EXPECT_EQ(header->loadingImageName(), c.frame) << c.percent;
    }
    header->layoutIfNeeded();
    // The image is centred in the 375 x 50 header: (375 - 30) / 2 = 172.5 across and (50 - 30) / 2
    // = 10 down.
    EXPECT_EQ(header->loadingImageView().frame(), QRectF(172.5, 10, 30, 30));
    // The backdrop ends at -250 + 300 = 50, the header's lower edge, and reaches 250 points above
    // it to cover a long pull.
    EXPECT_EQ(header->freshBackView().frame(), QRectF(0, -250, 375, 300));
    EXPECT_EQ(header->freshBackView().backgroundColor(), QColor("#F4F4F4"));
}

TEST_F(LQRefreshTest, EndingPlaysTheSuccessFramesAndClosesLater)
{
    auto header = std::make_shared<LQRefreshHeader>([this] { ++refreshes; });
    scroll->addSubview(header);
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 1);
    advance(400);
    EXPECT_TRUE(header->loadingImageName().startsWith("release_refresh_"));
    EXPECT_EQ(scroll->contentOffset().y(), -50);

    header->endRefreshing();
    EXPECT_EQ(header->loadingImageName(), "loadsuc_00");
    advance(700);
    EXPECT_EQ(header->loadingImageName(), "loadsuc_13");
    EXPECT_EQ(header->state(), State::Refreshing) << "open until 1.2 s passed";
    header->endRefreshing();
    // This is 1100 ms after the second end but 1800 ms after the first, so a wait left over from
    // the first would have closed the header by now. Another 200 ms make 1300, past the 1.2 s.
    advance(1100);
    EXPECT_EQ(header->state(), State::Refreshing) << "a second end restarts the wait";
    advance(200);
    EXPECT_EQ(header->state(), State::Idle);
    // The state turns idle before the scroll view is back in place; the extra 500 ms cover the
    // slide from -50 to 0.
    advance(500);
    EXPECT_EQ(scroll->contentOffset().y(), 0);

    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle) << "ending an idle header does nothing";
}

TEST_F(LQRefreshTest, FooterTextsAndSpinnerFollowTheState)
{
    auto footer = std::make_shared<LQRefreshAutoFooter>([this] { ++refreshes; });
    scroll->addSubview(footer);
    footer->layoutIfNeeded();
    EXPECT_EQ(footer->frame().height(), 35);
    EXPECT_EQ(footer->label().text(), "松手加载更多数据");
    footer->beginRefreshing();
    EXPECT_EQ(footer->label().text(), "加载更多包房...");
    EXPECT_TRUE(footer->loading().isAnimating());
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->label().text(), "没有更多包房了");
    EXPECT_FALSE(footer->loading().isAnimating());
    EXPECT_TRUE(footer->loading().isHidden()) << "no spinner without more data";
    footer->resetNoMoreData();
    EXPECT_EQ(footer->label().text(), "松手加载更多数据");
    // Spinning, the spinner ends where the centred text begins.
    footer->beginRefreshing();
    footer->layoutIfNeeded();
    const qreal textWidth = footer->label().sizeThatFits(footer->bounds().size()).width();
    EXPECT_GT(textWidth, 0);
    // For a text 100 points wide, the spinner's right edge would be (375 - 100) / 2 = 137.5, while
    // the text itself stays centred at 187.5.
    EXPECT_DOUBLE_EQ(footer->loading().frame().right(), (375 - textWidth) / 2);
    EXPECT_DOUBLE_EQ(footer->label().frame().center().x(), 375 / 2.0);
}

} // namespace

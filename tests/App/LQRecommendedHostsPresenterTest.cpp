// Push 5000's page over the current tab: presented at once when there is a
// tab, else looked for again every 0.5 s, and dropped after 20 looks.
#include "LQRecommendedHostsPresenter.h"
#include "AppTestSupport.h"
#include "LQRecommendedHosterView.h"
#include "LQYaoxinRecommendedViewController.h"
#include "NavigationController.h"
#include "Window.h"

namespace
{

class RecommendedHostsPresenterTest : public apptest::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window->makeKeyAndVisible();
        window->setRootViewController(nav);
        window->layoutIfNeeded();
    }
    // The page is presented inside a navigation controller of its own, so it is found as that
    // controller's top page. Null when nothing is presented or something else is.
    LQYaoxinRecommendedViewController *presentedPage() const
    {
        auto *presented = dynamic_cast<ui::NavigationController *>(nav->presentedViewController());
        return presented
            ? dynamic_cast<LQYaoxinRecommendedViewController *>(presented->topViewController())
            : nullptr;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::NavigationController> nav
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    const QVariantList list { QVariantMap { { "uid", "1" }, { "nickname", "甲" } },
        QVariantMap { { "uid", "2" }, { "nickname", "乙" } } };
};

TEST_F(RecommendedHostsPresenterTest, WithoutATabItLooksAgainEveryHalfSecond)
{
    int looks = 0;
    bool tabReady = false;
    // The lookup counts its calls, so looks tells how often the presenter asked for a tab.
    LQRecommendedHostsPresenter::present(list, [&]() -> ui::NavigationController * {
        ++looks;
        return tabReady ? nav.get() : nullptr;
    });
    // The first look happens inside present() itself, before the clock moves.
    EXPECT_EQ(looks, 1);
    // Stops one millisecond short of the interval, so the next step pins the second look to 500 ms
    // exactly.
    advance(499);
    EXPECT_EQ(looks, 1);
    advance(1);
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(presentedPage(), nullptr);
    // The tab appears between looks and is noticed at the third, 1000 ms after the start.
    tabReady = true;
    advance(500);
    EXPECT_EQ(looks, 3);
    advance(600);
    ASSERT_NE(presentedPage(), nullptr);
    ASSERT_NE(presentedPage()->recommendedView(), nullptr);
    EXPECT_EQ(presentedPage()->recommendedView()->dataSource().size(), 2);
    // Time enough for ten more looks, had the presenter gone on.
    advance(5000);
    EXPECT_EQ(looks, 3) << "found: no more looks";
}

TEST_F(RecommendedHostsPresenterTest, NoTabAfterTwentyLooksDropsThePage)
{
    int looks = 0;
    LQRecommendedHostsPresenter::present(list, [&]() -> ui::NavigationController * {
        ++looks;
        return nullptr;
    });
    // At one look each half second, a minute would hold 121 looks. With a limit of twenty, the
    // last falls at 9.5 s, so the count also shows that the looking ended.
    advance(60'000);
    EXPECT_EQ(looks, LQRecommendedHostsPresenter::kMaxAttempts);
}

} // namespace

// The messages tab's root: the pager, its appearance cycle and the drop menu.
#include "Button.h"
#include "ImageView.h"
#include "LQTarvoViewController.h"
#include "LQTitleView.h"
#include "LQYaoXinTableView.h"
#include "NavigationController.h"
#include "ScrollView.h"
#include "ViewController.h"
#include "Window.h"
#include "YaoXinTestSupport.h"

namespace {

class LQTarvoViewControllerTest : public YaoXinRowsTest {
protected:
    void SetUp() override
    {
        YaoXinRowsTest::SetUp();
        window->makeKeyAndVisible();
        tab = std::make_shared<LQTarvoViewController>();
        nav = std::make_shared<ui::NavigationController>(tab);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(0);
    }
    void swipeLeft()
    {
        window->touchDown(1, {330, 300});
        for (int x = 300; x >= 30; x -= 30) {
            advance(16);
            window->touchMove(1, {qreal(x), 300});
        }
        window->touchUp(1, {30, 300});
        advance(600);
    }
    void tapTitle(int index)
    {
        tab->titleView()->buttons().at(index)->sendActionsForControlEvents(ui::Control::TouchUpInside);
        advance(LQTarvoViewController::kPageScrollSec * 1000 + 100);
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQTarvoViewController> tab;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(LQTarvoViewControllerTest, OnlyTheTitleSwitchChangesThePage)
{
    ASSERT_TRUE(tab->scrView());
    EXPECT_EQ(tab->scrView()->frame(), QRectF(0, 0, 375, 667 - 49 - 64));
    EXPECT_EQ(tab->yaoGroupTableView()->frame().x(), 2 * 375) << "the group page sits past the two pages";
    swipeLeft();
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(0, 0));
    tapTitle(1);
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(375, 0));
    tapTitle(0);
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(0, 0));
}

TEST_F(LQTarvoViewControllerTest, ThePageSurvivesLeavingAndTheListReloadsOnReturn)
{
    EXPECT_FALSE(tab->isPushedToOtherVC());
    tapTitle(1);
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    advance(600);
    EXPECT_TRUE(tab->isPushedToOtherVC());
    chat("20070", 2);
    const int posted = int(totals.size());
    nav->popViewController(false);
    advance(600);
    EXPECT_FALSE(tab->isPushedToOtherVC());
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(375, 0));
    EXPECT_EQ(tab->yaoxinTableView()->dataArray().size(), 1) << "reloaded while it came back";
    EXPECT_GT(totals.size(), posted);
}

TEST_F(LQTarvoViewControllerTest, TheDropMenuIsBuiltOnTheKeyWindowWhenAskedFor)
{
    EXPECT_EQ(tab->bgView(), nullptr) << "nothing builds it on its own";
    ui::ImageView &menu = tab->downMenuImageview();
    EXPECT_EQ(menu.superview(), window.get());
    ASSERT_TRUE(tab->bgView());
    EXPECT_EQ(tab->bgView()->superview(), window.get());
    EXPECT_TRUE(tab->bgView()->isHidden());
    EXPECT_EQ(menu.frame().size(), QSizeF(94.95, 0));
    ASSERT_TRUE(tab->buildGroupBtn() && tab->addFriendBtn());
    EXPECT_EQ(tab->buildGroupBtn()->title(), "新建群");
    EXPECT_EQ(tab->addFriendBtn()->title(), "添加好友");
    EXPECT_EQ(tab->addFriendBtn()->frame().y(), tab->buildGroupBtn()->frame().bottom());
    EXPECT_EQ(&tab->downMenuImageview(), &menu) << "made once";

    // Shown by hand, then hidden as a tap on the black view does.
    tab->bgView()->setHidden(false);
    tab->bgView()->setAlpha(0.3);
    menu.setFrame({200, 64, 94.95, 94});
    ASSERT_EQ(window->hitTest({20, 500}, nullptr), tab->bgView());
    EXPECT_EQ(tab->bgView()->gestureRecognizers().size(), 1u);
    tab->hideMenu();
    advance(LQTarvoViewController::kMenuHideSec * 1000 + 500);
    EXPECT_TRUE(tab->bgView()->isHidden());
    EXPECT_EQ(menu.frame().height(), 0);
}

} // namespace

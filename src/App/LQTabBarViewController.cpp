/*
 * Turns a tab selection, made by a tap or from code, into the look of a custom bar laid over the
 * tab bar and into the notifications that go with a tab. Both routes meet in selected(), which
 * compares the new index with the one the shared helper still holds and only then stores the new
 * one. The custom bar exists once viewDidLoad has run, so selected() asks for the view before it
 * touches a button.
 */
#include "LQTabBarViewController.h"

#include "KeyframeAnimation.h"
#include "LQCustomTabBar.h"
#include "LQMainViewControllerHelper.h"
#include "LQNotificationCenter.h"
#include "LQThemeImageCenter.h"
#include "LayerAnimator.h"
#include "Screen.h"

namespace
{
constexpr qreal kShakeSec = 1.0;
constexpr qreal kHairlineMaxHeight = 0.5;
} // namespace

LQTabBarViewController::LQTabBarViewController() = default;
LQTabBarViewController::~LQTabBarViewController() = default;

void LQTabBarViewController::viewDidLoad()
{
    ui::TabBarController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    setDelegate(this);
    initCustomTabBar();
}

void LQTabBarViewController::initCustomTabBar()
{
    // The width is taken from the screen once, when the view loads; nothing here resizes the bar
    // later.
    m_customTabBar = std::make_shared<LQCustomTabBar>(
        QRectF(0, 0, ui::Screen::main().bounds().width(), LQCustomTabBar::kHeight));
    tabBar().addSubview(m_customTabBar);
    tabBar().setTranslucent(false);
    tabBar().setBarTintColor(Qt::white);
}

void LQTabBarViewController::viewDidAppear(bool animated)
{
    ui::TabBarController::viewDidAppear(animated);
    // Only a line of at most half a point is hidden; a missing or thicker one is left alone.
    if (ui::View *line = tabBar().hairline(); line && line->height() <= kHairlineMaxHeight)
        line->setHidden(true);
}

void LQTabBarViewController::setSelectedIndex(int index)
{
    // The index is read back after the base class has handled it, so the buttons and the helper
    // follow only a selection that took effect.
    ui::TabBarController::setSelectedIndex(index);
    if (selectedIndex() == index)
        selected(index, false);
}

void LQTabBarViewController::didSelectViewController(
    ui::TabBarController &, ui::ViewController &controller)
{
    // The delegate call names a controller, not an index, so the index is found by comparing
    // addresses.
    const auto &tabs = viewControllers();
    for (int i = 0; i < int(tabs.size()); ++i) {
        if (tabs[i].get() == &controller)
            selected(i, true);
    }
}

void LQTabBarViewController::selected(int index, bool byUser)
{
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    // Must be read before the helper is updated at the end, or every selection would look like a
    // repeated one.
    const int previous = helper.currentNavigationContrller();
    // Called for its side effect: loading the view creates m_customTabBar, which the next line
    // dereferences. A selection made from code can come before the view was ever shown.
    view();
    LQCustomTabBar &bar = *m_customTabBar;
    const ui::Image tabImage = ui::Image::named("tabImage");
    switch (index) {
    case TabYaoXin:
        addAnimationShakeToView(bar.yaoXinBtn());
        bar.vevOzevBtn()->setImage(tabImage);
        bar.yaoXinBtn()->setSelected(true);
        bar.yaoYouBtn()->setSelected(false);
        // byUser is not asked here, so selecting tab 0 from code while the helper already holds 0
        // refreshes too.
        if (previous == TabYaoXin)
            LQNotificationCenter::sendNotificationWithName("YaoXinRefreshAnimation");
        break;
    case TabVevOzev: {
        auto &theme = LQThemeImageCenter::sharedCenter();
        bar.vevOzevBtn()->setImage(theme.isTabBarCenterImageOn()
                ? theme.tabBarCenterImage_highlight()
                : ui::Image::named("tabImage_60"));
        bar.vevOzevBtn()->setImage(tabImage);
        bar.yaoXinBtn()->setSelected(false);
        bar.yaoYouBtn()->setSelected(false);
        // Needs both a tap and a repeat: going from tab 0 to tab 1 only switches, and a second tap
        // on 1 sends this.
        if (byUser && previous == TabVevOzev)
            LQNotificationCenter::sendNotificationWithName("VevOzevStartLive");
        break;
    }
    case TabZone:
        addAnimationShakeToView(bar.yaoYouBtn());
        bar.yaoYouBtn()->setSelected(true);
        bar.yaoXinBtn()->setSelected(false);
        bar.vevOzevBtn()->setImage(tabImage);
        LQNotificationCenter::sendNotificationWithName("ZoneInfoRefresh");
        break;
    default:
        // An index outside the three tabs leaves the buttons and the helper's index as they were.
        return;
    }
    helper.setCurrentNavigationContrller(index);
}

void LQTabBarViewController::addAnimationShakeToView(ui::View *view)
{
    if (!view)
        return;
    auto shake = std::make_shared<ui::KeyframeAnimation>("transform.scale");
    // The scale swings around 1.0 with shrinking steps, from 1.1 and 0.9 down to 1.01 and 0.99,
    // and ends at 1.0 so the view finishes at its own size.
    shake->values = { 1.05, 1.1, 0.9, 1.075, 0.925, 1.05, 0.95, 1.025, 0.975, 1.01, 0.99, 1.0 };
    shake->durationSec = kShakeSec;
    shake->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
    ui::LayerAnimator::shared().add(*view, shake);
}

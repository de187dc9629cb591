/*
 * Hosts the friend group list under a navigation bar with a search button. The list and the screen
 * share one flag, isPushedToOtherVC: the list reads and sets it through two callbacks, and the
 * screen's appearance methods reset it on return and set it on leaving.
 */
#include "LQYaoYouMainViewController.h"

#include "Button.h"
#include "LQSearchViewController.h"
#include "NavigationController.h"
#include "YaoYouGroupTableView.h"

namespace
{
constexpr QSizeF kOlderFriendsSearchSize { 40, 30 };
} // namespace

LQYaoYouMainViewController::LQYaoYouMainViewController() = default;

LQYaoYouMainViewController::~LQYaoYouMainViewController() = default;

void LQYaoYouMainViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initNav();
    initTableView();
}

void LQYaoYouMainViewController::initNav()
{
    setTitle(QStringLiteral("耀友"));
    auto search = std::make_shared<ui::Button>(QRectF(QPointF(), kOlderFriendsSearchSize));
    search->setImage(ui::Image::named(QStringLiteral("icon_search")));
    search->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { searchBtnClick(); });
    addRightNavigationButtonWithArray({ search });
    enableNavigationBackWithPopFunction(BackPop, true);
}

void LQYaoYouMainViewController::initTableView()
{
    // The screen's view starts under the navigation bar.
    m_yaoYouGroupTableView = std::make_shared<YaoYouGroupTableView>(view()->bounds());
    // The list gets access to the flag by callbacks instead of a pointer to the screen. Both
    // capture this, so they must not be called after the screen is destroyed.
    m_yaoYouGroupTableView->isPushedToOtherVC = [this] { return isPushedToOtherVC; };
    m_yaoYouGroupTableView->setIsPushedToOtherVC
        = [this](bool pushed) { isPushedToOtherVC = pushed; };
    view()->addSubview(m_yaoYouGroupTableView);
}

void LQYaoYouMainViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    // A layout pass before viewDidLoad has built the list finds a null pointer here.
    if (m_yaoYouGroupTableView)
        m_yaoYouGroupTableView->setFrame(view()->bounds());
}

void LQYaoYouMainViewController::searchBtnClick()
{
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(std::make_shared<LQSearchViewController>(), true);
}

void LQYaoYouMainViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // Lets the list open another screen again after the user comes back.
    isPushedToOtherVC = false;
}

void LQYaoYouMainViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    // Covers departures the list did not start itself, such as the push of the search screen.
    isPushedToOtherVC = true;
}

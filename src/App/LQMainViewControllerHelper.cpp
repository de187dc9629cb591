/*
 * Owns the signed-in interface as one set of shared objects that are created together and released
 * together. Creation works from the inside out: tab roots, their navigation controllers, the tab
 * bar, the left menu, then the drawer around both, which becomes the window's root. The stored tab
 * index decides which navigation controller other code gets when it wants to open a screen, so it
 * has to follow the selected tab. Opening the drawer fully also refreshes the user's data, which
 * the left menu then shows.
 */
#include "LQMainViewControllerHelper.h"

#include "DrawerController.h"
#include "LQBoardRoutes.h"
#include "LQLeftSliderMainViewController.h"
#include "LQLoginCacheOperate.h"
#include "LQMainViewController.h"
#include "LQNotificationCenter.h"
#include "LQTabBarViewController.h"
#include "LQTarvoViewController.h"
#include "LQVevOzevHomeViewController.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"
#include "Screen.h"
#include "Window.h"

namespace
{
constexpr qreal kBezelWidth = 50;
constexpr qreal kShadowRadius = 5;
constexpr qreal kShadowOpacity = 0.8;
const QColor kShadowColor { Qt::lightGray };

std::shared_ptr<LQMainViewController> makeTabRoot(
    const QString &title, int tag, std::shared_ptr<LQMainViewController> root)
{
    root->setTitle(title);
    root->tabBarItem().tag = tag;
    return root;
}

// The rooms tab's root: the tab root's head button and drawer around the rooms
// home, whose start-live button it shows in its own navigation bar.
class LQVevOzevTabRoot : public LQMainViewController
{
public:
    // Created with the root rather than when the view loads, so vevOzevHome() can return it before
    // the tab has ever been shown.
    std::shared_ptr<LQVevOzevHomeViewController> home
        = std::make_shared<LQVevOzevHomeViewController>();

protected:
    void viewDidLoad() override
    {
        LQMainViewController::viewDidLoad();
        addChildViewController(home);
        view()->addSubview(home->view());
        LQBoardRoutes::offerBoardsPage(*home);
        // The bar buttons are copied once, here; the title view is instead set again each time the
        // home reports a change.
        navigationItem().setRightBarButtonItems(home->navigationItem().rightBarButtonItems());
        // The home's titles ("直播", "榜单") move its pager from this bar.
        showHomeTitles();
        home->titleViewChanged = [this] { showHomeTitles(); };
    }
    void viewDidLayoutSubviews() override
    {
        LQMainViewController::viewDidLayoutSubviews();
        home->view()->setFrame(view()->bounds());
    }

private:
    void showHomeTitles() { navigationItem().setTitleView(home->navigationItem().titleViewPtr()); }
};
} // namespace

LQMainViewControllerHelper &LQMainViewControllerHelper::defaultHelper()
{
    static LQMainViewControllerHelper helper;
    return helper;
}

void LQMainViewControllerHelper::createMainViewController()
{
    // Set apart from the tab bar's own selection further down; both must name the same tab.
    m_current = TabVevOzev;
    m_yaoXinVC
        = makeTabRoot(QStringLiteral("耀信"), TabYaoXin, std::make_shared<LQTarvoViewController>());
    m_vevOzevVC
        = makeTabRoot(QStringLiteral("直播"), TabVevOzev, std::make_shared<LQVevOzevTabRoot>());
    auto zone = std::make_shared<LQZoneViewController>();
    zone->setIsFromMain(true);
    m_zoneVC = makeTabRoot(QStringLiteral("我的"), TabZone, zone);
    m_navYaoXin = std::make_shared<ui::NavigationController>(m_yaoXinVC);
    m_navVevOzev = std::make_shared<ui::NavigationController>(m_vevOzevVC);
    m_navZone = std::make_shared<ui::NavigationController>(m_zoneVC);
    m_tabBarController = std::make_shared<LQTabBarViewController>();
    // The order must match the Tab values, because they serve as indices: TabVevOzev is 1 and so
    // selects the second entry.
    m_tabBarController->setViewControllers({ m_navYaoXin, m_navVevOzev, m_navZone });
    m_tabBarController->setSelectedIndex(TabVevOzev);
    m_leftSliderVC = std::make_shared<LQLeftSliderMainViewController>();
    // makeDrawer reads both the tab bar and the left menu from the members, so they have to be set
    // before this call.
    m_leftSliderController = makeDrawer();
    // The window is held weakly; if none was set or it has gone, the interface is still built but
    // is not put on a screen.
    if (auto window = m_window.lock())
        window->setRootViewController(m_leftSliderController);
}

std::shared_ptr<ui::DrawerController> LQMainViewControllerHelper::makeDrawer()
{
    auto drawer = std::make_shared<ui::DrawerController>(m_tabBarController, m_leftSliderVC);
    drawer->setOpenGestureMode(ui::DrawerController::OpenPanningBezel);
    drawer->setBezelWidth(kBezelWidth);
    drawer->setCloseGestureMode(ui::DrawerController::CloseAll);
    // The same two thirds as the left menu's own width, 240 on a screen 360 wide.
    drawer->setMaximumLeftDrawerWidth(ui::Screen::main().bounds().width() / 3 * 2);
    drawer->setCentreShadow(kShadowColor, kShadowOpacity, kShadowRadius);
    drawer->setVisualStateCallback([](ui::DrawerController &, qreal visibleFraction) {
        // The callback also reports part-way positions, such as 0.5, and these are ignored. At
        // exactly 1.0 the user's data is requested, and the notification sent on its arrival makes
        // the left menu redraw its header.
        if (visibleFraction != 1.0)
            return;
        LQLoginCacheOperate::getUserInfosWithType(
            3,
            [](const auto &) { LQNotificationCenter::sendNotificationWithName("UserInfosUpdate"); },
            nullptr);
    });
    return drawer;
}

// Releases this helper's hold on every part. The window reference is kept, so
// createMainViewController can be called again for the next sign-in.
void LQMainViewControllerHelper::dismissMainViewController()
{
    // Done while the pointer is still held, since it is the key by which the observer is removed.
    if (m_vevOzevVC)
        LQNotificationCenter::removeNotificationWithObserver(m_vevOzevVC.get());
    m_yaoXinVC.reset();
    m_vevOzevVC.reset();
    m_zoneVC.reset();
    m_navYaoXin.reset();
    m_navVevOzev.reset();
    m_navZone.reset();
    m_tabBarController.reset();
    m_leftSliderVC.reset();
    m_leftSliderController.reset();
}

// Goes through all three tabs, not just the current one, as a screen may have been presented from
// a tab that is no longer selected.
void LQMainViewControllerHelper::dismissModalVC()
{
    for (const auto &nav : { m_navYaoXin, m_navZone, m_navVevOzev }) {
        if (nav)
            nav->dismissViewController(true);
    }
}

// The pointer is borrowed: the helper keeps ownership, and it is not to be held past
// dismissMainViewController.
ui::NavigationController *LQMainViewControllerHelper::currentNavigationController() const
{
    switch (m_current) {
    case TabYaoXin:
        return m_navYaoXin.get();
    case TabVevOzev:
        return m_navVevOzev.get();
    case TabZone:
        return m_navZone.get();
    default:
        return nullptr;
    }
}

ui::NavigationController *LQMainViewControllerHelper::topNavigationController() const
{
    ui::NavigationController *top = currentNavigationController();
    // Screens are presented from the root of their controller tree.
    ui::ViewController *root = top;
    // Climbs from the tab's navigation controller through its parents to the outermost one, where
    // the chain of presented screens starts.
    while (root && root->parentViewController())
        root = root->parentViewController();
    // Follows the chain to its end, and the last navigation controller met wins. If a navigation
    // controller is presented and a plain screen over it, the result is that navigation
    // controller; with none in the chain it stays the current tab's. Without an interface the root
    // is null, the loop is skipped and null is returned.
    for (ui::ViewController *presented = root ? root->presentedViewController() : nullptr;
         presented; presented = presented->presentedViewController()) {
        if (auto *navigation = dynamic_cast<ui::NavigationController *>(presented))
            top = navigation;
    }
    return top;
}

LQVevOzevHomeViewController *LQMainViewControllerHelper::vevOzevHome() const
{
    // The member has the base type, so the cast reaches the home; it gives null for a null pointer
    // too, which covers the time before creation and after dismissal.
    const auto *root = dynamic_cast<const LQVevOzevTabRoot *>(m_vevOzevVC.get());
    return root ? root->home.get() : nullptr;
}

#pragma once

#include <memory>

namespace ui
{
class DrawerController;
class NavigationController;
class Window;
} // namespace ui
class LQLeftSliderMainViewController;
class LQMainViewController;
class LQTabBarViewController;
class LQVevOzevHomeViewController;

// Builds the signed-in user's main interface (a left drawer around the
// messages, rooms and personal-space tabs), keeps its parts and the index of
// the current tab, and drops them at sign-out.
class LQMainViewControllerHelper
{
public:
    enum Tab { TabYaoXin = 0, TabVevOzev = 1, TabZone = 2 };

    static LQMainViewControllerHelper &defaultHelper();

    // The window whose root the main interface becomes.
    void setWindow(std::weak_ptr<ui::Window> window) { m_window = std::move(window); }
    void createMainViewController();
    void dismissMainViewController();
    void dismissModalVC();

    int currentNavigationContrller() const { return m_current; }
    void setCurrentNavigationContrller(int index) { m_current = index; }
    // The current tab's navigation controller; null outside 0..2 or without an interface.
    ui::NavigationController *currentNavigationController() const;
    // Where a screen opened from anywhere goes so that it shows on top: the
    // last navigation controller presented over the main interface (the
    // live screen's), else the current tab's.
    ui::NavigationController *topNavigationController() const;

    const std::shared_ptr<LQMainViewController> &yaoXinVC() const { return m_yaoXinVC; }
    const std::shared_ptr<LQMainViewController> &vevOzevVC() const { return m_vevOzevVC; }
    // The rooms home inside the rooms tab's root; null before the main interface.
    LQVevOzevHomeViewController *vevOzevHome() const;
    const std::shared_ptr<LQMainViewController> &zoneVC() const { return m_zoneVC; }
    const std::shared_ptr<ui::NavigationController> &navYaoXin() const { return m_navYaoXin; }
    const std::shared_ptr<ui::NavigationController> &navVevOzev() const { return m_navVevOzev; }
    const std::shared_ptr<ui::NavigationController> &navZone() const { return m_navZone; }
    const std::shared_ptr<LQTabBarViewController> &tabBarController() const
    {
        return m_tabBarController;
    }
    const std::shared_ptr<LQLeftSliderMainViewController> &leftSliderVC() const
    {
        return m_leftSliderVC;
    }
    const std::shared_ptr<ui::DrawerController> &leftSliderController() const
    {
        return m_leftSliderController;
    }

private:
    LQMainViewControllerHelper() = default;
    std::shared_ptr<ui::DrawerController> makeDrawer();

    std::weak_ptr<ui::Window> m_window;
    std::shared_ptr<LQMainViewController> m_yaoXinVC;
    std::shared_ptr<LQMainViewController> m_vevOzevVC;
    std::shared_ptr<LQMainViewController> m_zoneVC;
    std::shared_ptr<ui::NavigationController> m_navYaoXin;
    std::shared_ptr<ui::NavigationController> m_navVevOzev;
    std::shared_ptr<ui::NavigationController> m_navZone;
    std::shared_ptr<LQTabBarViewController> m_tabBarController;
    std::shared_ptr<LQLeftSliderMainViewController> m_leftSliderVC;
    std::shared_ptr<ui::DrawerController> m_leftSliderController;
    int m_current = 0;
};

#pragma once

#include "TabBarController.h"

class LQCustomTabBar;

// The centre of the main interface: the messages, rooms and personal-space
// tabs under the custom bar. A selection keeps the helper's current tab
// index; a second tap on the messages or rooms tab becomes that tab's
// action, and every selection of the personal space makes it reload.
class LQTabBarViewController : public ui::TabBarController, private ui::TabBarControllerDelegate
{
public:
    enum Tab { TabYaoXin = 0, TabVevOzev = 1, TabZone = 2 };

    LQTabBarViewController();
    ~LQTabBarViewController() override;

    LQCustomTabBar *customTabBar() const { return m_customTabBar.get(); }
    // Selection from code: like a tap, except that the rooms tab never
    // starts a broadcast.
    void setSelectedIndex(int index);
    static void addAnimationShakeToView(ui::View *view);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void didSelectViewController(ui::TabBarController &, ui::ViewController &controller) override;
    void initCustomTabBar();
    void selected(int index, bool byUser);

    std::shared_ptr<LQCustomTabBar> m_customTabBar;
};

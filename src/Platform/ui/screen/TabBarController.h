#pragma once

#include "TabBar.h"
#include "ViewController.h"

namespace ui
{

class TabBarController;

// Optional questions and news of a tab bar controller; the defaults answer
// as a delegate that lacks the operation would.
class TabBarControllerDelegate
{
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController &, ViewController &) { return true; }
    virtual void didSelectViewController(TabBarController &, ViewController &) { }
};

// Screens side by side behind a tab bar, one shown at a time. A tap on a tab
// asks the delegate, selects and tells it (a tap on the selected navigation
// tab goes back to its root); selecting from code asks and tells no one.
// The bar hides while the selected stack holds a screen that hides it.
class TabBarController : public ViewController
{
public:
    TabBarController();
    ~TabBarController() override;

    void setViewControllers(std::vector<Ptr> controllers);
    const std::vector<Ptr> &viewControllers() const { return childViewControllers(); }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;

    void setDelegate(TabBarControllerDelegate *delegate) { m_delegate = delegate; }
    TabBarControllerDelegate *delegate() const { return m_delegate; }

    TabBar &tabBar();
    // Follows the selected stack's wish for the bar (navigation controllers call it).
    void refreshTabBarVisibility();
    QRectF contentFrame() const;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<ViewController *> childrenForAppearance() const override;

private:
    void select(int index);
    void tapped(int index);
    void syncItems();

    std::shared_ptr<TabBar> m_tabBar;
    TabBarControllerDelegate *m_delegate = nullptr;
    int m_selected = -1;
};

} // namespace ui

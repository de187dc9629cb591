/*
 * Keeps a set of child screens, shows the selected one beneath a tab bar and passes appearance
 * calls to that one alone. Taps arrive through the bar's handler, go past the delegate and end in
 * select(), which code reaches through setSelectedIndex() without the delegate. The tabs are the
 * base class's children and the selection is an index into them, so the two must change together.
 * Tabs and selection may be set before the view exists; loadView() then catches up from the stored
 * state.
 */
#include "TabBarController.h"

#include "LayoutHookView.h"
#include "NavigationController.h"
#include "Screen.h"

#include <algorithm>

namespace ui
{

TabBarController::TabBarController() = default;
TabBarController::~TabBarController() = default;

TabBar &TabBarController::tabBar()
{
    // Loads the view first, because the bar is created in loadView().
    view();
    return *m_tabBar;
}

ViewController *TabBarController::selectedViewController() const
{
    const auto &tabs = childViewControllers();
    return m_selected >= 0 && m_selected < int(tabs.size()) ? tabs[m_selected].get() : nullptr;
}

void TabBarController::loadView()
{
    auto root = std::make_shared<LayoutHookView>(Screen::main().bounds());
    root->setBackgroundColor(Qt::white);
    root->setLayoutHook([this] { viewDidLayoutSubviews(); });
    m_tabBar = std::make_shared<TabBar>();
    m_tabBar->setTapHandler([this](int index) { tapped(index); });
    root->addSubview(m_tabBar);
    setView(root);
    // The bar is new here, so it needs the items and selection that were set before loading.
    syncItems();
    if (ViewController *shown = selectedViewController()) {
        View::Ptr shownView = shown->view();
        // contentFrame() measures the loaded view, which is why setView() has to come first.
        shownView->setFrame(contentFrame());
        root->insertSubviewBelow(shownView, m_tabBar.get());
    }
    refreshTabBarVisibility();
}

void TabBarController::setViewControllers(std::vector<Ptr> controllers)
{
    ViewController *old = selectedViewController();
    const bool shown = appearState() == AppearState::Appeared;
    // The old tab gets its full round of disappearance calls while it is still a child and its
    // index still finds it.
    if (old && shown)
        old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded())
        old->viewIfLoaded()->removeFromSuperview();
    if (old && shown)
        old->endAppearanceTransition();
    // Walks a copy, since each removal erases from the child list itself.
    for (const auto &gone : std::vector<Ptr>(childViewControllers()))
        gone->removeFromParentViewController();
    for (auto &tab : controllers) {
        // Null entries are skipped and later tabs move up: for A, null, B the index of B is 1.
        if (tab)
            addChildViewController(tab);
    }
    // Without this reset an old index of 0 would make select(0) take the new first tab for the
    // outgoing one.
    m_selected = -1;
    syncItems();
    if (!childViewControllers().empty())
        select(0);
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= int(childViewControllers().size()) || index == m_selected)
        return;
    select(index);
}

void TabBarController::select(int index)
{
    // Must be read before the index changes, since it is looked up through m_selected.
    ViewController *from = selectedViewController();
    m_selected = index;
    ViewController *to = selectedViewController();
    if (m_tabBar)
        m_tabBar->setSelectedIndex(index);
    // Before loading only the index is recorded; loadView() inserts the selected tab's view later.
    if (!isViewLoaded())
        return;
    View::Ptr toView = to->view();
    const bool shown
        = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    // Both screens get their "will" call before the views are swapped and their "did" call after,
    // the outgoing one first each time.
    if (shown && from)
        from->beginAppearanceTransition(false, false);
    if (shown)
        to->beginAppearanceTransition(true, false);
    if (from && from->isViewLoaded())
        from->viewIfLoaded()->removeFromSuperview();
    toView->setFrame(contentFrame());
    viewIfLoaded()->insertSubviewBelow(toView, m_tabBar.get());
    refreshTabBarVisibility();
    if (shown && from)
        from->endAppearanceTransition();
    if (shown)
        to->endAppearanceTransition();
}

void TabBarController::tapped(int index)
{
    if (index < 0 || index >= int(childViewControllers().size()))
        return;
    ViewController &target = *childViewControllers()[index];
    // The delegate is asked about a tap on the selected tab too, and a refusal also stops the
    // return to the root screen.
    if (m_delegate && !m_delegate->shouldSelectViewController(*this, target))
        return;
    if (index == m_selected) {
        if (auto *stack = dynamic_cast<NavigationController *>(&target))
            stack->popToRootViewController(true);
    } else {
        select(index);
    }
    if (m_delegate)
        m_delegate->didSelectViewController(*this, target);
}

void TabBarController::syncItems()
{
    if (!m_tabBar)
        return;
    std::vector<TabBarItem> items;
    for (const auto &tab : childViewControllers()) {
        // A navigation tab shows its root screen's item when it has none of its own.
        TabBarItem item = tab->tabBarItem();
        auto *stack = dynamic_cast<NavigationController *>(tab.get());
        // The root's item replaces the stack's item as a whole, badge and tag included. A title or
        // an image on the stack is enough to keep its own.
        if (stack && item.title.isEmpty() && item.image.isNull()
            && !stack->viewControllers().empty())
            item = stack->viewControllers().front()->tabBarItem();
        items.push_back(item);
    }
    m_tabBar->setItems(std::move(items));
    m_tabBar->setSelectedIndex(m_selected);
}

void TabBarController::refreshTabBarVisibility()
{
    if (!m_tabBar)
        return;
    bool hide = false;
    if (auto *stack = dynamic_cast<NavigationController *>(selectedViewController())) {
        const auto &screens = stack->viewControllers();
        // Looks at the whole stack, not just the top screen, so the bar stays hidden while further
        // screens are pushed above the one that hides it.
        hide = std::any_of(screens.begin(), screens.end(),
            [](const Ptr &screen) { return screen->hidesBottomBarWhenPushed(); });
    }
    if (m_tabBar->isHidden() == hide)
        return;
    m_tabBar->setHidden(hide);
    // Showing or hiding an opaque bar changes contentFrame(), so the selected view has to be laid
    // out again.
    viewIfLoaded()->setNeedsLayout();
}

QRectF TabBarController::contentFrame() const
{
    const QRectF area = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::main().bounds();
    // Only a visible, opaque bar takes space: a view 568 high leaves 519 for the content. Under a
    // translucent bar the content runs the full height.
    const bool reserves = m_tabBar && !m_tabBar->isHidden() && !m_tabBar->isTranslucent();
    return reserves ? area.adjusted(0, 0, 0, -TabBar::kHeight) : area;
}

void TabBarController::viewDidLayoutSubviews()
{
    const QRectF area = viewIfLoaded()->bounds();
    m_tabBar->setFrame(QRectF(0, area.bottom() - TabBar::kHeight, area.width(), TabBar::kHeight));
    if (ViewController *shown = selectedViewController(); shown && shown->isViewLoaded())
        shown->viewIfLoaded()->setFrame(contentFrame());
}

std::vector<ViewController *> TabBarController::childrenForAppearance() const
{
    // Narrows the base class's choice to the selected tab, so appearance calls on this controller
    // reach no other tab.
    if (ViewController *shown = selectedViewController())
        return { shown };
    return {};
}

} // namespace ui

/*
 * Checks how screens load, appear and leave when they are a window's root, pushed on a stack, held
 * in tabs or presented over each other. Recording controllers write their appearance calls into
 * one shared list, and the tests compare that list with the exact expected order. Animated changes
 * make some of those calls at once and the rest after the slide, so a test moves the clock on with
 * advance() before it looks at the end state. Other tests cover the bars: their items, their
 * layout, and what happens when a bar outlives its screens.
 */
#include "ScreensTestSupport.h"

#include "NavigationController.h"
#include "TabBarController.h"

using namespace uitest;
using ui::NavigationController;
using ui::TabBarController;
using ui::ViewController;

namespace
{

// The list log collects the calls of the screens a test makes. Tests clear it between steps, so
// each comparison holds just the calls since the last clear, in order across the screens.
class ViewControllerTest : public AnimationTest
{
protected:
    // The screens of a test are given the same log, which is what makes the order between two of
    // them visible.
    std::shared_ptr<RecordingController> screen(const QString &name)
    {
        return std::make_shared<RecordingController>(name, log);
    }
    // Shows a controller as the window's root and forgets what that logged.
    void showRoot(const ViewController::Ptr &root)
    {
        window->setRootViewController(root);
        log.clear();
    }
    QStringList log;
};

TEST_F(ViewControllerTest, RootScreenLoadsOnceAndAppearsReplacedRootDisappears)
{
    auto a = screen("A");
    auto b = screen("B");
    window->setRootViewController(a);
    window->setRootViewController(b);
    // The old root finishes disappearing before the new one even loads its view, so there is no
    // overlap as there is in a push.
    EXPECT_EQ(log,
        QStringList({ "A.didLoad", "A.willAppear", "A.didAppear", "A.willDisappear",
            "A.didDisappear", "B.didLoad", "B.willAppear", "B.didAppear" }));
    EXPECT_EQ(b->view()->superview(), window.get());
    EXPECT_EQ(a->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, PushAndPopCallAppearanceInPlatformOrderAfterTheSlide)
{
    auto a = screen("A");
    auto nav = std::make_shared<NavigationController>(a);
    showRoot(nav);
    auto b = screen("B");
    nav->pushViewController(b, true);
    // The "will" calls come as soon as the push starts. The "did" calls must wait for the slide,
    // so finding them here would mean they were sent too early.
    EXPECT_EQ(log, QStringList({ "B.didLoad", "A.willDisappear", "B.willAppear" }));
    // One frame beyond the duration lets the end of the slide be handled, which is when the
    // remaining calls are made.
    advance(NavigationController::kSlideDurationMs + kLastFrameMs);
    EXPECT_EQ(log,
        QStringList(
            { "B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" }));
    EXPECT_EQ(a->view()->superview(), nullptr) << "the covered screen leaves the tree";

    log.clear();
    // The popped screen is returned at once, while its slide still has to run.
    EXPECT_EQ(nav->popViewController(true), b);
    advance(NavigationController::kSlideDurationMs + kLastFrameMs);
    EXPECT_EQ(
        log, QStringList({ "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear" }));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, StackOperations)
{
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C");
    auto nav = std::make_shared<NavigationController>(a);
    showRoot(nav);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    // The same controller can't stand on a stack twice. The push is ignored, and the size stays at
    // 3.
    nav->pushViewController(c, false); // already on the stack: refused
    ASSERT_EQ(nav->viewControllers().size(), 3u);

    log.clear();
    const auto popped = nav->popToRootViewController(false);
    // The popped screens are listed from the bottom up: b, then c, which was on top. The root a is
    // not among them.
    EXPECT_EQ(popped, (std::vector<ViewController::Ptr> { b, c }));
    EXPECT_EQ(
        log, QStringList({ "C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear" }))
        << "the screen in between stays quiet";

    // A stack set again without one screen keeps the top where it is.
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    log.clear();
    // The stack goes from a, b, c to a, c. As c is on top before and after, nothing appears or
    // disappears, and b drops out without a call.
    nav->setViewControllers({ a, c }, false);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(nav->viewControllers(), (std::vector<ViewController::Ptr> { a, c }));
    EXPECT_EQ(nav->popViewController(false), c);
    EXPECT_EQ(nav->topViewController(), a.get());
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root is never popped";
}

TEST_F(ViewControllerTest, BackButtonShowsAboveTheRootAndPops)
{
    auto a = screen("A");
    auto nav = std::make_shared<NavigationController>(a);
    showRoot(nav);
    EXPECT_EQ(nav->navigationBar().backButton(), nullptr);
    auto b = screen("B");
    nav->pushViewController(b, false);
    ui::View *back = nav->navigationBar().backButton();
    ASSERT_NE(back, nullptr);
    window->tap(back->convertRectTo(back->bounds(), nullptr).center());
    // The push was made without animation, but the tap on the button starts its own pop, so there
    // is time here for a slide to finish.
    advance(NavigationController::kSlideDurationMs + kLastFrameMs);
    EXPECT_EQ(nav->topViewController(), a.get());

    // A left item or a hidden back button takes the back button away.
    auto c = screen("C");
    // This is set before the push, so the bar finds it when it first shows the item.
    c->navigationItem().setHidesBackButton(true);
    nav->pushViewController(c, false);
    EXPECT_EQ(nav->navigationBar().backButton(), nullptr);
}

TEST_F(ViewControllerTest, BarOutlivingItsStackLetsGoOfTheScreensItems)
{
    // Released whole, as at exit or sign-out: the children go before the
    // bar, which must not write into their items then (AddressSanitizer).
    std::shared_ptr<ui::View> bar;
    {
        auto nav = std::make_shared<NavigationController>(screen("A"));
        showRoot(nav);
        nav->pushViewController(screen("B"), false);
        // This extra owner keeps the bar alive after the navigation controller that made it is
        // gone.
        bar = nav->navigationBar().shared_from_this();
        // The window gives up its share here and the local nav gives up its own at the closing
        // brace, so the stack goes while the bar is still held.
        window->setRootViewController(nullptr);
    }
    // The bar is held as a plain View pointer. The cast is valid because the pointer was taken
    // from a NavigationBar just above.
    EXPECT_EQ(static_cast<ui::NavigationBar &>(*bar).topItem(), nullptr);
    bar.reset();

    // A screen released while its item is on a kept bar.
    auto item = std::make_unique<ui::ViewController>();
    auto kept = std::make_shared<ui::NavigationBar>();
    item->setTitle(QStringLiteral("B"));
    // The bar is handed the address of an item that belongs to the controller, and so doesn't keep
    // it alive. When the controller goes, the bar has to forget that address.
    kept->showItem(&item->navigationItem(), QStringLiteral("back"));
    item.reset();
    EXPECT_EQ(kept->topItem(), nullptr);
    // Laying out again shows that the bar copes without an item: the title "B" is gone, and its
    // rectangle is empty.
    kept->layoutSubviews();
    EXPECT_TRUE(kept->titleRect().isEmpty());
}

TEST_F(ViewControllerTest, BarItemsStandFromTheEdgesInwardsAfterSpacers)
{
    auto a = screen("A");
    auto nav = std::make_shared<NavigationController>(a);
    showRoot(nav);
    auto outer = std::make_shared<ui::View>(QRectF(0, 0, 30, 30));
    auto inner = std::make_shared<ui::View>(QRectF(0, 0, 20, 20));
    auto left = std::make_shared<ui::View>(QRectF(0, 0, 38, 38));
    // Right items are listed from the edge inwards, so outer stands nearest the edge although it
    // comes before inner. A spacer of 0 adds nothing, and no item gap is put between the spacer
    // and the view after it.
    a->navigationItem().setRightBarButtonItems({ ui::BarButtonItem::fixedSpace(0),
        ui::BarButtonItem::withCustomView(outer), ui::BarButtonItem::withCustomView(inner) });
    // A negative spacer pulls the item towards the edge: with -10 the view starts 10 points to the
    // left of the normal margin.
    a->navigationItem().setLeftBarButtonItems(
        { ui::BarButtonItem::fixedSpace(-10), ui::BarButtonItem::withCustomView(left) });
    window->layoutIfNeeded();
    const qreal width = window->bounds().width();
    EXPECT_EQ(outer->frame().right(), width - ui::NavigationBar::kEdgeMargin);
    EXPECT_EQ(inner->frame().right(), outer->frame().left() - ui::NavigationBar::kItemGap);
    EXPECT_EQ(left->frame().left(), ui::NavigationBar::kEdgeMargin - 10);
    EXPECT_EQ(outer->frame().center().y(),
        ui::NavigationBar::kStatusBarHeight + ui::NavigationBar::kBarHeight / 2);
}

TEST_F(ViewControllerTest, OpaqueBarPushesContentDownAndHidingTheBarGivesTheRoomBack)
{
    auto a = screen("A");
    auto nav = std::make_shared<NavigationController>(a);
    showRoot(nav);
    EXPECT_EQ(a->view()->frame().top(), 0) << "translucent by default";
    // The change takes effect at the next layout, hence the layoutIfNeeded() before the frame is
    // read.
    nav->navigationBar().setTranslucent(false);
    window->layoutIfNeeded();
    EXPECT_EQ(a->view()->frame().top(), ui::NavigationBar::kHeight);

    nav->setNavigationBarHidden(true, true);
    advance(ui::NavigationController::kBarSlideDurationMs / 2);
    window->layoutIfNeeded();
    // The presentation layer holds what is drawn during the animation, which can differ from the
    // view's frame. The top edge has to be worked out from the centre: a centre at 300 with a
    // height of 500 gives 300 - 250 = 50.
    const ui::LayerState &drawn = a->view()->presentationLayer();
    const qreal drawnTop = drawn.center.y() - drawn.bounds.height() / 2;
    // Halfway through, the content must be strictly between its two resting places. A jump to
    // either end would fail one of these two checks.
    EXPECT_GT(drawnTop, 0);
    EXPECT_LT(drawnTop, ui::NavigationBar::kHeight);
    advance(ui::NavigationController::kBarSlideDurationMs + kLastFrameMs);
    window->layoutIfNeeded();
    EXPECT_EQ(a->view()->frame().top(), 0);
    EXPECT_TRUE(nav->navigationBar().isHidden());
    // Without animation the bar's room is taken again at the next layout, with no need to move the
    // clock.
    nav->setNavigationBarHidden(false, false);
    window->layoutIfNeeded();
    EXPECT_EQ(a->view()->frame().top(), ui::NavigationBar::kHeight);
}

TEST_F(ViewControllerTest, PresentAndDismissInPlatformOrderWithCompletionsOnce)
{
    auto a = screen("A");
    showRoot(a);
    auto m = screen("M");
    int presented = 0;
    // The completion belongs to the end of the animation, so the count is still 0 right after the
    // call.
    a->presentViewController(m, true, [&] { ++presented; });
    EXPECT_EQ(presented, 0);
    advance(ViewController::kPresentDurationMs + kLastFrameMs);
    EXPECT_EQ(presented, 1);
    // The order differs from a push: here the new screen's didAppear comes before the covered
    // screen's didDisappear.
    EXPECT_EQ(log,
        QStringList(
            { "M.didLoad", "A.willDisappear", "M.willAppear", "M.didAppear", "A.didDisappear" }));
    EXPECT_EQ(a->presentedViewController(), m.get());
    EXPECT_EQ(m->presentingViewController(), a.get());
    EXPECT_EQ(m->view()->superview(), window.get());

    // A second present while one is shown is refused.
    auto other = screen("O");
    int refused = 0;
    // Refusal also means that the completion is not run, so a caller can't count on it to learn
    // that a present failed.
    a->presentViewController(other, false, [&] { ++refused; });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(a->presentedViewController(), m.get());

    log.clear();
    int dismissed = 0;
    m->dismissViewController(true, [&] { ++dismissed; }); // asked of the presented screen
    // Twice the duration leaves room for a completion to run a second time by mistake. The counts
    // must still be 1, including the one from presenting.
    advance(ViewController::kPresentDurationMs * 2 + kLastFrameMs);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(
        log, QStringList({ "M.willDisappear", "A.willAppear", "A.didAppear", "M.didDisappear" }));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
}

TEST_F(
    ViewControllerTest, PresentedNavigationStackIsFoundFromItsScreensAndOverContextLeavesPresenter)
{
    auto a = screen("A");
    auto tabs = std::make_shared<TabBarController>();
    auto nav = std::make_shared<NavigationController>(a);
    tabs->setViewControllers({ nav });
    showRoot(tabs);
    EXPECT_EQ(a->navigationController(), nav.get());
    EXPECT_EQ(a->tabBarController(), tabs.get());

    auto m = screen("M");
    auto modalNav = std::make_shared<NavigationController>(m);
    // The screen that asks is not the one that presents: a sits in nav inside tabs, so tabs
    // becomes the presenter and covers the whole tree.
    a->presentViewController(modalNav, false); // goes to the root of a's context
    EXPECT_EQ(tabs->presentedViewController(), modalNav.get());
    // It was modalNav that was presented, yet m gets the same answer through its parent. The tab
    // bar lookup stays empty, because tabs is the presenter of that stack and not a parent.
    EXPECT_EQ(m->presentingViewController(), tabs.get());
    EXPECT_EQ(m->navigationController(), modalNav.get());
    EXPECT_EQ(m->tabBarController(), nullptr);
    EXPECT_EQ(log,
        QStringList(
            { "M.didLoad", "A.willDisappear", "M.willAppear", "M.didAppear", "A.didDisappear" }));
    // Asked of a screen inside the presented stack, this takes the whole stack away.
    m->dismissViewController(false);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);

    log.clear();
    auto overlay = screen("O");
    // In this style the presenter stays visible underneath, so A gets neither disappear call.
    overlay->setModalPresentationStyle(ViewController::PresentationStyle::OverCurrentContext);
    overlay->setModalTransitionStyle(ViewController::TransitionStyle::CrossDissolve);
    a->presentViewController(overlay, true);
    advance(ViewController::kPresentDurationMs + kLastFrameMs);
    EXPECT_EQ(log, QStringList({ "O.didLoad", "O.willAppear", "O.didAppear" }));
    // The dissolve must end fully opaque.
    EXPECT_EQ(overlay->view()->alpha(), 1.0);
}

TEST_F(ViewControllerTest, OwningScreenIsFoundFromADeepSubview)
{
    auto a = screen("A");
    showRoot(a);
    // The inner add puts a 50 by 50 view into the screen's view, and the outer one puts a 10 by 10
    // view into that. The owner is therefore found by climbing past a view that has no controller
    // of its own.
    auto deep = add(QRectF(0, 0, 10, 10), add(QRectF(0, 0, 50, 50), a->view().get()).get());
    EXPECT_EQ(deep->owningViewController(), a.get());
}

TEST_F(ViewControllerTest, TabSwitchOrderDelegateAndRetapGoesToRoot)
{
    auto a = screen("A");
    auto b = screen("B");
    auto navA = std::make_shared<NavigationController>(a);
    auto navB = std::make_shared<NavigationController>(b);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({ navA, navB });
    showRoot(tabs);

    // B loads its view on first being selected, not when the tabs are set. The calls reach it
    // through its navigation controller, and all five are made with no advance().
    tabs->setSelectedIndex(1);
    EXPECT_EQ(log,
        QStringList(
            { "B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" }));

    struct Delegate : ui::TabBarControllerDelegate {
        bool allow = true;
        QStringList seen;
        bool shouldSelectViewController(TabBarController &, ViewController &) override
        {
            return allow;
        }
        // Reading the index inside the callback shows that the selection has already changed by
        // the time the delegate is told.
        void didSelectViewController(TabBarController &t, ViewController &) override
        {
            seen << QString::number(t.selectedIndex());
        }
    } delegate;
    tabs->setDelegate(&delegate);
    ui::TabBar &bar = tabs->tabBar();
    // slotRect() is in the bar's own coordinates, so it is converted to the window's before the
    // tap.
    auto tapTab = [&](int i) { window->tap(bar.convertRectTo(bar.slotRect(i), nullptr).center()); };

    // A refusal leaves tab 1 selected and must not reach didSelectViewController, or seen would
    // hold an extra "1" at the end.
    delegate.allow = false;
    tapTab(0);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    delegate.allow = true;
    tapTab(0);
    EXPECT_EQ(tabs->selectedIndex(), 0);

    // A tap on the selected tab is news too, and returns its stack to the root.
    navA->pushViewController(screen("C"), false);
    tapTab(0);
    advance(NavigationController::kSlideDurationMs + kLastFrameMs);
    EXPECT_EQ(navA->viewControllers().size(), 1u);
    // One "0" is for the switch from tab 1, the other for the tap on the tab already selected. The
    // selection made in code came before the delegate was set.
    EXPECT_EQ(delegate.seen, QStringList({ "0", "0" }));
}

TEST_F(ViewControllerTest, BottomBarHidesWhileAPushedScreenAsksForIt)
{
    auto root = screen("R");
    auto nav = std::make_shared<NavigationController>(root);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({ nav });
    showRoot(tabs);
    EXPECT_FALSE(tabs->tabBar().isHidden());
    auto plain = screen("P");
    nav->pushViewController(plain, false);
    EXPECT_FALSE(tabs->tabBar().isHidden());
    auto hiding = screen("H");
    hiding->setHidesBottomBarWhenPushed(true);
    // The bar follows the screen on top: it stays for P, goes for H, and is back once H is popped
    // and P is on top again.
    nav->pushViewController(hiding, false);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    nav->popViewController(false);
    EXPECT_FALSE(tabs->tabBar().isHidden());
}

TEST_F(ViewControllerTest, ClassNameNamesTheScreen)
{
    // The name is that of the actual derived class with its namespace, even though the code works
    // with it as a ViewController.
    EXPECT_EQ(screen("A")->className(), "uitest::RecordingController");
}

} // namespace

namespace
{

TEST_F(ViewControllerTest, PanFromTheLeftEdgePopsAndOneFurtherInDoesNot)
{
    auto a = screen("A");
    auto nav = std::make_shared<NavigationController>(a);
    showRoot(nav);
    nav->pushViewController(screen("B"), false);
    // The callback moves the test clock during the drag, so the pan takes time as a real one does.
    // The wait afterwards lets a pop that was started run to its end.
    auto panFrom = [&](qreal x) {
        drag(*window, QPointF(x, 300), QPointF(200, 0), 10, [this](qint64 ms) { advance(ms); });
        advance(NavigationController::kSlideDurationMs + kLastFrameMs);
    };
    // The pan that must fail goes first. It has to leave both screens in place, or the second pan
    // would have nothing to pop.
    panFrom(60);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    panFrom(5);
    EXPECT_EQ(nav->topViewController(), a.get());
}

} // namespace

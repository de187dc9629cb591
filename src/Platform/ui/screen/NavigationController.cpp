/*
 * Keeps a stack of screens as child view controllers, the last child being the top, and shows the
 * top one's view in m_content beneath the bar. Pushes, pops and setViewControllers() end a running
 * slide, change the children and, if the view is loaded, hand the old and new top to transition(),
 * which places the views, updates the bar, sends appearance calls and runs the slide. Before
 * loading there are no views to move; loadView() picks up whatever is on top by then. m_barOffset
 * ties the bar's position to contentFrame(), and layout applies both.
 */
#include "NavigationController.h"

#include "LayoutHookView.h"
#include "Log.h"
#include "PanGestureRecognizer.h"
#include "Screen.h"
#include "TabBarController.h"
#include "Touch.h"

#include <algorithm>

namespace ui
{

namespace
{
constexpr qreal kCoveredShift = 0.3; // of the width, for the screen underneath
constexpr qreal kBackSwipeDistance = 1.0 / 3; // of the width
constexpr qreal kBackSwipeVelocity = 300; // points per second
const QString kDefaultBackTitle = QStringLiteral("返回");

// Lets the back swipe start only at the left edge of a stack of two or more.
class BackSwipeGate : public GestureRecognizerDelegate
{
public:
    explicit BackSwipeGate(NavigationController &owner)
        : m_owner(owner)
    {
    }
    bool shouldReceiveTouch(GestureRecognizer &recognizer, const Touch &touch) override
    {
        // Refusing touches during a slide keeps a second swipe from popping another screen before
        // the first pop is over.
        return m_owner.viewControllers().size() > 1 && !m_owner.isTransitioning()
            && touch.locationInView(recognizer.view()).x() <= NavigationController::kBackSwipeEdge;
    }

private:
    NavigationController &m_owner;
};
} // namespace

NavigationController::NavigationController(Ptr root)
{
    if (root)
        addChildViewController(root);
}

NavigationController::~NavigationController()
{
    // The children go after this body; the bar may live on in the view tree.
    if (m_bar)
        m_bar->showItem(nullptr, {});
    // The recognizer is shared and can outlive the gate owned here, so it must not keep a pointer
    // to it.
    if (m_backSwipe)
        m_backSwipe->setDelegate(nullptr);
}

ViewController *NavigationController::topViewController() const
{
    const auto &stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back().get();
}

ViewController *NavigationController::visibleViewController() const
{
    // What this controller presents wins over what its top screen presents; one level is followed,
    // not a chain.
    if (presentedViewController())
        return presentedViewController();
    ViewController *top = topViewController();
    return top && top->presentedViewController() ? top->presentedViewController() : top;
}

NavigationBar &NavigationController::navigationBar()
{
    // Loads the view if need be, since the bar is made in loadView().
    view();
    return *m_bar;
}

void NavigationController::loadView()
{
    auto root = std::make_shared<LayoutHookView>(Screen::main().bounds());
    root->setBackgroundColor(Qt::white);
    root->setLayoutHook([this] { viewDidLayoutSubviews(); });
    // Added before the bar, so that the content lies under it and shows through a translucent one.
    m_content = std::make_shared<View>(root->bounds());
    m_content->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(m_content);
    m_bar = std::make_shared<NavigationBar>();
    m_bar->setFrame(QRectF(0, 0, root->bounds().width(), NavigationBar::kHeight));
    m_bar->setBackAction([this] { popViewController(true); });
    root->addSubview(m_bar);
    setView(root);
    // Needs setView() first, as it attaches the pan to viewIfLoaded().
    setupBackSwipe();
    if (ViewController *top = topViewController()) {
        View::Ptr topView = top->view();
        topView->setFrame(contentFrame());
        m_content->addSubview(topView);
        showTopItem();
    }
}

void NavigationController::setupBackSwipe()
{
    m_backSwipe = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer &recognizer) {
        if (recognizer.state() != GestureRecognizer::State::Ended)
            return;
        // The screen doesn't follow the finger; the decision falls at release. On a width of 320
        // the pan pops past about 106.7 points, or at a shorter distance when faster than 300
        // points per second.
        const qreal distance = m_backSwipe->translationInView(viewIfLoaded()).x();
        const qreal velocity = m_backSwipe->velocityInView(viewIfLoaded()).x();
        if (distance > viewIfLoaded()->bounds().width() * kBackSwipeDistance
            || velocity > kBackSwipeVelocity)
            popViewController(true);
    });
    m_backSwipeGate = std::make_unique<BackSwipeGate>(*this);
    m_backSwipe->setDelegate(m_backSwipeGate.get());
    viewIfLoaded()->addGestureRecognizer(m_backSwipe);
}

QRectF NavigationController::contentFrame() const
{
    const QRectF area = m_content ? m_content->bounds() : Screen::main().bounds();
    const bool pushesDown = m_bar && !m_bar->isTranslucent();
    // An opaque bar takes 64 points when shown (offset 0) and none when hidden (offset 1); a
    // translucent one takes none.
    const qreal top = pushesDown ? NavigationBar::kHeight * (1 - m_barOffset) : 0;
    return area.adjusted(0, top, 0, 0);
}

void NavigationController::viewDidLayoutSubviews()
{
    const qreal width = viewIfLoaded()->bounds().width();
    m_bar->setFrame(
        QRectF(0, -NavigationBar::kHeight * m_barOffset, width, NavigationBar::kHeight));
    // An animated hide keeps the bar drawn until it has slid away.
    if (!m_barSlide.isRunning())
        m_bar->setHidden(m_barOffset >= 1);
    // transition() has already set the new top's frame, and its view may carry a transform until
    // the slide ends, so it is left alone here.
    if (isTransitioning())
        return;
    if (ViewController *top = topViewController(); top && top->isViewLoaded())
        top->viewIfLoaded()->setFrame(contentFrame());
}

std::vector<ViewController *> NavigationController::childrenForAppearance() const
{
    // Covered screens are left out, as transition() takes their views out of the content.
    if (ViewController *top = topViewController())
        return { top };
    return {};
}

// ---- the stack ----

void NavigationController::pushViewController(Ptr controller, bool animated)
{
    // A screen can have one place at a time; one that was popped has lost its parent and can be
    // pushed again.
    if (!controller || controller->parentViewController()
        || controller->presentingViewController()) {
        LQLog(QStringLiteral("--->无法推入页面, 页面已在使用中"));
        return;
    }
    m_slide.finish();
    ViewController *from = topViewController();
    addChildViewController(controller);
    // Without a loaded view the push changes the stack alone, and loadView() shows the top later.
    if (isViewLoaded())
        transition(from, controller.get(), true, animated, {});
}

ViewController::Ptr NavigationController::popViewController(bool animated)
{
    m_slide.finish();
    const auto &stack = childViewControllers();
    if (stack.size() < 2)
        return nullptr;
    // The target lies just below the top, so exactly one screen comes back and front() exists.
    return popToViewController(stack[stack.size() - 2].get(), animated).front();
}

std::vector<ViewController::Ptr> NavigationController::popToRootViewController(bool animated)
{
    m_slide.finish();
    const auto &stack = childViewControllers();
    return stack.empty() ? std::vector<Ptr> {} : popToViewController(stack.front().get(), animated);
}

std::vector<ViewController::Ptr> NavigationController::popToViewController(
    ViewController *controller, bool animated)
{
    m_slide.finish();
    // A copy, since removing children changes the list that the iterators would otherwise run
    // over.
    const auto stack = childViewControllers();
    auto it = std::find_if(
        stack.begin(), stack.end(), [controller](const Ptr &c) { return c.get() == controller; });
    if (it == stack.end() || it + 1 == stack.end())
        return {};
    // Lowest first: popping A, B, C, D to B gives C, D, and the slide runs from D to B.
    std::vector<Ptr> popped(it + 1, stack.end());
    for (auto &gone : popped)
        gone->removeFromParentViewController();
    if (isViewLoaded())
        transition(popped.back().get(), controller, false, animated, popped);
    return popped;
}

void NavigationController::setViewControllers(std::vector<Ptr> controllers, bool animated)
{
    m_slide.finish();
    std::erase(controllers, nullptr);
    // This copy keeps the old screens alive after their removal, so from stays valid for the
    // comparison and the slide.
    const std::vector<Ptr> old = childViewControllers();
    ViewController *from = topViewController();
    for (auto &gone : old)
        gone->removeFromParentViewController();
    for (auto &kept : controllers)
        addChildViewController(kept);
    ViewController *to = topViewController();
    if (!isViewLoaded())
        return;
    if (from == to) {
        showTopItem();
        barStackChanged();
        return;
    }
    // A new top that was already in the old stack counts as going back: A, B, C to A, B slides as
    // a pop, to A, D as a push.
    const bool forward
        = std::none_of(old.begin(), old.end(), [to](const Ptr &c) { return c.get() == to; });
    transition(from, to, forward, animated, old);
}

void NavigationController::transition(
    ViewController *from, ViewController *to, bool forward, bool animated, std::vector<Ptr> leaving)
{
    View::Ptr fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    View::Ptr toView = to ? to->view() : nullptr;
    if (toView) {
        toView->setFrame(contentFrame());
        // A push covers the old view; a pop uncovers the new one, which must therefore go below
        // the view sliding off.
        if (forward || !fromView || fromView->superview() != m_content.get())
            m_content->addSubview(toView);
        else
            m_content->insertSubviewBelow(toView, fromView.get());
    }
    showTopItem();
    barStackChanged();

    // Appearance calls are sent just when this controller is itself on show. The end step uses
    // this same value, so a begin gets its matching end even if the state changes meanwhile.
    const bool shown
        = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    if (shown && from)
        from->beginAppearanceTransition(false, animated);
    if (shown && to)
        to->beginAppearanceTransition(true, animated);

    // Pushes slide the new screen in from the right over the old one, which
    // moves a third of the way left; pops run the other way.
    const qreal width = m_content->bounds().width();
    const QTransform offRight = QTransform::fromTranslate(width, 0);
    const QTransform covered = QTransform::fromTranslate(-width * kCoveredShift, 0);
    const bool slides = animated && fromView && fromView != toView;
    if (slides && toView)
        toView->setTransform(forward ? offRight : covered);
    // At a width of 320 a push moves the new view from 320 to 0 and the old one from 0 to -96; a
    // pop moves the new one from -96 to 0 and the old one from 0 to 320.
    auto changes = [fromView, toView, forward, slides, offRight, covered] {
        if (toView)
            toView->setTransform({});
        if (slides)
            fromView->setTransform(forward ? covered : offRight);
    };
    // Holding leaving keeps the removed screens, and with them the raw from pointer, valid until
    // the slide is over. The old view's transform is reset so that it starts in place when shown
    // again.
    auto done = [this, from, to, fromView, toView, shown, leaving = std::move(leaving)] {
        if (fromView && fromView != toView) {
            fromView->setTransform({});
            if (fromView->superview() == m_content.get())
                fromView->removeFromSuperview();
        }
        if (shown && from)
            from->endAppearanceTransition();
        if (shown && to)
            to->endAppearanceTransition();
    };
    m_slide.run(slides ? kSlideDurationMs / 1000.0 : 0, { fromView, toView }, changes, done);
}

void NavigationController::showTopItem()
{
    const auto &stack = childViewControllers();
    if (!m_bar)
        return;
    if (stack.empty()) {
        m_bar->showItem(nullptr, {});
        return;
    }
    m_bar->showItem(&stack.back()->navigationItem(), backTitleFor(stack.size() - 1));
}

QString NavigationController::backTitleFor(size_t index) const
{
    if (index == 0)
        return {};
    const auto &below = childViewControllers()[index - 1];
    // The text comes from the screen below, not the one on show. A null title would mean no back
    // button to NavigationBar::rebuild(), so it is turned into an empty one, which keeps the
    // button.
    if (auto back = below->navigationItem().backBarButtonItem()) {
        const QString title = back->title();
        return title.isNull() ? QStringLiteral("") : title;
    }
    return kDefaultBackTitle;
}

void NavigationController::barStackChanged()
{
    if (auto *tabs = dynamic_cast<TabBarController *>(parentViewController()))
        tabs->refreshTabBarVisibility();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    view();
    m_barHidden = hidden;
    const qreal target = hidden ? 1.0 : 0.0;
    // Unhidden before it slides in, or the bar would move unseen; for a hide, the end step
    // conceals it.
    if (!hidden)
        m_bar->setHidden(false);
    // Under an opaque bar the top view's frame changes with the offset, so it moves along with the
    // bar.
    std::vector<View::Ptr> moving { m_bar };
    if (ViewController *top = topViewController(); top && top->isViewLoaded())
        moving.push_back(top->view());
    m_barSlide.run(
        animated ? kBarSlideDurationMs / 1000.0 : 0, std::move(moving),
        [this, target] {
            // Layout is forced here so that the new frames are set within this step and not at a
            // later pass.
            m_barOffset = target;
            viewIfLoaded()->setNeedsLayout();
            viewIfLoaded()->layoutIfNeeded();
        },
        [this] { m_bar->setHidden(m_barOffset >= 1); });
}

} // namespace ui

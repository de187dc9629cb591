/*
 * Gives screens a shared look and shared navigation actions. Loading the view styles the
 * navigation bar and builds the dark mask, and each appearance applies the stored bar visibility.
 * Taps on the arrow, the right button and the mask run through small action methods that read
 * m_animated or a stored block at tap time, so a later setter call changes what an existing button
 * does. Notifications are registered with the screen itself as key, and the destructor removes
 * them by that key.
 */
#include "LQBaseViewController.h"

#include "Analytics.h"
#include "BarButtonItem.h"
#include "Font.h"
#include "LQBaseStyle.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "OverlayHost.h"
#include "Screen.h"
#include "SwipeGestureRecognizer.h"
#include "TabBarController.h"
#include "Window.h"

namespace
{
const QPointF kDismissArrowOrigin(20, 31);
} // namespace

LQBaseViewController::LQBaseViewController()
{
    // Set in the constructor so that it already holds when the screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

LQBaseViewController::~LQBaseViewController()
{
    // The key must stay the same pointer that observeNotification passes, or the registrations
    // would outlive the screen.
    LQNotificationCenter::removeNotificationWithObserver(this);
}

void LQBaseViewController::observeNotification(
    const QString &name, LQNotificationCenter::Handler handler)
{
    LQNotificationCenter::addNotificationWithObserver(this, name, std::move(handler));
}

// Without a verify record the result is a null QString, so callers can test isEmpty() for the
// signed-out case.
QString LQBaseViewController::userid() const
{
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    return verify ? verify->uid : QString();
}

// The mask exists only from here on; addBlackMaskViewWithAlpha does nothing before the view has
// loaded.
void LQBaseViewController::viewDidLoad()
{
    view()->setBackgroundColor(LQBaseStyle::kPageBackground);
    initBaseNavigation();
    initBlackMaskView();
}

void LQBaseViewController::initBaseNavigation()
{
    ui::NavigationController *nav = navigationController();
    // A screen shown without a navigation controller has no bar to style.
    if (!nav)
        return;
    ui::NavigationBar &bar = nav->navigationBar();
    // Starts from the present attributes so that those other than colour and font are kept.
    ui::NavigationBar::TitleAttributes title = bar.titleTextAttributes();
    title.color = Qt::white;
    title.font = ui::Font::system(LQBaseStyle::kNavigationTitleFontSize);
    bar.setTitleTextAttributes(title);
    bar.setTranslucent(false);
    if (ui::TabBarController *tabs = tabBarController())
        tabs->tabBar().setTranslucent(true);
    bar.setBarTintColor(LQBaseStyle::kNavigationBarColor);
    bar.setShadowHidden(true);
}

void LQBaseViewController::initBlackMaskView()
{
    // The size is provisional: addBlackMaskViewWithAlpha sets the frame again from the window each
    // time the mask is shown.
    auto mask = ui::Button::create(ui::Button::Type::Custom, ui::Screen::main().bounds());
    mask->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { blackMaskViewAction(); });
    m_blackMaskView = mask;
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>(
        [this](ui::GestureRecognizer &) { blackMaskViewAction(); });
    // A swipe to the right counts as a tap on the mask; both end in blackMaskViewAction.
    swipe->setDirection(ui::SwipeGestureRecognizer::Right);
    m_blackMaskView->addGestureRecognizer(swipe);
}

void LQBaseViewController::viewWillAppear(bool)
{
    setStatusBarHidden(false);
    setStatusBarStyle(StatusBarStyle::LightContent);
    // The flag set by setNavigationBarHidden is only read here, so a change made while the screen
    // is visible waits for the next appearance. Hiding is immediate, showing is animated.
    if (ui::NavigationController *nav = navigationController()) {
        if (m_navigationBarHidden)
            nav->setNavigationBarHidden(true, false);
        else
            nav->setNavigationBarHidden(false, true);
    }
}

void LQBaseViewController::viewDidAppear(bool)
{
    // Begin and end must report the same name, here className(), for the two events to form a
    // pair.
    platform::Analytics::shared().beginLogPageView(className());
}

void LQBaseViewController::viewDidDisappear(bool)
{
    platform::Analytics::shared().endLogPageView(className());
}

void LQBaseViewController::touchesBegan(const ui::TouchSet &, const ui::Event &)
{
    // Any touch that reaches the page closes the keyboard of a field in it.
    auto *editing = dynamic_cast<ui::View *>(ui::Responder::firstResponder());
    // Only a field inside this page loses focus; one in another view keeps its keyboard. Checking
    // isViewLoaded() first means there is a view to compare with.
    if (editing && isViewLoaded() && editing->isDescendantOf(viewIfLoaded()))
        editing->resignFirstResponder();
}

std::shared_ptr<LQButton> LQBaseViewController::makeBackArrow(
    const QRectF &frame, std::function<void()> action) const
{
    auto arrow = std::make_shared<LQButton>(frame);
    arrow->setImage(ui::Image::named(kBackArrowImage));
    arrow->setImageEdgeInsets({ 0, kBackArrowImageInset, 0, 0 });
    if (action)
        arrow->addTarget(
            ui::Control::TouchUpInside, [action = std::move(action)](ui::Control &) { action(); });
    return arrow;
}

void LQBaseViewController::enableNavigationBackWithPopFunction(int function, bool animated)
{
    // One flag serves pop, pop to root and dismiss alike, so the last enable call decides the
    // animation for all of them.
    m_animated = animated;
    std::function<void()> action;
    switch (function) {
    case BackPop:
        action = [this] { popViewController(); };
        break;
    case BackPopToRoot:
        action = [this] { popToRootViewController(); };
        break;
    case BackDismiss:
        action = [this] { dismissVC(); };
        break;
    default: // the arrow shows but does nothing
        break;
    }
    auto arrow = makeBackArrow(QRectF(0, 0, kBackArrowSide, kBackArrowSide), std::move(action));
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(arrow));
}

// Puts the arrow on the page itself instead of in the navigation item, so it needs no navigation
// bar. With its origin at (20, 31) and a side of 21 it reaches to (41, 52).
void LQBaseViewController::enableNavigationBackWithDismissFunctionWithAnimated(bool animated)
{
    m_animated = animated;
    view()->addSubview(
        makeBackArrow(QRectF(kDismissArrowOrigin, QSizeF(kBackArrowSide, kBackArrowSide)),
            [this] { dismissVC(); }));
}

std::shared_ptr<LQButton> LQBaseViewController::enableNavigationRightButtonWithTitle(
    const QString &title, RightClickBlock clickBlock)
{
    // Returns before anything is stored, so an earlier button and its block stay in place.
    if (title.isEmpty()) {
        LQLog(QStringLiteral("--->创建导航栏右边按钮失败, title为空"));
        return nullptr;
    }
    m_rightClickBlock = std::move(clickBlock);
    auto button = std::make_shared<LQButton>();
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(ui::Font::system(LQBaseStyle::kNavigationRightFontSize));
    button->sizeToFit();
    // The action is kept by the button, so a shared pointer in it would make the button own itself
    // and never be freed.
    std::weak_ptr<LQButton> weak = button;
    button->addTarget(ui::Control::TouchUpInside, [this, weak](ui::Control &) {
        if (auto tapped = weak.lock())
            onRightButtonAction(*tapped);
    });
    addRightNavigationButtonWithArray({ button });
    return button;
}

void LQBaseViewController::addRightNavigationButtonWithArray(
    const std::vector<ui::View::Ptr> &views)
{
    // The list replaces the present right items. The zero-width spacer comes first, so an empty
    // array still leaves that one item.
    ui::NavigationItem::Items items { ui::BarButtonItem::fixedSpace(0) };
    for (const auto &view : views)
        items.push_back(ui::BarButtonItem::withCustomView(view));
    navigationItem().setRightBarButtonItems(std::move(items));
}

void LQBaseViewController::popViewController()
{
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(m_animated);
}

void LQBaseViewController::popToRootViewController()
{
    if (ui::NavigationController *nav = navigationController())
        nav->popToRootViewController(m_animated);
}

void LQBaseViewController::dismissVC()
{
    dismissViewController(m_animated);
}

void LQBaseViewController::onRightButtonAction(LQButton &button)
{
    // Calls a copy, so a block that replaces m_rightClickBlock while it runs does not destroy the
    // function being executed.
    if (auto block = m_rightClickBlock)
        block(button);
}

void LQBaseViewController::blackMaskViewAction()
{
    // A copy for the same reason as in onRightButtonAction; without a block the touch has no
    // effect.
    if (auto block = m_maskClickBlock)
        block();
}

void LQBaseViewController::addBlackMaskViewWithAlpha(qreal alpha)
{
    ui::Window *window = ui::overlayWindow();
    if (!window || !m_blackMaskView)
        return;
    QColor black(Qt::black);
    // The alpha, from 0 to 1, goes into the colour and not into the view's own opacity.
    black.setAlphaF(alpha);
    m_blackMaskView->setBackgroundColor(black);
    m_blackMaskView->setFrame(window->bounds());
    // Added to the window and not to the page, so the mask also lies over the bars.
    // m_blackMaskView keeps it alive after removal, ready to be shown again.
    window->addSubview(m_blackMaskView);
}

void LQBaseViewController::removeBlackMaskView()
{
    if (m_blackMaskView)
        m_blackMaskView->removeFromSuperview();
}

// Takes this screen out of the stack wherever it stands, keeping the order of the others, whereas
// popViewController acts on the top of the stack.
void LQBaseViewController::removeViewController()
{
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    std::vector<Ptr> rest;
    for (const auto &screen : nav->viewControllers()) {
        if (screen.get() != this)
            rest.push_back(screen);
    }
    // The stack may hold the last reference to this screen, so no member should be touched after
    // this call.
    nav->setViewControllers(std::move(rest), false);
}

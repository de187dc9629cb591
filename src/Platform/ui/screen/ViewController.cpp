/*
 * Gives a screen its lazily loaded view, its place in a tree of child screens, its appearance
 * states and the means to present another screen over it. Children and presented screens are owned
 * through shared pointers, while the links back to parent and presenter are raw and must be
 * cleared whenever a tie ends. Appearance calls come in begin and end pairs, passed down to the
 * children in view. Presentation belongs to the outermost ancestor: it holds the presented screen
 * and runs the transition, whose last step sends the end calls.
 */
#include "ViewController.h"

#include "LayoutHookView.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TabBarController.h"
#include "Window.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace ui
{

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // Children, the presented screen and the view may outlive this controller if others hold them,
    // so their raw links back to it are cleared.
    for (auto &child : m_children)
        child->m_parent = nullptr;
    if (m_presented)
        m_presented->m_presenting = nullptr;
    if (m_view)
        m_view->setViewController(nullptr);
}

View::Ptr ViewController::view()
{
    if (!m_view && !m_loading) {
        // While loading, a nested view() call returns the view set so far, possibly null, instead
        // of starting loadView() again.
        m_loading = true;
        loadView();
        // Covers an override of loadView() that sets no view.
        if (!m_view)
            setView(std::make_shared<View>(Screen::main().bounds()));
        m_loading = false;
        // Runs once the view is set and the loading flag is cleared, so an override can use view()
        // freely.
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto root = std::make_shared<LayoutHookView>(Screen::main().bounds());
    root->setBackgroundColor(Qt::white);
    root->setLayoutHook([this] { viewDidLayoutSubviews(); });
    setView(std::move(root));
}

void ViewController::setView(View::Ptr view)
{
    // The replaced view may live on elsewhere, so it must stop pointing at this controller.
    if (m_view)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(this);
}

QString ViewController::className() const
{
    // typeid on the object gives the most derived class, so a tab bar controller yields
    // "ui::TabBarController". If demangling fails the raw name is used. The buffer comes from
    // malloc, hence free(), which accepts null.
    const char *mangled = typeid(*this).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}

// ---- children ----

NavigationController *ViewController::navigationController() const
{
    return ancestor<NavigationController>();
}

TabBarController *ViewController::tabBarController() const
{
    return ancestor<TabBarController>();
}

void ViewController::addChildViewController(const Ptr &child)
{
    if (!child || child.get() == this || child->m_parent == this)
        return;
    // Leaving the old parent first keeps a screen in one child list at a time, matching its single
    // m_parent.
    child->removeFromParentViewController();
    child->m_parent = this;
    m_children.push_back(child);
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    auto *parent = std::exchange(m_parent, nullptr);
    // Keep this alive while the parent lets go of it.
    auto self = shared_from_this();
    std::erase_if(parent->m_children, [this](const Ptr &c) { return c.get() == this; });
}

std::vector<ViewController *> ViewController::childrenForAppearance() const
{
    std::vector<ViewController *> visible;
    for (const auto &child : m_children) {
        // A child counts only if its view is loaded and sits inside this view's tree; the others
        // get no appearance calls.
        if (m_view && child->m_view && child->m_view->isDescendantOf(m_view.get()))
            visible.push_back(child.get());
    }
    return visible;
}

// ---- appearance ----

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A repeated begin in the same direction is ignored, for the children as well. A begin in the
    // other direction is accepted halfway: a screen still Appearing turns to Disappearing and gets
    // viewWillDisappear without ever having got viewDidAppear.
    if (appearing) {
        if (m_appearState == AppearState::Appearing || m_appearState == AppearState::Appeared)
            return;
        // Loads the view first, so viewDidLoad comes before viewWillAppear.
        view();
        m_appearState = AppearState::Appearing;
        m_appearAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearState == AppearState::Disappearing || m_appearState == AppearState::Disappeared)
            return;
        m_appearState = AppearState::Disappearing;
        m_appearAnimated = animated;
        viewWillDisappear(animated);
    }
    for (auto *child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    // The state left by the begin call picks the callback, with the animated flag stored then.
    // Without an open transition nothing is sent, to the children either.
    if (m_appearState == AppearState::Appearing) {
        m_appearState = AppearState::Appeared;
        viewDidAppear(m_appearAnimated);
    } else if (m_appearState == AppearState::Disappearing) {
        m_appearState = AppearState::Disappeared;
        viewDidDisappear(m_appearAnimated);
    } else {
        return;
    }
    for (auto *child : childrenForAppearance())
        child->endAppearanceTransition();
}

Responder *ViewController::nextResponder() const
{
    // Events go on from the screen's view to the view that contains it.
    return m_view ? m_view->superview() : nullptr;
}

// ---- presentation ----

ViewController *ViewController::rootAncestor()
{
    ViewController *root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

ViewController *ViewController::presentingViewController() const
{
    // Only the outermost ancestor carries the presenter link, so a screen inside a presented
    // navigation stack still finds it.
    const ViewController *root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root->m_presenting;
}

void ViewController::presentViewController(Ptr controller, bool animated, Completion completion)
{
    ViewController *presenter = rootAncestor();
    // Comes before the checks: a running dismissal clears m_presented only in its last step, and
    // until then this call would be refused.
    presenter->m_presentation.finish();
    // A screen can be presented once at a time, cannot be another's child, and a presenter holds
    // one presented screen. A refused call does not run the completion.
    if (!controller || controller->m_presenting || controller->m_parent || presenter->m_presented) {
        LQLog(QStringLiteral("--->无法弹出页面, 已有弹出的页面或页面已在使用中"));
        return;
    }
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    const bool fullScreen = controller->m_presentationStyle == PresentationStyle::FullScreen;

    View::Ptr presenterView = presenter->view();
    View::Ptr shown = controller->view();
    // Full screen goes into the window and covers everything in it. Other styles, or a presenter
    // without a window, put the view right above the presenter's with the same frame.
    if (Window *window = presenterView->window(); window && fullScreen) {
        shown->setFrame(window->bounds());
        window->addSubview(shown);
    } else if (View *host = presenterView->superview()) {
        shown->setFrame(presenterView->frame());
        host->insertSubviewAbove(shown, presenterView.get());
    }

    // The presenter is told it disappears only when it is fully covered; under other styles it
    // keeps its Appeared state.
    if (fullScreen)
        presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    // Slides up from the bottom edge, or fades in.
    const bool dissolve = controller->m_transitionStyle == TransitionStyle::CrossDissolve;
    if (animated && dissolve)
        shown->setAlpha(0);
    else if (animated)
        shown->setTransform(QTransform::fromTranslate(0, shown->bounds().height()));
    auto changes = [shown, dissolve] {
        if (dissolve)
            shown->setAlpha(1);
        else
            shown->setTransform({});
    };
    auto done = [presenter, controller = controller.get(), fullScreen, completion] {
        controller->endAppearanceTransition();
        if (fullScreen)
            presenter->endAppearanceTransition();
        if (completion)
            completion();
    };
    // Without animation the same steps run with a duration of 0, so the end calls and the
    // completion take one path.
    presenter->m_presentation.run(
        animated ? kPresentDurationMs / 1000.0 : 0, { shown }, changes, done);
}

void ViewController::dismissViewController(bool animated, Completion completion)
{
    // A controller that presents something closes that; otherwise it closes the presented screen
    // it belongs to. So both the presenter and a screen inside the presented stack can make this
    // call.
    ViewController *presenter = m_presented ? this : rootAncestor()->m_presenting;
    if (presenter && !presenter->m_presented)
        presenter = nullptr;
    if (!presenter) {
        LQLog(QStringLiteral("--->没有可关闭的页面"));
        return;
    }
    presenter->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, Completion completion)
{
    m_presentation.finish();
    // Read after finish(), which may have ended an earlier dismissal. The local pointer keeps the
    // screen alive, as the final step drops the presenter's reference.
    Ptr controller = m_presented;
    if (!controller)
        return;
    // Screens presented on top of the presented one go first, at once.
    if (controller->m_presented)
        controller->dismissPresented(false, {});

    const bool fullScreen = controller->m_presentationStyle == PresentationStyle::FullScreen;
    controller->beginAppearanceTransition(false, animated);
    if (fullScreen)
        beginAppearanceTransition(true, animated);

    const bool dissolve = controller->m_transitionStyle == TransitionStyle::CrossDissolve;
    // Takes the member rather than view(), so closing never loads a view just to remove it.
    View::Ptr shown = controller->m_view;
    auto changes = [shown, dissolve] {
        if (!shown)
            return;
        if (dissolve)
            shown->setAlpha(0);
        else
            shown->setTransform(QTransform::fromTranslate(0, shown->bounds().height()));
    };
    auto done = [this, controller, fullScreen, completion] {
        // The presenter's end call matches the begin above and is likewise sent only for full
        // screen.
        if (fullScreen)
            endAppearanceTransition();
        controller->endAppearanceTransition();
        if (controller->m_view) {
            controller->m_view->removeFromSuperview();
            // Undoes the slide or fade, so the same screen can be presented again with its view in
            // place and opaque.
            controller->m_view->setTransform({});
            controller->m_view->setAlpha(1);
        }
        // Both links are cleared before the completion runs, so the completion can present another
        // screen, or this one again.
        controller->m_presenting = nullptr;
        m_presented.reset();
        if (completion)
            completion();
    };
    m_presentation.run(animated ? kPresentDurationMs / 1000.0 : 0, { shown }, changes, done);
}

} // namespace ui

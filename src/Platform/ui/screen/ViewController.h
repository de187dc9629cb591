#pragma once

#include "NavigationItem.h"
#include "TabBarItem.h"
#include "View.h"
#include "ViewTransition.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui
{

class NavigationController;
class TabBarController;

// A screen: it owns its root view (made on first use by loadView), goes
// through the appearance cycle as containers show and hide it, holds child
// screens, and presents other screens modally.
//
// Appearance order, as the platform has it:
//   push / pop / tab switch:  from.willDisappear, to.willAppear,
//                             from.didDisappear, to.didAppear
//   present:                  presenter.willDisappear, presented.willAppear,
//                             presented.didAppear, presenter.didDisappear
//   dismiss:                  presented.willDisappear, presenter.willAppear,
//                             presenter.didAppear, presented.didDisappear
// (a screen presented over the current context leaves its presenter alone).
class ViewController : public Responder, public std::enable_shared_from_this<ViewController>
{
public:
    using Ptr = std::shared_ptr<ViewController>;
    using Completion = std::function<void()>;
    enum class PresentationStyle { FullScreen, OverCurrentContext };
    enum class TransitionStyle { CoverVertical, CrossDissolve };
    enum class StatusBarStyle { Default, LightContent };
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };

    static constexpr qint64 kPresentDurationMs = 300;

    ViewController();
    ~ViewController() override;

    // The root view, loaded (loadView, then viewDidLoad) on first use.
    View::Ptr view();
    View *viewIfLoaded() const { return m_view.get(); }
    bool isViewLoaded() const { return m_view != nullptr; }

    QString title() const { return m_navigationItem.title(); }
    void setTitle(const QString &title) { m_navigationItem.setTitle(title); }
    NavigationItem &navigationItem() { return m_navigationItem; }
    TabBarItem &tabBarItem() { return m_tabBarItem; }
    // The class name, demangled (analytics pages are named by it).
    virtual QString className() const;

    // Child screens; containers place their views.
    void addChildViewController(const Ptr &child);
    void removeFromParentViewController();
    const std::vector<Ptr> &childViewControllers() const { return m_children; }
    ViewController *parentViewController() const { return m_parent; }
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    template <class T> T *ancestor() const
    {
        for (auto *vc = m_parent; vc; vc = vc->m_parent) {
            if (auto *found = dynamic_cast<T *>(vc))
                return found;
        }
        return nullptr;
    }

    // Modal screens. A screen presents one screen at a time; dismiss on a
    // presented screen (or one inside it) asks its presenter.
    PresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(PresentationStyle style) { m_presentationStyle = style; }
    TransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(TransitionStyle style) { m_transitionStyle = style; }
    void presentViewController(Ptr controller, bool animated, Completion completion = {});
    void dismissViewController(bool animated, Completion completion = {});
    ViewController *presentedViewController() const { return m_presented.get(); }
    ViewController *presentingViewController() const;

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Status bar wishes are only recorded (the desktop has no status bar).
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style) { m_statusBarStyle = style; }
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }

    // The appearance cycle, driven by containers and presentations. Each call
    // is passed on to the visible children; repeated calls are ignored.
    AppearState appearState() const { return m_appearState; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    Responder *nextResponder() const override;
    bool isViewController() const override { return true; }

protected:
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { }
    virtual void viewDidAppear(bool animated) { }
    virtual void viewWillDisappear(bool animated) { }
    virtual void viewDidDisappear(bool animated) { }
    // After the root view (a default one) laid itself out.
    virtual void viewDidLayoutSubviews() { }
    // For loadView overrides.
    void setView(View::Ptr view);
    // The children that share this screen's appearance: by default those
    // whose views are inside this screen's view.
    virtual std::vector<ViewController *> childrenForAppearance() const;

private:
    ViewController *rootAncestor();
    void dismissPresented(bool animated, Completion completion);

    View::Ptr m_view;
    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    std::vector<Ptr> m_children;
    ViewController *m_parent = nullptr;
    Ptr m_presented;
    ViewController *m_presenting = nullptr;
    ViewTransition m_presentation;
    PresentationStyle m_presentationStyle = PresentationStyle::FullScreen;
    TransitionStyle m_transitionStyle = TransitionStyle::CoverVertical;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    AppearState m_appearState = AppearState::Disappeared;
    bool m_appearAnimated = false;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_statusBarHidden = false;
    bool m_loading = false;
};

} // namespace ui

#pragma once

#include "NavigationBar.h"
#include "ViewController.h"
#include "ViewTransition.h"

namespace ui
{

class GestureRecognizerDelegate;
class PanGestureRecognizer;

// A stack of screens under a navigation bar. Pushes slide in from the
// right, pops slide back; each change gives the two screens involved their
// appearance calls. A pan from the left edge pops the top screen.
class NavigationController : public ViewController
{
public:
    static constexpr qint64 kSlideDurationMs = 350;
    static constexpr qint64 kBarSlideDurationMs = 200;
    static constexpr qreal kBackSwipeEdge = 20;

    explicit NavigationController(Ptr root = nullptr);
    ~NavigationController() override;

    const std::vector<Ptr> &viewControllers() const { return childViewControllers(); }
    ViewController *topViewController() const;
    // The top screen, or what it presents.
    ViewController *visibleViewController() const;

    void pushViewController(Ptr controller, bool animated);
    Ptr popViewController(bool animated);
    std::vector<Ptr> popToRootViewController(bool animated);
    std::vector<Ptr> popToViewController(ViewController *controller, bool animated);
    void setViewControllers(std::vector<Ptr> controllers, bool animated);

    NavigationBar &navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);
    // Where the top screen's view goes, in this controller's view.
    QRectF contentFrame() const;
    bool isTransitioning() const { return m_slide.isRunning(); }
    // The left-edge pan that pops; a paging scroll view can wait for it to fail.
    std::shared_ptr<PanGestureRecognizer> interactivePopGestureRecognizer() const
    {
        return m_backSwipe;
    }

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<ViewController *> childrenForAppearance() const override;

private:
    void transition(ViewController *from, ViewController *to, bool forward, bool animated,
        std::vector<Ptr> leaving);
    void showTopItem();
    QString backTitleFor(size_t index) const;
    void barStackChanged();
    void setupBackSwipe();

    std::shared_ptr<NavigationBar> m_bar;
    View::Ptr m_content;
    std::shared_ptr<PanGestureRecognizer> m_backSwipe;
    std::unique_ptr<GestureRecognizerDelegate> m_backSwipeGate;
    ViewTransition m_slide;
    ViewTransition m_barSlide;
    qreal m_barOffset = 0; // 0 shown, 1 fully hidden
    bool m_barHidden = false;
};

} // namespace ui

#pragma once

#include "LQNotificationCenter.h"
#include "ViewController.h"

#include <functional>

class LQButton;

// The parent of the client's screens: the light-grey page, the dark opaque
// navigation bar with a white title, the white back arrow whose action is
// chosen by a number, the white right text button, an optional hidden bar,
// a keyboard that closes on any touch of the page, the dark mask, page
// begin/end events for the usage analytics, and the end of every
// notification observed under this screen when it goes.
class LQBaseViewController : public ui::ViewController
{
public:
    using RightClickBlock = std::function<void(LQButton &)>;
    enum BackFunction { BackPop = 0, BackPopToRoot = 1, BackDismiss = 2 };

    LQBaseViewController();
    ~LQBaseViewController() override;

    bool navigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden) { m_navigationBarHidden = hidden; }
    void setRightClickBlock(RightClickBlock block) { m_rightClickBlock = std::move(block); }
    void setBlackMaskViewClickBlock(std::function<void()> block)
    {
        m_maskClickBlock = std::move(block);
    }
    ui::View *blackMaskView() const { return m_blackMaskView.get(); }
    // The signed-in user's uid (empty when nobody is signed in).
    QString userid() const;

    void enableNavigationBackWithPopFunction(int function, bool animated);
    void enableNavigationBackWithDismissFunctionWithAnimated(bool animated);
    std::shared_ptr<LQButton> enableNavigationRightButtonWithTitle(
        const QString &title, RightClickBlock clickBlock);
    void addRightNavigationButtonWithArray(const std::vector<ui::View::Ptr> &views);

    void popViewController();
    void popToRootViewController();
    void dismissVC();
    void onRightButtonAction(LQButton &button);
    void blackMaskViewAction();
    void addBlackMaskViewWithAlpha(qreal alpha);
    void removeBlackMaskView();
    void removeViewController();

    // Observes a notification under this screen; it ends when the screen goes.
    void observeNotification(const QString &name, LQNotificationCenter::Handler handler);

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

    static constexpr qreal kBackArrowSide = 21;
    static constexpr qreal kBackArrowImageInset = -20;
    static inline const QString kBackArrowImage = QStringLiteral("common_navigation_back_white");

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void initBaseNavigation();
    void initBlackMaskView();

private:
    std::shared_ptr<LQButton> makeBackArrow(
        const QRectF &frame, std::function<void()> action) const;

    bool m_navigationBarHidden = false;
    bool m_animated = false;
    RightClickBlock m_rightClickBlock;
    std::function<void()> m_maskClickBlock;
    ui::View::Ptr m_blackMaskView;
};

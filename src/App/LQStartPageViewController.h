#pragma once

#include "LQBaseViewController.h"
#include "LQStartPageRoutes.h"

namespace ui
{
class Image;
class ImageView;
class Window;
} // namespace ui
class LQStartPageButtonsView;

// The first screen, and the one every sign-out returns to: the splash over
// the sign-in buttons. With the automatic-login flag and a login history it
// signs the newest user in; otherwise, or when that fails, the splash fades
// away to uncover the buttons. A successful login replaces the whole window
// content; the login pipeline does that, not this page.
class LQStartPageViewController : public LQBaseViewController
{
public:
    static constexpr qreal kFadeSec = 1.0;
    static inline const QString kSplashImage = QStringLiteral("START_pagwwe.jpg");
    static inline const QString kAppIcon = QStringLiteral("AppIcon");
    // The splash as start-up prepared it for the window, taken by the first
    // page that shows it; a null image (the default) shows the named picture.
    static void setSplashImage(const ui::Image &image);
    // Whether a splash of that size (points) fills the screen rather than
    // being fitted in it: a picture of the screen's shape, as start-up scales
    // it to the window's pixels, is within a point of the screen each way
    // (the pixels of a window rarely have its points' shape exactly).
    static constexpr qreal kFillSlack = 1.0;
    static bool fillsScreen(const QSizeF &picture, const QSizeF &screen);

    LQStartPageViewController();
    ~LQStartPageViewController() override;

    // The start page when it is the window's screen (at the top of its
    // navigation), or nullptr.
    static LQStartPageViewController *shownIn(const ui::Window &window);

    static void setRoutes(LQStartPageRoutes routes);
    static const LQStartPageRoutes &routes();

    ui::ImageView *bgImageView() const { return m_bgImageView.get(); }
    // Made when first asked for: when they come in under the splash.
    LQStartPageButtonsView *buttonsView();
    // The buttons once made, or nullptr.
    LQStartPageButtonsView *madeButtonsView() const { return m_buttons.get(); }

    void showLoginView();
    void onRegisterButtonAction();
    void onLoginButtonAction();
    void onThirdLoginButtonAction(int tag);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initView();
    void revealButtons();
    void checkServerStatus();
    void doAutoLogin();

    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<LQStartPageButtonsView> m_buttons;
};

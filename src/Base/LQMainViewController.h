#pragma once

#include "LQBaseViewController.h"

namespace ui
{
class DrawerController;
class ImageView;
} // namespace ui

// The root screen of a tab: the signed-in user's round head image at the top
// left opens the drawer and follows "UserInfosUpdate"; the tab bar shows
// while the root is on top, and the drawer's edge pan works only then.
class LQMainViewController : public LQBaseViewController
{
public:
    static constexpr qreal kHeadSide = 38;

    LQMainViewController();
    ~LQMainViewController() override;

    ui::ImageView *headImageView() const { return m_headImageView.get(); }
    int sex() const { return m_sex; }
    void leftVCPopOver();
    void changeHeadImage();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setDrawerOpenGesture(bool on);

private:
    void initNavigationController();
    void initNotif();
    ui::DrawerController *drawer() const;

    std::shared_ptr<ui::ImageView> m_headImageView;
    int m_sex = 0;
};

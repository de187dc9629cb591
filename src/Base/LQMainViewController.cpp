/*
 * Puts the user's head image into the navigation bar as the drawer button and ties the drawer's
 * edge pan to the screen's visibility. viewDidLoad builds the button first and then starts
 * listening for "UserInfosUpdate", which reloads the picture through changeHeadImage. The drawer,
 * navigation and tab bar containers are looked up at each use, and a step is skipped when its
 * container is absent.
 */
#include "LQMainViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "DrawerController.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQImageViewWebImage.h"
#include "NavigationController.h"
#include "TabBarController.h"

LQMainViewController::LQMainViewController()
{
    setHidesBottomBarWhenPushed(false);
}

LQMainViewController::~LQMainViewController() = default;

void LQMainViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initNavigationController();
    initNotif();
}

void LQMainViewController::initNavigationController()
{
    auto button = std::make_shared<ui::Button>(QRectF(0, 0, kHeadSide, kHeadSide));
    button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { leftVCPopOver(); });
    navigationItem().setLeftBarButtonItems(
        { ui::BarButtonItem::fixedSpace(0), ui::BarButtonItem::withCustomView(button) });
    m_headImageView = std::make_shared<ui::ImageView>(QRectF(0, 0, kHeadSide, kHeadSide));
    // Half of 38 is 19, which together with the clipping makes the square a circle.
    m_headImageView->setCornerRadius(kHeadSide / 2);
    m_headImageView->setClipsToBounds(true);
    m_headImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // The picture covers the button, so it must let touches through to it.
    m_headImageView->setUserInteractionEnabled(false);
    button->addSubview(m_headImageView);
    // Must be set before changeHeadImage, which picks the placeholder by it; 0 gives the girl icon
    // and any other value the boy icon.
    m_sex = LQCacheDataShare::shareStore()->userDetailInfo()->sex.toInt();
    changeHeadImage();
}

void LQMainViewController::initNotif()
{
    observeNotification("UserInfosUpdate", [this](const auto &) { changeHeadImage(); });
}

void LQMainViewController::changeHeadImage()
{
    // This method is public and may be called before viewDidLoad has made the image view.
    if (!m_headImageView)
        return;
    const QString placeholder = m_sex != 0 ? "icon_head_boy" : "icon_head_girl";
    LQImageViewWebImage::setWebImageWithSubURLString(*m_headImageView,
        LQCacheDataShare::shareStore()->userDetailInfo()->face, ui::Image::named(placeholder));
}

void LQMainViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
        nav->navigationBar().setTranslucent(false);
    }
    if (ui::TabBarController *tabs = tabBarController())
        tabs->refreshTabBarVisibility();
}

void LQMainViewController::viewDidAppear(bool animated)
{
    LQBaseViewController::viewDidAppear(animated);
    setDrawerOpenGesture(true);
}

void LQMainViewController::viewDidDisappear(bool animated)
{
    LQBaseViewController::viewDidDisappear(animated);
    // Undoes what viewDidAppear switched on, so the edge pan does not stay active under another
    // screen.
    setDrawerOpenGesture(false);
}

ui::DrawerController *LQMainViewController::drawer() const
{
    return ancestor<ui::DrawerController>();
}

void LQMainViewController::setDrawerOpenGesture(bool on)
{
    if (ui::DrawerController *container = drawer())
        container->setOpenGestureMode(
            on ? ui::DrawerController::OpenPanningBezel : ui::DrawerController::OpenNone);
}

void LQMainViewController::leftVCPopOver()
{
    if (ui::DrawerController *container = drawer())
        container->toggleDrawer(true);
}

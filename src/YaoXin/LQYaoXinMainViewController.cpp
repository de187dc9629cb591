#include "LQYaoXinMainViewController.h"

#include "Button.h"
#include "LQRouter.h"
#include "LQYaoXinTableView.h"
#include "NavigationController.h"
#include "Screen.h"

void LQYaoXinMainViewController::viewDidLoad()
{
    LQMainViewController::viewDidLoad();
    // The list loads its rows (and posts the unread total) as it is made.
    initNav();
    initTableView();
}

void LQYaoXinMainViewController::viewWillAppear(bool animated)
{
    LQMainViewController::viewWillAppear(animated);
    if (m_yaoXinTableView)
        m_yaoXinTableView->initData();
}

void LQYaoXinMainViewController::initNav()
{
    setTitle(QStringLiteral("耀信"));
    auto button = ui::Button::create(
        ui::Button::Type::System, QRectF(0, 0, kFriendsButtonSize[0], kFriendsButtonSize[1]));
    button->setImage(ui::Image::named(QStringLiteral("YaoXin_Nav_YaoYou")));
    button->setTintColor(Qt::white);
    button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { yaoYouBtnClick(); });
    addRightNavigationButtonWithArray({ button });
}

void LQYaoXinMainViewController::initTableView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_yaoXinTableView = std::make_shared<LQYaoXinTableView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight));
    view()->addSubview(m_yaoXinTableView);
}

void LQYaoXinMainViewController::yaoYouBtnClick()
{
    if (ui::NavigationController *nav = navigationController())
        LQRouter::openOlderFriends(*nav);
}

void LQYaoXinMainViewController::searchBtnClick()
{
    if (m_yaoXinTableView)
        m_yaoXinTableView->searchBtnClick();
}

#include "LQTarvoViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQRouter.h"
#include "LQSharedViews.h"
#include "LQTitleView.h"
#include "LQYaoGroupTableView.h"
#include "LQYaoXinStyle.h"
#include "LQYaoXinTableView.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TapGestureRecognizer.h"
#include "ViewAnimation.h"
#include "Window.h"

namespace
{
constexpr qreal kTitleSpace = 15;
constexpr qreal kRightButtonSize[2] = { 40, 30 };
constexpr qreal kMenuWidth = 94.95;
constexpr qreal kMenuButtonTop = 5;
constexpr qreal kMenuButtonHeight = 44.25;
constexpr qreal kMenuFontSize = 15;
constexpr qreal kSeparatorInset = 10;
const QStringList kTitles { QStringLiteral("消息"), QStringLiteral("耀友"),
    QStringLiteral("群组") };

QSizeF screenSize()
{
    return ui::Screen::main().bounds().size();
}

// A page whose screen is not built yet: it says so once, in the log.
std::shared_ptr<ui::View> pageNotThereYet(const QRectF &frame, const QString &what)
{
    LQYaoXinStyle::notThereYet(what);
    auto page = std::make_shared<ui::View>(frame);
    page->setBackgroundColor(LQYaoXinStyle::kListBackground);
    return page;
}
} // namespace

LQTarvoViewController::LQTarvoViewController() = default;

LQTarvoViewController::~LQTarvoViewController()
{
    // The menu lives on the key window, not under this screen.
    if (m_downMenuImageview)
        m_downMenuImageview->removeFromSuperview();
    if (m_bgView)
        m_bgView->removeFromSuperview();
}

void LQTarvoViewController::viewDidLoad()
{
    LQMainViewController::viewDidLoad();
    setupTitleView();
    setupRightButton();
    setupPages();
}

void LQTarvoViewController::setupTitleView()
{
    m_titleView = LQTitleView::initTitleViewWithArray(kTitles);
    m_titleView->setSpace(kTitleSpace);
    m_titleView->sizeToTitleButton();
    std::weak_ptr<LQTarvoViewController> weakSelf
        = std::static_pointer_cast<LQTarvoViewController>(shared_from_this());
    m_titleView->titleViewClickBlock = [weakSelf](qint64 index) {
        auto self = weakSelf.lock();
        if (!self || !self->m_scrView || index < 0 || index > 2)
            return;
        const QPointF offset(screenSize().width() * qreal(index), 0);
        ui::ViewAnimation::animate(
            kPageScrollSec, [self, offset] { self->m_scrView->setContentOffset(offset); });
    };
    navigationItem().setTitleView(m_titleView);
}

void LQTarvoViewController::setupRightButton()
{
    auto button
        = std::make_shared<ui::Button>(QRectF(0, 0, kRightButtonSize[0], kRightButtonSize[1]));
    button->setImage(ui::Image::named(QStringLiteral("Live_Like")));
    button->setTintColor(Qt::white);
    button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { openOnlineSearch(); });
    navigationItem().setRightBarButtonItems({ ui::BarButtonItem::withCustomView(button) });
}

void LQTarvoViewController::openOnlineSearch()
{
    LQRouter::openOnlineSearch();
}

void LQTarvoViewController::setupPages()
{
    const QSizeF screen = screenSize();
    const qreal pageHeight = screen.height() - kTabBarHeight - kNavigationHeight;
    m_scrView = std::make_shared<ui::ScrollView>(QRectF(0, 0, screen.width(), pageHeight));
    m_scrView->setContentSize({ screen.width() * kTitles.size(), 0 });
    m_scrView->setPagingEnabled(true);
    m_scrView->setBounces(false);
    m_scrView->setShowsHorizontalScrollIndicator(false);
    // Pages change only through the title switch.
    m_scrView->setScrollEnabled(false);
    m_yaoxinTableView
        = std::make_shared<LQYaoXinTableView>(QRectF(0, 0, screen.width(), pageHeight));
    const QRectF friendsFrame(screen.width(), 0, screen.width(), pageHeight);
    m_friendsPage = LQSharedViews::makeFriendsPage(friendsFrame,
        { .isPushedToOtherVC = [this] { return m_isPushedToOtherVC; },
            .setIsPushedToOtherVC = [this](bool pushed) { m_isPushedToOtherVC = pushed; } });
    if (!m_friendsPage)
        m_friendsPage = pageNotThereYet(friendsFrame, QStringLiteral("耀友"));
    m_yaoGroupTableView = std::make_shared<LQYaoGroupTableView>(
        QRectF(screen.width() * 2, 0, screen.width(), pageHeight));
    m_scrView->addSubview(m_yaoxinTableView);
    m_scrView->addSubview(m_friendsPage);
    m_scrView->addSubview(m_yaoGroupTableView);
    view()->addSubview(m_scrView);
}

void LQTarvoViewController::viewWillAppear(bool animated)
{
    LQMainViewController::viewWillAppear(animated);
    if (m_yaoxinTableView)
        m_yaoxinTableView->initData();
    m_isPushedToOtherVC = false;
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, true);
}

void LQTarvoViewController::viewWillDisappear(bool animated)
{
    LQMainViewController::viewWillDisappear(animated);
    m_isPushedToOtherVC = true;
}

ui::ImageView &LQTarvoViewController::downMenuImageview()
{
    if (m_downMenuImageview)
        return *m_downMenuImageview;
    m_downMenuImageview = std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("groupchat_down_menu_bg")));
    m_downMenuImageview->setFrame({ 0, 0, kMenuWidth, 0 });
    m_downMenuImageview->setClipsToBounds(true);
    m_downMenuImageview->setUserInteractionEnabled(true);
    ui::Window *window = ui::Window::keyWindow();
    m_bgView
        = std::make_shared<ui::View>(window ? window->bounds() : QRectF(QPointF(), screenSize()));
    m_bgView->setBackgroundColor(Qt::black);
    m_bgView->setHidden(true);
    m_bgView->setAlpha(0);
    m_bgView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { hideMenu(); }));
    if (window) {
        window->addSubview(m_bgView);
        window->addSubview(m_downMenuImageview);
    }
    auto menuButton = [](const QString &title, const QRectF &frame, int tag,
                          const QString &highlighted) {
        auto button = std::make_shared<ui::Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Qt::black);
        button->titleLabel()->setFont(ui::Font::system(kMenuFontSize, ui::Font::Weight::Light));
        button->setTag(tag);
        button->setBackgroundImage(ui::Image::named(highlighted), ui::Control::Highlighted);
        button->setAlpha(0);
        return button;
    };
    m_buildGroupBtn
        = menuButton(QStringLiteral("新建群"), { 0, kMenuButtonTop, kMenuWidth, kMenuButtonHeight },
            0, QStringLiteral("groupchat_up_selected_bg"));
    m_buildGroupBtn->addTarget(
        ui::Control::TouchUpInside, [](ui::Control &) { LQLog(QStringLiteral("点击新建群")); });
    m_addFriendBtn = menuButton(QStringLiteral("添加好友"),
        { 0, kMenuButtonTop + kMenuButtonHeight, kMenuWidth, kMenuButtonHeight - 1 }, 1,
        QStringLiteral("groupchat_down_selected_bg"));
    m_addFriendBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        openOnlineSearch();
        hideMenu();
        LQLog(QStringLiteral("点击添加好友"));
    });
    m_downMenuImageview->addSubview(m_buildGroupBtn);
    m_downMenuImageview->addSubview(m_addFriendBtn);
    return *m_downMenuImageview;
}

ui::ImageView &LQTarvoViewController::seperatorImageView()
{
    if (!m_seperatorImageView) {
        m_seperatorImageView = std::make_shared<ui::ImageView>(
            ui::Image::named(QStringLiteral("groupchat_down_menu_seperate")));
        const qreal menuWidth
            = m_downMenuImageview ? m_downMenuImageview->frame().width() : kMenuWidth;
        m_seperatorImageView->setFrame({ kSeparatorInset, kMenuButtonTop + kMenuButtonHeight,
            menuWidth - 2 * kSeparatorInset, 1 });
        m_seperatorImageView->setAlpha(0);
    }
    return *m_seperatorImageView;
}

void LQTarvoViewController::hideMenu()
{
    if (ui::Window *window = ui::Window::keyWindow())
        window->setBackgroundColor(Qt::transparent);
    ui::ImageView &menu = downMenuImageview();
    ui::ImageView &separator = seperatorImageView();
    std::weak_ptr<ui::View> background = m_bgView;
    ui::ViewAnimation::animate(
        kMenuHideSec,
        [this, &menu, &separator] {
            QRectF frame = menu.frame();
            frame.setHeight(0);
            menu.setFrame(frame);
            m_buildGroupBtn->setAlpha(0);
            m_addFriendBtn->setAlpha(0);
            separator.setAlpha(0);
            m_bgView->setAlpha(0);
        },
        [background](bool) {
            if (auto view = background.lock())
                view->setHidden(true);
        });
}

#include "LQCustomTabBar.h"

#include "Application.h"
#include "Font.h"
#include "ImageView.h"
#include "LQAppStyle.h"
#include "LQCacheDataShare.h"
#include "LQNotificationCenter.h"
#include "LQThemeImageCenter.h"
#include "LQUnreadBadge.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "Log.h"

namespace
{
constexpr qreal kSideButtonSide = 49;
constexpr qreal kCentreButtonSide = 46;
constexpr qreal kBadgeHeight = 18;
constexpr qreal kBadgeOffsetX = 6; // from the messages button's centre
constexpr qreal kBadgeTop = 3;
qreal badgeWidth(const QString &imageName)
{
    if (imageName == LQUnreadBadge::kCircle)
        return 18;
    if (imageName == LQUnreadBadge::kEllipse)
        return 26;
    return 32;
}
} // namespace

LQCustomTabBar::LQCustomTabBar(const QRectF &frame)
    : ui::View(frame)
{
    setUserInteractionEnabled(false);
    setBackgroundColor(LQAppStyle::kTabBarBackground);
    m_yaoXinBtn = makeButton("耀信");
    m_vevOzevBtn = makeButton("包房");
    m_yaoYouBtn = makeButton("耀友");
    m_unreadCountBtn = std::make_shared<ui::Button>();
    m_unreadCountBtn->titleLabel()->setFont(ui::Font::system(LQAppStyle::kBadgeFontSize));
    m_unreadCountBtn->setTitleColor(LQAppStyle::kBadgeTitle);
    m_unreadCountBtn->setHidden(true);
    addSubview(m_unreadCountBtn);

    LQNotificationCenter::addNotificationWithObserver(
        this, "YaoXinRefresh", [this](const auto &) { initData(); });
    LQNotificationCenter::addNotificationWithObserver(
        this, "TabbbarUnreadCount", [this](const auto &) { initData(); });
    initData();
    setupButtonImage();
}

LQCustomTabBar::~LQCustomTabBar()
{
    LQNotificationCenter::removeNotificationWithObserver(this);
}

std::shared_ptr<ui::Button> LQCustomTabBar::makeButton(const char *logLine)
{
    auto button = std::make_shared<ui::Button>();
    // The pictures scale to fit their frames (the centre one is larger than its 46 pt frame).
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Fill);
    button->setContentVerticalAlignment(ui::Control::VerticalAlignment::Fill);
    button->addTarget(ui::Control::TouchUpInside,
        [text = QString::fromUtf8(logLine)](ui::Control &) { LQLog(text); });
    addSubview(button);
    return button;
}

void LQCustomTabBar::initData()
{
    calculateUnread();
}

void LQCustomTabBar::calculateUnread()
{
    const auto infos = LQCacheDataShare::shareStore()->userDetailInfo();
    const LQUnreadBadge badge = LQUnreadBadge::forTotal(LQUnreadBadge::unreadTotal(infos->uid));
    m_unreadCountBtn->setHidden(badge.hidden);
    if (!badge.hidden) {
        m_badgeImageName = badge.imageName;
        m_unreadCountBtn->setBackgroundImage(ui::Image::named(badge.imageName));
        m_unreadCountBtn->setTitle(badge.title);
    }
    ui::Application::shared().setApplicationIconBadgeNumber(badge.iconBadge);
    setNeedsLayout();
}

void LQCustomTabBar::setupButtonImage()
{
    ui::LayerAnimator::shared().removeAll(*m_vevOzevBtn->imageView());
    auto &theme = LQThemeImageCenter::sharedCenter();
    const struct {
        ui::Button *button;
        ui::Image normal;
        ui::Image highlight;
    } looks[] = {
        { m_yaoXinBtn.get(), theme.tabBarLeftImage_normal(), theme.tabBarLeftImage_highlight() },
        { m_vevOzevBtn.get(), theme.tabBarCenterImage_normal(),
            theme.tabBarCenterImage_highlight() },
        { m_yaoYouBtn.get(), theme.tabBarRightImage_normal(), theme.tabBarRightImage_highlight() },
    };
    for (const auto &look : looks) {
        look.button->setImage(look.normal, ui::Control::Normal);
        look.button->setImage(look.highlight, ui::Control::Highlighted);
        look.button->setImage(look.highlight, ui::Control::Selected);
    }
    if (theme.isTabBarOnTheme() && theme.tabBarColor().isValid())
        setBackgroundColor(theme.tabBarColor());
}

void LQCustomTabBar::layoutSubviews()
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_yaoXinBtn->setFrame(QRectF(w / 6 - kSideButtonSide / 2, 0, kSideButtonSide, kSideButtonSide));
    m_yaoYouBtn->setFrame(
        QRectF(w * 5 / 6 - kSideButtonSide / 2, 0, kSideButtonSide, kSideButtonSide));
    m_vevOzevBtn->setFrame(QRectF(w / 2 - kCentreButtonSide / 2, (h - kCentreButtonSide) / 2,
        kCentreButtonSide, kCentreButtonSide));
    m_unreadCountBtn->setFrame(QRectF(m_yaoXinBtn->frame().center().x() + kBadgeOffsetX, kBadgeTop,
        badgeWidth(m_badgeImageName), kBadgeHeight));
}

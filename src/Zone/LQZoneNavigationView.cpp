/*
 * Builds and lays out the top bar with a back and a right button, whose look follows setIsMyzone
 * and whose taps go to clickBlock by tag.
 */
#include "LQZoneNavigationView.h"

#include "Button.h"
#include "Font.h"
#include "LQBaseViewController.h"
#include "LQZoneStyle.h"

namespace
{
constexpr qreal kBarsStatusHeight = 20;
constexpr qreal kBarsButtonSide = 44;
} // namespace

LQZoneNavigationView::LQZoneNavigationView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::transparent);
    // The button gets the address of clickBlock, so the owner can set the callback after
    // construction.
    m_backButton = lqZoneTagButton(Back, &clickBlock);
    m_backButton->setImage(ui::Image::named(LQBaseViewController::kBackArrowImage));
    addSubview(m_backButton);
    m_rightButton = lqZoneTagButton(Right, &clickBlock);
    m_rightButton->setTitleColor(Qt::white);
    m_rightButton->titleLabel()->setFont(ui::Font::system(15));
    addSubview(m_rightButton);
    // m_isMyzone is already false here; m_rightShown, still false, lets this first call through to
    // fill the button.
    setIsMyzone(false);
}

void LQZoneNavigationView::setIsMyzone(bool isMyzone)
{
    // The page sets it before every layout: only a change touches the button.
    if (m_rightShown && m_isMyzone == isMyzone)
        return;
    m_rightShown = true;
    m_isMyzone = isMyzone;
    m_rightButton->setImage(
        isMyzone ? ui::Image() : ui::Image::named(QStringLiteral("zone_home_more")));
    m_rightButton->setTitle(isMyzone ? QStringLiteral("编辑") : QString());
}

void LQZoneNavigationView::layoutSubviews()
{
    const qreal top = kBarsStatusHeight;
    m_backButton->setFrame(QRectF(4, top, kBarsButtonSide, kBarsButtonSide));
    // At a width of 375 the right button starts at 323 and ends 8 points before the edge.
    m_rightButton->setFrame(
        QRectF(width() - kBarsButtonSide - 8, top, kBarsButtonSide, kBarsButtonSide));
}

#include "LQZoneGiftsView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQZoneStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kGiftsRowInset = 12;
constexpr qreal kGiftsRowIcon = 28;
} // namespace

LQZoneGiftsView::LQZoneGiftsView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    m_titleLabel = std::make_shared<ui::Label>();
    m_titleLabel->setText(QStringLiteral("收到的礼物"));
    m_titleLabel->setFont(ui::Font::system(14));
    m_titleLabel->setTextColor(LQZoneStyle::kDarkText);
    addSubview(m_titleLabel);
    m_arrowLabel = std::make_shared<ui::Label>();
    m_arrowLabel->setText(QStringLiteral("礼物盒 >"));
    m_arrowLabel->setFont(ui::Font::system(13));
    m_arrowLabel->setTextColor(LQZoneStyle::kFooterColor);
    m_arrowLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addSubview(m_arrowLabel);
    m_button = ui::Button::create();
    m_button->setImage(ui::Image::named(QStringLiteral("zone_home_gifts")));
    m_button->setImageEdgeInsets({ 0, 0, 0, 0 });
    m_button->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onButtonClickAction(); });
    addSubview(m_button);
}

void LQZoneGiftsView::onButtonClickAction()
{
    if (clickBlock)
        clickBlock();
}

void LQZoneGiftsView::layoutSubviews()
{
    const qreal titleX = kGiftsRowInset + kGiftsRowIcon + 8;
    m_titleLabel->setFrame(QRectF(titleX, 0, width() / 2, height()));
    m_arrowLabel->setFrame(QRectF(width() / 2, 0, width() / 2 - kGiftsRowInset, height()));
    // The picture sits at the left; the whole bar is the button.
    m_button->setFrame(bounds());
    m_button->setContentEdgeInsets(
        { 0, kGiftsRowInset, 0, width() - kGiftsRowInset - kGiftsRowIcon });
}

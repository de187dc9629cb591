/*
 * Shows a title, up to kMostShown gift pictures and an arrow text, with one button spread over the
 * whole bar. setGifts replaces the pictures and asks for a layout, and layoutSubviews then places
 * them from the right. A tap goes from the button through onButtonClickAction to clickBlock.
 */
#include "LQZoneGiftsView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQZoneGiftModel.h"
#include "LQZoneStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kGiftsRowInset = 12;
constexpr qreal kGiftsRowIcon = 28;
constexpr qreal kGiftSide = 32;
constexpr qreal kGiftGap = 6;
constexpr qreal kArrowWidth = 64;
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
    // Calling an empty std::function throws, so a bar without a block ignores the tap.
    if (clickBlock)
        clickBlock();
}

void LQZoneGiftsView::setGifts(const QList<std::shared_ptr<LQZoneGiftModel>> &gifts)
{
    // The old pictures must leave the view before the vector lets go of them, since the view would
    // otherwise go on showing them.
    for (const auto &view : m_giftImageViews)
        view->removeFromSuperview();
    m_giftImageViews.clear();
    for (const auto &gift : gifts) {
        // The limit counts pictures made, not gifts read: null gifts and those without a resource
        // are skipped and leave their place to later ones.
        if (int(m_giftImageViews.size()) == kMostShown)
            break;
        if (!gift || gift->resource.isEmpty())
            continue;
        auto picture = std::make_shared<ui::ImageView>();
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        // The pictures are added after the button and lie above it, so they must let taps through
        // to it.
        picture->setUserInteractionEnabled(false);
        LQImageViewWebImage::setWebImageWithSubURLString(
            *picture, gift->resource, ui::Image::named(QStringLiteral("icon_gift_placehold")));
        addSubview(picture);
        m_giftImageViews.push_back(std::move(picture));
    }
    setNeedsLayout();
}

void LQZoneGiftsView::layoutSubviews()
{
    const qreal titleX = kGiftsRowInset + kGiftsRowIcon + 8;
    m_titleLabel->setFrame(QRectF(titleX, 0, width() / 2, height()));
    m_arrowLabel->setFrame(QRectF(width() / 2, 0, width() / 2 - kGiftsRowInset, height()));
    // The picture sits at the left; the whole bar is the button.
    m_button->setFrame(bounds());
    // The insets leave exactly the icon's 28 points for the content, from 12 to 40, whatever the
    // bar's width.
    m_button->setContentEdgeInsets(
        { 0, kGiftsRowInset, 0, width() - kGiftsRowInset - kGiftsRowIcon });
    // The pictures line up leftwards from the way to the box.
    qreal x = width() - kGiftsRowInset - kArrowWidth;
    // Going backwards puts the last gift furthest right, so the list still reads from left to
    // right. At a width of 375, x starts at 299 and four pictures land at 267, 229, 191 and 153.
    for (auto it = m_giftImageViews.rbegin(); it != m_giftImageViews.rend(); ++it) {
        x -= kGiftSide;
        (*it)->setFrame(QRectF(x, (height() - kGiftSide) / 2, kGiftSide, kGiftSide));
        x -= kGiftGap;
    }
}

#include "LQNotificationRichLevelTableViewCell.h"

#include "Button.h"
#include "ImageView.h"
#include "LQOfficialItemLinesView.h"
#include "Label.h"

namespace
{
constexpr int kLines = 4;
constexpr int kFirstBadge = 0;
constexpr int kLastBadge = 3;
constexpr qreal kBadgeWidth = 64;
constexpr qreal kContGap = 8;
} // namespace

LQNotificationRichLevelTableViewCell::LQNotificationRichLevelTableViewCell(
    const QString &reuseIdentifier)
    : LQOfficialNameValueCell(reuseIdentifier, kLines)
{
    // A badge sits in a box of fixed width, so its icon is fitted with its proportions kept and
    // held to the top left.
    for (int badge : { kFirstBadge, kLastBadge }) {
        ui::Button &value = itemsValueButton(badge);
        value.imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        value.setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
        value.setContentVerticalAlignment(ui::Control::VerticalAlignment::Top);
    }
    itemsValueButton(2).setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_items4ContLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
}

void LQNotificationRichLevelTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    using LQOfficialCard::itemAt;
    using LQOfficialCard::itemText;
    setTitleTimeAndNames(model);
    LQOfficialCard::setLevelBadge(itemsValueButton(kFirstBadge), itemAt(model, 0).value("level"));
    itemsValueButton(1).setTitle(itemText(itemAt(model, 1), "cont"));
    const QVariantMap third = itemAt(model, 2);
    // An icon other than "diamond", a missing one included, shows the coin.
    // LQOfficialItemLinesView differs: there an unknown icon shows no picture.
    itemsValueButton(2).setImage(ui::Image::named(itemText(third, "icon") == "diamond"
            ? LQOfficialItemLinesView::kDiamondImage
            : LQOfficialItemLinesView::kCoinImage));
    itemsValueButton(2).setTitle(itemText(third, "cont"));
    const QVariantMap fourth = itemAt(model, 3);
    LQOfficialCard::setLevelBadge(itemsValueButton(kLastBadge), fourth.value("level"));
    m_items4ContLabel->setText(itemText(fourth, "cont"));
    setNeedsLayout();
}

qreal LQNotificationRichLevelTableViewCell::valueWidth(int line, qreal rest) const
{
    return line == kFirstBadge || line == kLastBadge ? kBadgeWidth : rest;
}

void LQNotificationRichLevelTableViewCell::layoutSubviews()
{
    LQOfficialNameValueCell::layoutSubviews();
    // The label's width gives up the same three parts that its x adds to kTextInset, so its right
    // edge stays at kTextInset + innerWidth().
    const qreal x = LQOfficialCard::kTextInset + kValueX + kBadgeWidth + kContGap;
    m_items4ContLabel->setFrame(QRectF(
        x, lineY(kLastBadge), innerWidth() - kValueX - kBadgeWidth - kContGap, kLabelHeight));
}

#include "LQNotificationRichLevelTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQOfficialItemLinesView.h"
#include "Label.h"

namespace {
constexpr qreal kTitleY = 16;
constexpr qreal kTimeY = 42;
constexpr qreal kLinesY = 68;
constexpr qreal kLabelHeight = 22;
constexpr qreal kValueX = 90;
constexpr qreal kBadgeWidth = 64;
constexpr qreal kContGap = 8;
} // namespace

LQNotificationRichLevelTableViewCell::LQNotificationRichLevelTableViewCell(const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_timeLabel = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    for (int line = 0; line < 4; ++line) {
        m_names[line] = addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey);
        m_values[line] = addButton();
        m_values[line]->setTitleColor(Qt::black);
        m_values[line]->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kTextSize));
        m_values[line]->setUserInteractionEnabled(false);
    }
    for (int badge : {0, 3}) {
        m_values[badge]->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        m_values[badge]->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
        m_values[badge]->setContentVerticalAlignment(ui::Control::VerticalAlignment::Top);
    }
    m_values[2]->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_items4ContLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
}

void LQNotificationRichLevelTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    using LQOfficialCard::itemAt;
    using LQOfficialCard::itemText;
    m_titleLabel->setText(model.title);
    m_timeLabel->setText(model.time);
    for (int line = 0; line < 4; ++line)
        m_names[line]->setText(itemText(itemAt(model, line), "name"));
    LQOfficialCard::setLevelBadge(*m_values[0], itemAt(model, 0).value("level"));
    m_values[1]->setTitle(itemText(itemAt(model, 1), "cont"));
    const QVariantMap third = itemAt(model, 2);
    m_values[2]->setImage(ui::Image::named(itemText(third, "icon") == "diamond" ? LQOfficialItemLinesView::kDiamondImage
                                                                                : LQOfficialItemLinesView::kCoinImage));
    m_values[2]->setTitle(itemText(third, "cont"));
    const QVariantMap fourth = itemAt(model, 3);
    LQOfficialCard::setLevelBadge(*m_values[3], fourth.value("level"));
    m_items4ContLabel->setText(itemText(fourth, "cont"));
    setNeedsLayout();
}

void LQNotificationRichLevelTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    m_titleLabel->setFrame(QRectF(x, kTitleY, width, kLabelHeight));
    m_timeLabel->setFrame(QRectF(x, kTimeY, width, kLabelHeight));
    for (int line = 0; line < 4; ++line) {
        const qreal y = kLinesY + line * LQOfficialCard::kItemLineHeight;
        m_names[line]->setFrame(QRectF(x, y, kValueX, kLabelHeight));
        const bool badge = line == 0 || line == 3;
        m_values[line]->setFrame(QRectF(x + kValueX, y, badge ? kBadgeWidth : width - kValueX, kLabelHeight));
    }
    const qreal lastY = kLinesY + 3 * LQOfficialCard::kItemLineHeight;
    m_items4ContLabel->setFrame(
        QRectF(x + kValueX + kBadgeWidth + kContGap, lastY, width - kValueX - kBadgeWidth - kContGap, kLabelHeight));
}

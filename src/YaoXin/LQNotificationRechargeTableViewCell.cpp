/*
 * Shows a title, a content line and an inner table with one line per item. The row height and the
 * inner table's height both come from the item count times the shared line height, so the two
 * calculations must change together.
 */
#include "LQNotificationRechargeTableViewCell.h"

#include "LQOfficialItemLinesView.h"
#include "Label.h"

#include <cmath>

namespace
{
constexpr qreal kRechargeTitleY = 16;
constexpr qreal kRechargeContentY = 44;
constexpr qreal kItemsY = 72;
constexpr qreal kRechargeLabelHeight = 22;
} // namespace

LQNotificationRechargeTableViewCell::LQNotificationRechargeTableViewCell(
    const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_contentLabel = addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey);
    m_tableView = std::make_shared<LQOfficialItemLinesView>(
        LQOfficialItemLinesView::LineStyle::NameIconValue);
    contentView().addSubview(m_tableView);
}

qreal LQNotificationRechargeTableViewCell::getHeightWithModel(const LQOfficialMessageModel &model)
{
    // Three items give 28 x 3 + 115 = 199. Of the 115, 72 lie above the table and 43 below it, 10
    // of those being the gap under the card.
    return std::ceil(LQOfficialCard::kItemLineHeight * model.items.size() + kFixedHeight);
}

void LQNotificationRechargeTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    m_titleLabel->setText(model.title);
    m_contentLabel->setText(model.content);
    m_tableView->setItems(model.items);
    setNeedsLayout();
}

void LQNotificationRechargeTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    m_titleLabel->setFrame(QRectF(x, kRechargeTitleY, innerWidth(), kRechargeLabelHeight));
    m_contentLabel->setFrame(QRectF(x, kRechargeContentY, innerWidth(), kRechargeLabelHeight));
    // Tall enough for all lines at once, since the inner table does not scroll.
    m_tableView->setFrame(QRectF(x, kItemsY, innerWidth(),
        LQOfficialCard::kItemLineHeight * m_tableView->dataSource().size()));
}

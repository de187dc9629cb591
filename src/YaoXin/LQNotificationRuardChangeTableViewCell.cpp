/*
 * Shows a title over an inner table of item names, each with a marked span in colour. An item gets
 * one line of fixed height whatever its text length, so the item count alone decides the row
 * height and the inner table's frame.
 */
#include "LQNotificationRuardChangeTableViewCell.h"

#include "LQOfficialItemLinesView.h"
#include "Label.h"

#include <cmath>

namespace
{
constexpr qreal kGuardTitleY = 16;
constexpr qreal kGuardItemsY = 48;
constexpr qreal kGuardLabelHeight = 22;
} // namespace

LQNotificationRuardChangeTableViewCell::LQNotificationRuardChangeTableViewCell(
    const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_tableView
        = std::make_shared<LQOfficialItemLinesView>(LQOfficialItemLinesView::LineStyle::Marked);
    contentView().addSubview(m_tableView);
}

qreal LQNotificationRuardChangeTableViewCell::getHeightWithModel(
    const LQOfficialMessageModel &model)
{
    // Two items give 28 x 2 + 87 = 143, with 48 above the table and 39 below it.
    return std::ceil(float(LQOfficialCard::kItemLineHeight * model.items.size() + kFixedHeight));
}

void LQNotificationRuardChangeTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    m_titleLabel->setText(model.title);
    m_tableView->setItems(model.items);
    // The table's frame depends on the item count, so without a new layout a reused cell would
    // keep the previous message's height.
    setNeedsLayout();
}

void LQNotificationRuardChangeTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    m_titleLabel->setFrame(QRectF(x, kGuardTitleY, innerWidth(), kGuardLabelHeight));
    m_tableView->setFrame(QRectF(x, kGuardItemsY, innerWidth(),
        LQOfficialCard::kItemLineHeight * m_tableView->dataSource().size()));
}

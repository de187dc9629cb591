/*
 * Builds a fan row from a head, a name view and a hairline separator, fills it from a model and
 * lays it out by the content view's size. The constructor adds the views once, and setModel can
 * then refill the same cell for another row.
 */
#include "LQFollowTableViewCell.h"

#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQZoneStyle.h"

namespace
{
constexpr qreal kFanHeadX = 15;
constexpr qreal kFanHeadSide = 45;
constexpr qreal kFanNameHeight = 20;
const QColor kFanSeparator(0xE5, 0xE5, 0xE5);
} // namespace

LQFollowTableViewCell::LQFollowTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_headerView = std::make_shared<LQUserHeaderView>();
    m_nameView = std::make_shared<LQNameLevelView>();
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(kFanSeparator);
    contentView().addSubview(m_headerView);
    contentView().addSubview(m_nameView);
    contentView().addSubview(m_separator);
}

void LQFollowTableViewCell::setModel(const std::shared_ptr<LQFriendInfosTableModel> &model)
{
    // A null model leaves the cell as it was, including the content of an earlier row if the cell
    // is reused.
    if (!model)
        return;
    m_headerView->setHeaderImageWithHeaderUrl(model->face,
        ui::Image::named(QString::fromLatin1(LQZoneStyle::kHeadPlaceholder)), model->level);
    m_nameView->setDataWithName(model->nickname, model->level, model->lev, QColor(Qt::black));
    setNeedsLayout();
}

void LQFollowTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_headerView->setFrame(
        { kFanHeadX, (box.height() - kFanHeadSide) / 2, kFanHeadSide, kFanHeadSide });
    // Name and separator share this left edge, 15 + 45 + 12 = 72, so the line starts under the
    // name and runs to the right edge.
    const qreal nameX = kFanHeadX + kFanHeadSide + 12;
    m_nameView->setFrame({ nameX, (box.height() - kFanNameHeight) / 2,
        box.width() - nameX - kFanHeadX, kFanNameHeight });
    m_separator->setFrame({ nameX, box.height() - 0.5, box.width() - nameX, 0.5 });
}

/*
 * Lays out one row of blocked users: the head on the left, the name beside it, a hairline at the
 * bottom. setModel() passes the model's values to the two child views and asks for a new layout;
 * layoutSubviews() then derives the frames from the current content size, so the constructor sets
 * none.
 */
#include "LQBlackListTableViewCell.h"

#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQYaoYouStyle.h"

namespace
{
constexpr qreal kBlackHeadX = 15;
constexpr qreal kBlackHeadSide = 45;
constexpr qreal kNameGap = 12;
constexpr qreal kBlackNameHeight = 20;
} // namespace

LQBlackListTableViewCell::LQBlackListTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_headerView = std::make_shared<LQUserHeaderView>();
    m_nameView = std::make_shared<LQNameLevelView>();
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQYaoYouStyle::kSeparator);
    contentView().addSubview(m_headerView);
    contentView().addSubview(m_nameView);
    contentView().addSubview(m_separator);
}

void LQBlackListTableViewCell::setModel(const std::shared_ptr<LQBlackListModel> &model)
{
    m_model = model;
    // A null model is stored, but the head and name keep what they last showed.
    if (!model)
        return;
    m_headerView->setHeaderImageWithHeaderUrl(
        model->face, ui::Image::named(LQYaoYouStyle::kHeadDefault), model->level);
    m_nameView->setDataWithName(model->nickname, model->level, false, QColor(Qt::black));
    setNeedsLayout();
}

void LQBlackListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_headerView->setFrame(
        { kBlackHeadX, (box.height() - kBlackHeadSide) / 2, kBlackHeadSide, kBlackHeadSide });
    // 15 + 45 + 12 = 72: in a row 375 wide the name gets 375 - 72 - 15 = 288.
    const qreal nameX = kBlackHeadX + kBlackHeadSide + kNameGap;
    m_nameView->setFrame({ nameX, (box.height() - kBlackNameHeight) / 2,
        box.width() - nameX - kBlackHeadX, kBlackNameHeight });
    m_separator->setFrame({ nameX, box.height() - 0.5, box.width() - nameX, 0.5 });
}

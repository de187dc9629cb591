#include "LQBlackListTableViewCell.h"

#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQYaoYouStyle.h"

namespace
{
constexpr qreal kHeadX = 15;
constexpr qreal kHeadSide = 45;
constexpr qreal kNameGap = 12;
constexpr qreal kNameHeight = 20;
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
    m_headerView->setFrame({ kHeadX, (box.height() - kHeadSide) / 2, kHeadSide, kHeadSide });
    const qreal nameX = kHeadX + kHeadSide + kNameGap;
    m_nameView->setFrame(
        { nameX, (box.height() - kNameHeight) / 2, box.width() - nameX - kHeadX, kNameHeight });
    m_separator->setFrame({ nameX, box.height() - 0.5, box.width() - nameX, 0.5 });
}

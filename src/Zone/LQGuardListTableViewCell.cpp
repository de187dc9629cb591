/*
 * Builds the subviews of a guard list row once, fills them from a model and places them by hand.
 * The constructor sets the looks that stay the same for every row, setData brings in what differs,
 * and layoutSubviews works inwards from both edges so that the name gets the width left over. The
 * cell is reused, so setData has to overwrite what an earlier row left in it.
 */
#include "LQGuardListTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQLabel.h"
#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQZoneStyle.h"

namespace
{
constexpr qreal kGuardIndexWidth = 30;
constexpr qreal kGuardHeadSide = 36;
constexpr qreal kGuardFlagSide = 22;
constexpr qreal kGuardNumWidth = 50;
// Black at an alpha of 51 out of 255, which is 20 percent, so the background still shows through a
// selected row.
const QColor kGuardSelected(0, 0, 0, 51);
} // namespace

LQGuardListTableViewCell::LQGuardListTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    // Both the cell and its content view are cleared, as either one would hide what lies behind
    // the list.
    setBackgroundColor(Qt::transparent);
    contentView().setBackgroundColor(Qt::transparent);
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(kGuardSelected);
    setSelectedBackgroundView(selected);
    m_indexLabel = std::make_shared<ui::Label>();
    m_indexLabel->setFont(ui::Font::system(15));
    m_indexLabel->setTextColor(LQZoneStyle::kDarkText);
    m_indexLabel->setTextAlignment(Qt::AlignCenter);
    m_indexLabel->setShadow(Qt::white, QPointF(1, 0));
    m_userHeaderView = std::make_shared<LQUserHeaderView>();
    m_userHeaderView->setBorder(2);
    m_nameLevelView = std::make_shared<LQNameLevelView>();
    m_flagImageVIew = std::make_shared<ui::ImageView>();
    m_flagImageVIew->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_numLabel = std::make_shared<LQLabel>();
    m_numLabel->setFont(ui::Font::system(15));
    m_numLabel->setTextColor(Qt::white);
    m_numLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numLabel->setTextBorderWithColor(LQZoneStyle::kDarkText, 1);
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_indexLabel, m_userHeaderView, m_nameLevelView, m_flagImageVIew, m_numLabel })
        contentView().addSubview(view);
}

QString LQGuardListTableViewCell::flagImageName(const QString &flag)
{
    if (flag == QLatin1String("1"))
        return QStringLiteral("zone_guardlist_guiren");
    if (flag == QLatin1String("2"))
        return QStringLiteral("zone_guardlist_guard");
    // An empty name stands for no mark; setData tests for it before it looks up an image.
    return {};
}

void LQGuardListTableViewCell::setData(const std::shared_ptr<LQZoneGuardModel> &model, int index)
{
    // The place comes from the caller and not from the model, so it is set even when there is no
    // model.
    m_indexLabel->setText(QString::number(index));
    if (!model)
        return;
    m_userHeaderView->setHeaderImageWithHeaderUrl(model->face,
        ui::Image::named(QString::fromLatin1(LQZoneStyle::kHeadPlaceholder)), model->level);
    m_nameLevelView->setDataWithName(model->nickname, model->level, false, Qt::white);
    m_numLabel->setText(model->num);
    m_flagImage = flagImageName(model->flag);
    // Without a mark an empty image is set, which removes the mark a reused cell may still show
    // from its earlier row.
    m_flagImageVIew->setImage(m_flagImage.isEmpty() ? ui::Image() : ui::Image::named(m_flagImage));
    setNeedsLayout();
}

void LQGuardListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    const qreal midY = box.height() / 2;
    m_indexLabel->setFrame(QRectF(4, 0, kGuardIndexWidth, box.height()));
    const qreal headX = 4 + kGuardIndexWidth + 4;
    m_userHeaderView->setFrame(
        QRectF(headX, midY - kGuardHeadSide / 2, kGuardHeadSide, kGuardHeadSide));
    const qreal nameX = headX + kGuardHeadSide + 8;
    const qreal numX = box.width() - kGuardNumWidth - 10;
    m_flagImageVIew->setFrame(QRectF(
        numX - kGuardFlagSide - 4, midY - kGuardFlagSide / 2, kGuardFlagSide, kGuardFlagSide));
    // The name fills the gap between head and mark, so the mark's frame must be set first, as its
    // x is read here. In a box 300 wide the head starts at 38, the name at 82, the figure at 240
    // and the mark at 214, which leaves 214 - 82 - 4 = 128 for the name. The mark's space is kept
    // free even when there is none.
    m_nameLevelView->setFrame(QRectF(nameX, midY - 10, m_flagImageVIew->x() - nameX - 4, 20));
    m_numLabel->setFrame(QRectF(numX, 0, kGuardNumWidth, box.height()));
}

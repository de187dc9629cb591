/*
 * Fills and places a white card with a live mark, a nickname and a level button. setModel writes
 * the content and requests layout; layoutSubviews then pins the mark to the upper right corner and
 * sets name and button side by side along the bottom, the name giving up width so that the button
 * fits.
 */
#include "LQVevOzevHomeCollectionViewCell.h"

#include "LQLiveAnimateImageView.h"
#include "LQRadioButton.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kHomeCardLiveSize[2] = { 45, 34 };
constexpr qreal kHomeCardLevSide = 18;
constexpr qreal kHomeCardMargin = 6;
} // namespace

LQVevOzevHomeCollectionViewCell::LQVevOzevHomeCollectionViewCell(const QRectF &frame)
    : ui::CollectionViewCell(frame)
{
    contentView().setBackgroundColor(Qt::white);
    m_onLineView = std::make_shared<LQLiveAnimateImageView>();
    m_nikeName = LQVevOzevStyle::label(13, LQVevOzevStyle::kDefaultName);
    m_levBtn = std::make_shared<LQRadioButton>();
    // Half the button's side, 9 of 18 points, for a round button.
    m_levBtn->radius = kHomeCardLevSide / 2;
    contentView().addSubview(m_onLineView);
    contentView().addSubview(m_nikeName);
    contentView().addSubview(m_levBtn);
}

void LQVevOzevHomeCollectionViewCell::setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model)
{
    m_model = model;
    if (!model)
        return;
    // Only 1 counts as live; empty or non-numeric text becomes 0 and hides the mark.
    const bool live = model->haveMC.toInt() == 1;
    m_onLineView->setHidden(!live);
    if (live)
        m_onLineView->startAnimating();
    m_nikeName->setText(ui::UserText::name(model->nickname));
    m_levBtn->setTitle(model->lev, ui::Control::Normal);
    setNeedsLayout();
}

void LQVevOzevHomeCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_onLineView->setFrame({ box.width() - kHomeCardLiveSize[0] - kHomeCardMargin, kHomeCardMargin,
        kHomeCardLiveSize[0], kHomeCardLiveSize[1] });
    // Only the natural width is used from this; the height is replaced by the button's, so both
    // share one line.
    m_nikeName->sizeToFit();
    const qreal y = box.height() - kHomeCardMargin - kHomeCardLevSide;
    // On a card 106 wide the name may take 106 - 18 - 18 = 70 points. It then ends at 76 and the
    // button spans 80 to 98, which leaves 8 to the edge.
    m_nikeName->setFrame({ kHomeCardMargin, y,
        std::min(m_nikeName->frame().width(), box.width() - 3 * kHomeCardMargin - kHomeCardLevSide),
        kHomeCardLevSide });
    m_levBtn->setFrame({ m_nikeName->frame().right() + 4, y, kHomeCardLevSide, kHomeCardLevSide });
}

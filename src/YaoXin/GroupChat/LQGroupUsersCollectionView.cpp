/*
 * Sets up a grid that is its own data source, handing the base class a finished flow layout of
 * square items.
 */
#include "LQGroupUsersCollectionView.h"

#include "CollectionViewFlowLayout.h"
#include "Screen.h"

namespace
{
std::shared_ptr<ui::CollectionViewFlowLayout> groupUsersLayout()
{
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(LQGroupUsersCollectionView::kSpacing);
    layout->setMinimumInteritemSpacing(LQGroupUsersCollectionView::kSpacing);
    const qreal side = LQGroupUsersCollectionView::itemSide();
    layout->setItemSize({ side, side });
    return layout;
}
} // namespace

LQGroupUsersCollectionView::LQGroupUsersCollectionView(const QRectF &frame)
    : ui::CollectionView(frame, groupUsersLayout())
{
    setBackgroundColor(QColor(0xFF, 0x95, 0x00));
    setDataSource(this);
}

qreal LQGroupUsersCollectionView::itemSide()
{
    // A 375-point screen gives 375 / 7 - 7, about 46.6, so seven items with six gaps take about
    // 332 points.
    return ui::Screen::main().bounds().width() / kColumns - 7;
}

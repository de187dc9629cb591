#pragma once

#include "CollectionView.h"

// The members grid of the group settings: seven square items to a row with
// a point between items and lines. The group has no members to show yet.
class LQGroupUsersCollectionView : public ui::CollectionView, private ui::CollectionViewDataSource
{
public:
    static constexpr int kColumns = 7;
    static constexpr qreal kSpacing = 1;

    explicit LQGroupUsersCollectionView(const QRectF &frame);
    static qreal itemSide();

private:
    int numberOfItemsInSection(ui::CollectionView &, int) override { return 0; }
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &) override
    {
        return std::make_shared<ui::CollectionViewCell>();
    }
};

#pragma once

#include "CollectionViewLayout.h"
#include "EdgeInsets.h"

#include <vector>

// A shortest-column grid: every item goes under the column whose bottom is
// highest up (column 0 wins ties, then the columns from left to right); items
// are as tall as wide plus 40 points and cellHeightInc.
class LQVevOzevCollectionViewLayout : public ui::CollectionViewLayout
{
public:
    int columnsCount = 3;
    qreal columnMargin = 10;
    qreal rowMargin = 10;
    ui::EdgeInsets sectionInset {};
    qreal cellHeightInc = 0;

    // The frames of count items in a grid of that width, and the content height.
    struct Placement {
        std::vector<QRectF> frames;
        qreal contentHeight = 0;
    };
    Placement place(int count, qreal width) const;

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const QRectF &rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const ui::IndexPath &path) const override;
    // The items depend on the width alone; scrolling keeps them.
    bool shouldInvalidateLayoutForBoundsChange(const QRectF &newBounds) const override;

private:
    Placement m_placement;
    qreal m_preparedWidth = -1;
};

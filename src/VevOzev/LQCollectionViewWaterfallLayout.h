#pragma once

#include "CollectionViewLayout.h"
#include "EdgeInsets.h"

#include <functional>

// A waterfall of equal-width columns for the items of section 0: each item
// goes under the column whose bottom is highest up (the first such column),
// as high as heightBlock says for the column width.
class LQCollectionViewWaterfallLayout : public ui::CollectionViewLayout
{
public:
    using HeightBlock = std::function<qreal(const ui::IndexPath &path, qreal itemWidth)>;

    int lineNumber = 3;
    qreal rowSpacing = 10;
    qreal lineSpacing = 10;
    ui::EdgeInsets sectionInset { 10, 10, 10, 10 };
    HeightBlock heightBlock;

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override;
    // Every item's attributes, whatever the rectangle.
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const QRectF &rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const ui::IndexPath &path) const override;

    // The bottom of each column after the last preparation.
    const std::vector<qreal> &heightDict() const { return m_heightDict; }
    const std::vector<ui::CollectionViewLayoutAttributes> &attrArray() const { return m_attrArray; }

private:
    ui::CollectionViewLayoutAttributes placeNextItem(const ui::IndexPath &path);
    qreal width() const;

    std::vector<qreal> m_heightDict;
    std::vector<ui::CollectionViewLayoutAttributes> m_attrArray;
};

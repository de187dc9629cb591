/*
 * Computes the frames of a grid once and answers queries from the stored result. prepareLayout
 * reads the item count and width from the grid and keeps what place returns; the content size and
 * attribute methods read only that, so they show a changed count or setting only after the next
 * prepareLayout. place changes no member and can be called on its own.
 */
#include "LQVevOzevCollectionViewLayout.h"

#include "CollectionView.h"

namespace
{
constexpr qreal kCaptionHeight = 40;
}

LQVevOzevCollectionViewLayout::Placement LQVevOzevCollectionViewLayout::place(
    int count, qreal width) const
{
    Placement placement;
    // At least one column, which keeps the division and bottoms[0] below valid for a columnsCount
    // of 0 or less.
    const int columns = std::max(1, columnsCount);
    std::vector<float> bottoms(size_t(columns), float(sectionInset.top));
    // Three columns with margin 1 and no insets on a width of 320 give (320 - 2) / 3 = 106, and
    // with no cellHeightInc a height of 146.
    const qreal w
        = (width - sectionInset.left - sectionInset.right - (columns - 1) * columnMargin) / columns;
    const qreal h = w + kCaptionHeight + cellHeightInc;
    for (int i = 0; i < count; ++i) {
        int shortest = 0;
        for (int c = 1; c < columns; ++c) {
            // The strict comparison leaves ties to the column further left. As all items share one
            // height, the grid fills row by row.
            if (bottoms[size_t(c)] < bottoms[size_t(shortest)])
                shortest = c;
        }
        const qreal x = sectionInset.left + (w + columnMargin) * shortest;
        // The margin goes above the first row too: with margin 1 and height 146 the rows start at
        // 1 and 148.
        const qreal y = bottoms[size_t(shortest)] + rowMargin;
        bottoms[size_t(shortest)] = float(y + h);
        placement.frames.emplace_back(x, y, w, h);
    }
    float tallest = bottoms[0];
    for (float bottom : bottoms)
        tallest = std::max(tallest, bottom);
    // Without items this is just the top and bottom insets.
    placement.contentHeight = tallest + sectionInset.bottom;
    return placement;
}

void LQVevOzevCollectionViewLayout::prepareLayout()
{
    ui::CollectionView *grid = collectionView();
    // Without a grid or a section the count is 0, which empties the placement.
    const int count = grid && grid->numberOfSections() > 0 ? grid->numberOfItemsInSection(0) : 0;
    m_preparedWidth = grid ? grid->frame().width() : 0;
    m_placement = place(count, m_preparedWidth);
}

QSizeF LQVevOzevCollectionViewLayout::collectionViewContentSize() const
{
    // Only the height carries information; the width stays 0.
    return { 0, m_placement.contentHeight };
}

std::vector<ui::CollectionViewLayoutAttributes>
LQVevOzevCollectionViewLayout::layoutAttributesForElementsInRect(const QRectF &rect) const
{
    std::vector<ui::CollectionViewLayoutAttributes> all;
    for (size_t i = 0; i < m_placement.frames.size(); ++i) {
        // Frames that merely touch the rectangle's edge do not intersect it. The index comes from
        // frames itself, so the optional dereferenced below has a value.
        if (m_placement.frames[i].intersects(rect))
            all.push_back(*layoutAttributesForItemAtIndexPath({ 0, int(i) }));
    }
    return all;
}

std::optional<ui::CollectionViewLayoutAttributes>
LQVevOzevCollectionViewLayout::layoutAttributesForItemAtIndexPath(const ui::IndexPath &path) const
{
    if (path.section != 0 || path.row < 0 || size_t(path.row) >= m_placement.frames.size())
        return std::nullopt;
    ui::CollectionViewLayoutAttributes attributes;
    attributes.indexPath = path;
    attributes.frame = m_placement.frames[size_t(path.row)];
    return attributes;
}

bool LQVevOzevCollectionViewLayout::shouldInvalidateLayoutForBoundsChange(
    const QRectF &newBounds) const
{
    return newBounds.width() != m_preparedWidth;
}

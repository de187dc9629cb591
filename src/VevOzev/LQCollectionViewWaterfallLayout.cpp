/*
 * Places all items of the section in one pass and stores their frames, so that later queries only
 * read results. prepareLayout resets the column bottoms and then places the items in index order.
 * Each placement reads and advances those bottoms, so a frame depends on all the items before it.
 */
#include "LQCollectionViewWaterfallLayout.h"

#include "CollectionView.h"

namespace
{
// Bottoms are compared in single precision.
bool waterfallHigher(qreal a, qreal b)
{
    return float(a) < float(b);
}
} // namespace

qreal LQCollectionViewWaterfallLayout::width() const
{
    return collectionView() ? collectionView()->bounds().width() : 0;
}

void LQCollectionViewWaterfallLayout::prepareLayout()
{
    ui::CollectionViewLayout::prepareLayout();
    // The clamp to one column keeps index 0 valid in placeNextItem for a lineNumber of 0 or less;
    // the width there divides by the same clamped count.
    m_heightDict.assign(size_t(std::max(lineNumber, 1)), sectionInset.top);
    m_attrArray.clear();
    const int count = collectionView() ? collectionView()->numberOfItemsInSection(0) : 0;
    for (int item = 0; item < count; ++item)
        m_attrArray.push_back(placeNextItem({ 0, item }));
}

ui::CollectionViewLayoutAttributes LQCollectionViewWaterfallLayout::placeNextItem(
    const ui::IndexPath &path)
{
    size_t column = 0;
    for (size_t i = 0; i < m_heightDict.size(); ++i) {
        if (waterfallHigher(m_heightDict[i], m_heightDict[column]))
            column = i;
    }
    const int lines = std::max(lineNumber, 1);
    // With the default insets and spacing, a width of 320 gives (320 - 20 - 20) / 3 = 93.33, and
    // the second column starts at 10 + 93.33 + 10 = 113.33.
    const qreal w
        = (width() - sectionInset.left - sectionInset.right - (lines - 1) * lineSpacing) / lines;
    const qreal h = heightBlock ? heightBlock(path, w) : 0;
    const qreal x = sectionInset.left + qreal(column) * (w + lineSpacing);
    const qreal y = m_heightDict[column];
    // The stored bottom already includes the gap: a first item 100 high sits at 10 and leaves 120,
    // where the next one starts.
    m_heightDict[column] = y + h + rowSpacing;
    ui::CollectionViewLayoutAttributes attributes;
    attributes.indexPath = path;
    attributes.frame = { x, y, w, h };
    return attributes;
}

QSizeF LQCollectionViewWaterfallLayout::collectionViewContentSize() const
{
    qreal bottom = m_heightDict.empty() ? sectionInset.top : m_heightDict.front();
    for (const qreal columnBottom : m_heightDict) {
        if (waterfallHigher(bottom, columnBottom))
            bottom = columnBottom;
    }
    return { width(), bottom + sectionInset.bottom };
}

std::vector<ui::CollectionViewLayoutAttributes>
LQCollectionViewWaterfallLayout::layoutAttributesForElementsInRect(const QRectF &) const
{
    return m_attrArray;
}

std::optional<ui::CollectionViewLayoutAttributes>
LQCollectionViewWaterfallLayout::layoutAttributesForItemAtIndexPath(const ui::IndexPath &path) const
{
    if (path.section != 0 || path.row < 0 || size_t(path.row) >= m_attrArray.size())
        return std::nullopt;
    return m_attrArray[size_t(path.row)];
}

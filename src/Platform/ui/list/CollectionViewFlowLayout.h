#pragma once

#include "CollectionViewLayout.h"
#include "EdgeInsets.h"

namespace ui
{

class CollectionViewFlowLayout;

// Per-item and per-section answers for a flow layout; the defaults are the
// layout's own values. A collection's delegate answers them when it derives
// from this class.
class CollectionViewDelegateFlowLayout
{
public:
    virtual ~CollectionViewDelegateFlowLayout() = default;
    virtual QSizeF sizeForItemAtIndexPath(
        CollectionView &, CollectionViewFlowLayout &layout, const IndexPath &);
    virtual EdgeInsets insetForSectionAtIndex(
        CollectionView &, CollectionViewFlowLayout &layout, int section);
    virtual qreal minimumLineSpacingForSectionAtIndex(
        CollectionView &, CollectionViewFlowLayout &layout, int section);
    virtual qreal minimumInteritemSpacingForSectionAtIndex(
        CollectionView &, CollectionViewFlowLayout &layout, int section);
    virtual QSizeF referenceSizeForHeaderInSection(
        CollectionView &, CollectionViewFlowLayout &layout, int section);
    virtual QSizeF referenceSizeForFooterInSection(
        CollectionView &, CollectionViewFlowLayout &layout, int section);
};

// Items in lines: along the width for vertical scrolling (rows), along the
// height for horizontal scrolling (columns). Full lines spread their items
// evenly; the last line of a section keeps the minimum spacing. Items are
// centred across their line.
class CollectionViewFlowLayout : public CollectionViewLayout
{
public:
    enum class ScrollDirection { Vertical, Horizontal };

    ScrollDirection scrollDirection() const { return m_direction; }
    void setScrollDirection(ScrollDirection direction)
    {
        m_direction = direction;
        invalidateLayout();
    }
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size)
    {
        m_itemSize = size;
        invalidateLayout();
    }
    qreal minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(qreal spacing)
    {
        m_lineSpacing = spacing;
        invalidateLayout();
    }
    qreal minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(qreal spacing)
    {
        m_interitemSpacing = spacing;
        invalidateLayout();
    }
    EdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(const EdgeInsets &inset)
    {
        m_sectionInset = inset;
        invalidateLayout();
    }
    QSizeF headerReferenceSize() const { return m_headerSize; }
    void setHeaderReferenceSize(const QSizeF &size)
    {
        m_headerSize = size;
        invalidateLayout();
    }
    QSizeF footerReferenceSize() const { return m_footerSize; }
    void setFooterReferenceSize(const QSizeF &size)
    {
        m_footerSize = size;
        invalidateLayout();
    }

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override { return m_contentSize; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const QRectF &rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath &path) const override;

private:
    struct Line {
        std::vector<int> items;
        qreal used = 0; // along the line
        qreal depth = 0; // across
    };
    void layoutSection(int section, qreal &cursor);

    ScrollDirection m_direction = ScrollDirection::Vertical;
    QSizeF m_itemSize { 50, 50 };
    qreal m_lineSpacing = 10;
    qreal m_interitemSpacing = 10;
    EdgeInsets m_sectionInset;
    QSizeF m_headerSize;
    QSizeF m_footerSize;

    QSizeF m_contentSize;
    std::vector<CollectionViewLayoutAttributes> m_all;
    std::vector<std::vector<int>> m_itemIndex; // section -> item -> index in m_all
};

} // namespace ui

#pragma once

#include "CollectionViewLayoutAttributes.h"

#include <QSizeF>

#include <optional>
#include <vector>

namespace ui
{

class CollectionView;

// Decides where a collection's items go. The collection calls prepareLayout
// after an invalidation and before it asks for attributes; custom layouts
// (waterfalls, shortest-column grids) override the four questions.
class CollectionViewLayout
{
public:
    virtual ~CollectionViewLayout() = default;

    CollectionView *collectionView() const { return m_collectionView; }

    virtual void prepareLayout() { }
    virtual QSizeF collectionViewContentSize() const = 0;
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const QRectF &rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath &path) const = 0;
    // Asked at every change of the collection's bounds (offset included).
    virtual bool shouldInvalidateLayoutForBoundsChange(const QRectF &newBounds) const;

    void invalidateLayout() { m_valid = false; }
    bool isValid() const { return m_valid; }
    void prepareIfNeeded();

private:
    friend class CollectionView;
    CollectionView *m_collectionView = nullptr;
    QSizeF m_preparedSize;
    bool m_valid = false;
};

} // namespace ui

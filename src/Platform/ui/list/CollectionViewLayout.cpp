/*
 * Runs prepareLayout only after an invalidation and remembers the size it used, so a bounds change
 * that moves just the offset needs no new pass.
 */
#include "CollectionViewLayout.h"

#include "CollectionView.h"

namespace ui
{

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const QRectF &newBounds) const
{
    return newBounds.size() != m_preparedSize;
}

void CollectionViewLayout::prepareIfNeeded()
{
    if (m_valid)
        return;
    m_valid = true;
    m_preparedSize = m_collectionView ? m_collectionView->bounds().size() : QSizeF();
    prepareLayout();
}

} // namespace ui

#pragma once

#include "CollectionReusableView.h"
#include "CollectionViewCell.h"
#include "IndexPath.h"

namespace ui
{

class CollectionView;

// Answers what a collection shows; counts and cells are required.
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView &) { return 1; }
    virtual int numberOfItemsInSection(CollectionView &, int section) = 0;
    virtual CollectionViewCell::Ptr cellForItemAtIndexPath(CollectionView &, const IndexPath &) = 0;
    // Headers and footers (kind: header or footer of the layout attributes).
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(
        CollectionView &, const QString &kind, const IndexPath &)
    {
        return nullptr;
    }
};

} // namespace ui

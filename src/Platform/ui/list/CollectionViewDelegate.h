/*
 * Gives a collection's owner hooks for highlighting, selection and cell display, on top of the
 * inherited scroll hooks. Each hook here has a default body, so an owner overrides just what it
 * needs: questions answer true and notifications do nothing.
 */
#pragma once

#include "CollectionViewCell.h"
#include "IndexPath.h"
#include "ScrollViewDelegate.h"

namespace ui
{

// Forward declared because CollectionView.h includes this header.
class CollectionView;

// What a collection tells its owner; every operation is optional.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual bool shouldHighlightItemAtIndexPath(CollectionView &, const IndexPath &)
    {
        return true;
    }
    virtual bool shouldSelectItemAtIndexPath(CollectionView &, const IndexPath &) { return true; }
    virtual bool shouldDeselectItemAtIndexPath(CollectionView &, const IndexPath &) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView &, const IndexPath &) { }
    virtual void didDeselectItemAtIndexPath(CollectionView &, const IndexPath &) { }
    virtual void willDisplayCell(CollectionView &, CollectionViewCell &, const IndexPath &) { }
    virtual void didEndDisplayingCell(CollectionView &, CollectionViewCell &, const IndexPath &) { }
};

} // namespace ui

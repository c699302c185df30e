/*
 * Default answers for a collection view's delegate: any item may be selected, and the
 * notifications do nothing.
 */
#pragma once

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollViewDelegate.h"

// Forward declarations suffice because the methods take only pointers and references.
class CollectionView;
class CollectionViewCell;

// How a collection view behaves. Every method has a default.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView*, const IndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView*, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView*, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView*, CollectionViewCell*, const IndexPath&) {}
};

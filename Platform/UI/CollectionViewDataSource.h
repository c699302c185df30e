#pragma once

#include "Platform/UI/IndexPath.h"

class CollectionView;
class CollectionViewCell;
class CollectionReusableView;

enum class CollectionElementKind { SectionHeader, SectionFooter };

// What a collection view shows. Only the item count and the cells are required.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView*) { return 1; }
    virtual int numberOfItemsInSection(CollectionView* collectionView, int section) = 0;
    // A cell from dequeueReusableCellWithReuseIdentifier, filled for the item.
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) = 0;
    // A header or footer (dequeueReusableSupplementaryViewOfKind) for a section whose reference
    // size is not empty; nullptr shows nothing there.
    virtual CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView*, CollectionElementKind,
                                                                      const IndexPath&)
    {
        return nullptr;
    }
};

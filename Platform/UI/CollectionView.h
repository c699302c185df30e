#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewDelegate.h"
#include "Platform/UI/Delegate.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"

enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom };

// A vertical grid of items of one fixed size, in sections, as a flow layout places them: each
// section starts with its header (headerReferenceSize high; none when 0), then its inset, then
// rows of as many items as fit the width, at least minimumInteritemSpacing apart (the spare
// width is shared between the gaps; a lone item per row is centred), rows minimumLineSpacing
// apart, then the inset and the footer. Only items in sight have cells; cells scrolled out are
// kept for reuse by identifier. Items are inserted and deleted with an animation: the others
// glide to their new places.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    explicit CollectionView(const QRectF& frame = QRectF());
    ~CollectionView() override;

    CollectionViewDataSource* dataSource() const { return _dataSource.get(); }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return _delegate.get(); }
    // Also the scroll view's delegate.
    void setDelegate(CollectionViewDelegate* delegate);

    // The flow layout.
    QSizeF itemSize() const { return _itemSize; }
    void setItemSize(const QSizeF& size);
    double minimumLineSpacing() const { return _lineSpacing; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return _interitemSpacing; }
    void setMinimumInteritemSpacing(double spacing);
    EdgeInsets sectionInset() const { return _sectionInset; }
    void setSectionInset(const EdgeInsets& inset);
    // Only the heights count (headers and footers are as wide as the view).
    QSizeF headerReferenceSize() const { return _headerSize; }
    void setHeaderReferenceSize(const QSizeF& size);
    QSizeF footerReferenceSize() const { return _footerSize; }
    void setFooterReferenceSize(const QSizeF& size);

    // Cells and supplementary views by reuse identifier; a registered class is made with the
    // frame of the place it goes to.
    template <class C>
    void registerClassForCellWithReuseIdentifier(const QString& identifier)
    {
        registerCellFactory(identifier, [](const QRectF& frame) { return new C(frame); });
    }
    void registerCellFactory(const QString& identifier,
                             const std::function<CollectionViewCell*(const QRectF&)>& factory);
    template <class V>
    void registerClassForSupplementaryViewOfKind(CollectionElementKind kind, const QString& identifier)
    {
        registerSupplementaryFactory(kind, identifier, [](const QRectF& frame) { return new V(frame); });
    }
    void registerSupplementaryFactory(CollectionElementKind kind, const QString& identifier,
                                      const std::function<CollectionReusableView*(const QRectF&)>& factory);
    // A cell for the item: one kept for reuse, else a new one of the registered class; nullptr
    // only for an identifier never registered.
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& identifier, const IndexPath& indexPath);
    CollectionReusableView* dequeueReusableSupplementaryViewOfKind(CollectionElementKind kind,
                                                                   const QString& identifier,
                                                                   const IndexPath& indexPath);

    void reloadData();
    int numberOfSections() const { return static_cast<int>(_counts.size()); }
    int numberOfItemsInSection(int section) const;

    // After the data source changed: the collection view takes its new counts and animates.
    void insertItemsAtIndexPaths(const QList<IndexPath>& paths);
    void deleteItemsAtIndexPaths(const QList<IndexPath>& paths);
    void reloadItemsAtIndexPaths(const QList<IndexPath>& paths);

    // Places, in content coordinates.
    QRectF frameForItemAtIndexPath(const IndexPath& indexPath) const;
    QRectF frameForSupplementaryElementOfKind(CollectionElementKind kind, int section) const;
    // The item under a point of the content (as a long press reports it), or nothing.
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF& point) const;
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }
    QList<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated,
                               CollectionViewScrollPosition position = CollectionViewScrollPosition::None);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    friend class CollectionViewCell;
    struct SectionLayout {
        QRectF header;
        QRectF footer;
        QList<QRectF> items;
    };
    using SupplementaryKey = QPair<int, int>;  // kind, section

    void computeLayout();
    void layoutVisible();
    void recycle(CollectionReusableView* view);
    void cellTouchBegan(CollectionViewCell* cell);
    void cellTapped(CollectionViewCell* cell);
    // Checks inserted (step 1) or deleted (step -1) items against the data source and takes the
    // new counts; false after falling back to a reload.
    bool takeItemChanges(const QList<IndexPath>& paths, int step, QList<IndexPath>& sorted);
    // Moves the cells in sight to their items' new index paths after inserts or deletes.
    void applyItemChanges(const QMap<IndexPath, IndexPath>& moved, const QSet<IndexPath>& removed,
                          const QSet<IndexPath>& added);

    DelegateRef<CollectionViewDataSource> _dataSource;
    DelegateRef<CollectionViewDelegate> _delegate;
    QSizeF _itemSize = QSizeF(50, 50);
    double _lineSpacing = 10;
    double _interitemSpacing = 10;
    EdgeInsets _sectionInset;
    QSizeF _headerSize;
    QSizeF _footerSize;
    bool _allowsSelection = true;
    bool _loaded = false;
    double _layoutWidth = -1;
    QList<int> _counts;
    QList<SectionLayout> _layout;
    QMap<IndexPath, QPointer<CollectionViewCell>> _visible;
    QMap<SupplementaryKey, QPointer<CollectionReusableView>> _supplementary;
    QHash<QString, QList<QPointer<CollectionReusableView>>> _reusePool;
    QHash<QString, std::function<CollectionViewCell*(const QRectF&)>> _cellFactories;
    QHash<QString, std::function<CollectionReusableView*(const QRectF&)>> _supplementaryFactories;
    QSet<IndexPath> _selected;
};

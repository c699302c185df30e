/*
 * Lays out each section's items in a flow grid with optional header and footer strips, and keeps
 * real views only for what intersects the bounds. reloadData (first run by layoutSubviews) takes
 * counts from the data source. computeLayout turns counts and sizing into frames and the content
 * size. layoutVisible runs on every offset change and layout pass: it recycles views that left
 * into identifier-keyed pools and asks the data source for views that entered. Insert and delete
 * calls check the new counts against the data source, remap visible cells and the selection, and
 * animate; any mismatch falls back to a full reload.
 */
#include "Platform/UI/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace {

// Headers, footers and cells share one pool map, so supplementary keys carry a prefix that keeps a
// header and a cell with the same identifier apart.
QString supplementaryPoolKey(CollectionElementKind kind, const QString& identifier)
{
    return (kind == CollectionElementKind::SectionHeader ? QStringLiteral("header:") : QStringLiteral("footer:"))
        + identifier;
}

}  // namespace

CollectionView::CollectionView(const QRectF& frame) : ScrollView(frame)
{
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(CollectionViewDataSource* dataSource)
{
    _dataSource = dataSource;
    // A new data source is loaded on the next layout pass, not here.
    _loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    _delegate = delegate;
    // Also installed as the scroll view's delegate, so the same object receives scrolling
    // callbacks.
    ScrollView::setDelegate(delegate);
}

void CollectionView::setItemSize(const QSizeF& size)
{
    _itemSize = size;
    // Each sizing setter rebuilds all frames at once from the current counts; visible views move
    // on the next layout pass.
    computeLayout();
}

void CollectionView::setMinimumLineSpacing(double spacing)
{
    _lineSpacing = spacing;
    computeLayout();
}

void CollectionView::setMinimumInteritemSpacing(double spacing)
{
    _interitemSpacing = spacing;
    computeLayout();
}

void CollectionView::setSectionInset(const EdgeInsets& inset)
{
    _sectionInset = inset;
    computeLayout();
}

void CollectionView::setHeaderReferenceSize(const QSizeF& size)
{
    _headerSize = size;
    computeLayout();
}

void CollectionView::setFooterReferenceSize(const QSizeF& size)
{
    _footerSize = size;
    computeLayout();
}

void CollectionView::registerCellFactory(const QString& identifier,
                                         const std::function<CollectionViewCell*(const QRectF&)>& factory)
{
    _cellFactories.insert(identifier, factory);
}

void CollectionView::registerSupplementaryFactory(CollectionElementKind kind, const QString& identifier,
                                                  const std::function<CollectionReusableView*(const QRectF&)>& factory)
{
    _supplementaryFactories.insert(supplementaryPoolKey(kind, identifier), factory);
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                                           const IndexPath& indexPath)
{
    // The frame comes from the current layout, so the path must already be counted, or the cell
    // gets a null frame.
    const QRectF frame = frameForItemAtIndexPath(indexPath);
    auto& pool = _reusePool[identifier];
    // Pooled entries may be destroyed or of another class under a shared identifier; they are
    // dropped until a live cell turns up. Alpha returns to 1 in case the cell was pooled while
    // faded.
    while (!pool.isEmpty()) {
        QPointer<CollectionReusableView> kept = pool.takeLast();
        if (auto* cell = qobject_cast<CollectionViewCell*>(kept.data())) {
            cell->setFrame(frame);
            cell->setAlpha(1);
            cell->prepareForReuse();
            return cell;
        }
    }
    const auto factory = _cellFactories.value(identifier);
    // An unregistered identifier with an empty pool gives null.
    if (!factory)
        return nullptr;
    CollectionViewCell* cell = factory(frame);
    // The identifier is stored so recycle returns the cell to this same pool.
    cell->_reuseIdentifier = identifier;
    cell->setParent(this);
    return cell;
}

CollectionReusableView* CollectionView::dequeueReusableSupplementaryViewOfKind(CollectionElementKind kind,
                                                                               const QString& identifier,
                                                                               const IndexPath& indexPath)
{
    const QString key = supplementaryPoolKey(kind, identifier);
    const QRectF frame = frameForSupplementaryElementOfKind(kind, indexPath.section);
    auto& pool = _reusePool[key];
    while (!pool.isEmpty()) {
        QPointer<CollectionReusableView> kept = pool.takeLast();
        if (kept) {
            kept->setFrame(frame);
            kept->prepareForReuse();
            return kept.data();
        }
    }
    const auto factory = _supplementaryFactories.value(key);
    if (!factory)
        return nullptr;
    CollectionReusableView* view = factory(frame);
    // The view keeps the prefixed key, so recycle returns it to its own kind's pool.
    view->_reuseIdentifier = key;
    view->setParent(this);
    return view;
}

int CollectionView::numberOfItemsInSection(int section) const
{
    return _counts.value(section, 0);
}

// Example: width 320, insets of 10 on each side, items 90 wide, interitem spacing 10. Then avail =
// 300, perRow = floor(310/100) = 3 and gap = (300 - 270)/2 = 15, so columns start at 10, 115 and
// 220.
void CollectionView::computeLayout()
{
    // Remembers the width laid out for, so layoutSubviews rebuilds only when the width changes.
    _layoutWidth = width();
    _layout.clear();
    const EdgeInsets& in = _sectionInset;
    const double avail = std::max(0.0, width() - in.left - in.right);
    // A width of at least 1 keeps the per-row division finite even for a zero item size.
    const double w = std::max(1.0, _itemSize.width()), h = std::max(0.0, _itemSize.height());
    const int perRow = std::max(1, static_cast<int>(std::floor((avail + _interitemSpacing) / (w + _interitemSpacing))));
    // Leftover width is spread between the columns, so the real gap can exceed the minimum
    // spacing; a single column is centred instead.
    const double gap = perRow > 1 ? (avail - perRow * w) / (perRow - 1) : 0;
    double y = 0;
    for (int s = 0; s < _counts.size(); ++s) {
        SectionLayout section;
        // A zero reference height leaves the header rect empty, and layoutVisible skips empty
        // rects.
        if (_headerSize.height() > 0) {
            section.header = QRectF(0, y, width(), _headerSize.height());
            y += _headerSize.height();
        }
        y += in.top;
        const int n = _counts[s];
        for (int i = 0; i < n; ++i) {
            const int row = i / perRow, column = i % perRow;
            const double x = perRow > 1 ? in.left + column * (w + gap) : in.left + (avail - w) / 2;
            section.items.append(QRectF(x, y + row * (h + _lineSpacing), w, h));
        }
        // Ceiling division. A section with no items adds only its insets, header and footer.
        const int rows = (n + perRow - 1) / perRow;
        if (rows > 0)
            y += rows * h + (rows - 1) * _lineSpacing;
        y += in.bottom;
        if (_footerSize.height() > 0) {
            section.footer = QRectF(0, y, width(), _footerSize.height());
            y += _footerSize.height();
        }
        _layout.append(section);
    }
    // The content is exactly as wide as the view, so there is nothing to scroll sideways.
    setContentSize(QSizeF(width(), y));
    setNeedsLayout();
}

QRectF CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= _layout.size())
        return QRectF();
    // value() turns a row past the section's items into a null rect.
    return _layout[indexPath.section].items.value(indexPath.row);
}

QRectF CollectionView::frameForSupplementaryElementOfKind(CollectionElementKind kind, int section) const
{
    if (section < 0 || section >= _layout.size())
        return QRectF();
    return kind == CollectionElementKind::SectionHeader ? _layout[section].header : _layout[section].footer;
}

// Linear scan over every item frame; the first frame containing the point wins, in
// section-then-row order.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF& point) const
{
    for (int s = 0; s < _layout.size(); ++s) {
        const QList<QRectF>& items = _layout[s].items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].contains(point))
                return IndexPath::indexPathForItem(i, s);
    }
    return std::nullopt;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    // Only cells currently kept for display are found; an item scrolled out of view gives null.
    return _visible.value(indexPath).data();
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    for (auto it = _visible.cbegin(); it != _visible.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return std::nullopt;
}

QList<CollectionViewCell*> CollectionView::visibleCells() const
{
    QList<CollectionViewCell*> out;
    for (const auto& cell : _visible)
        if (cell)
            out.append(cell.data());
    return out;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    return _visible.keys();
}

// Every visible cell and supplementary view goes back to its pool before the counts are asked for
// again. Negative counts from the data source become zero.
void CollectionView::reloadData()
{
    _loaded = true;
    for (const auto& cell : std::as_const(_visible))
        recycle(cell.data());
    _visible.clear();
    for (const auto& view : std::as_const(_supplementary))
        recycle(view.data());
    _supplementary.clear();
    _counts.clear();
    if (CollectionViewDataSource* ds = _dataSource.get()) {
        const int sections = std::max(0, ds->numberOfSectionsInCollectionView(this));
        for (int s = 0; s < sections; ++s)
            _counts.append(std::max(0, ds->numberOfItemsInSection(this, s)));
    }
    // Selected paths that no longer exist are dropped; the rest keep their index even if different
    // items now sit there.
    QSet<IndexPath> kept;
    for (const IndexPath& p : std::as_const(_selected))
        if (p.section < _counts.size() && p.row < _counts[p.section])
            kept.insert(p);
    _selected = kept;
    computeLayout();
    // Keep the offset where it can stay.
    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    const QPointF at = contentOffset();
    // Clamps the old offset into the new range, so a shorter list does not leave the view scrolled
    // past its end.
    setContentOffset(QPointF(std::clamp(at.x(), min.x(), max.x()), std::clamp(at.y(), min.y(), max.y())));
    layoutVisible();
}

void CollectionView::recycle(CollectionReusableView* view)
{
    if (!view)
        return;
    // The view leaves the hierarchy but stays a QObject child of this collection, so the pool's
    // QPointer stays valid. It is unhidden so the next dequeue gets it visible.
    view->removeFromSuperview();
    view->setHidden(false);
    _reusePool[view->reuseIdentifier()].append(view);
}

void CollectionView::layoutSubviews()
{
    // The first layout pass loads the data, and reloadData lays out by itself, so nothing more is
    // done here.
    if (!_loaded) {
        reloadData();
        return;
    }
    if (width() != _layoutWidth)
        computeLayout();
    layoutVisible();
}

// Scrolling only adds and removes views; frames are not recomputed.
void CollectionView::contentOffsetDidChange()
{
    if (_loaded)
        layoutVisible();
}

// Each pass walks every item frame, so its cost grows with the total item count, not the visible
// count.
void CollectionView::layoutVisible()
{
    CollectionViewDataSource* ds = _dataSource.get();
    if (!ds)
        return;
    const QRectF visible = bounds();
    // Items.
    QSet<IndexPath> needed;
    for (int s = 0; s < _layout.size(); ++s)
        for (int i = 0; i < _layout[s].items.size(); ++i)
            if (_layout[s].items[i].intersects(visible))
                needed.insert(IndexPath::indexPathForItem(i, s));
    for (const IndexPath& p : _visible.keys()) {
        // Also drops entries whose cell was destroyed elsewhere, so that path is asked for again
        // below.
        if (!needed.contains(p) || !_visible.value(p)) {
            recycle(_visible.value(p).data());
            _visible.remove(p);
        }
    }
    QList<IndexPath> ordered(needed.cbegin(), needed.cend());
    // Sorted so the data source is asked for new cells in index-path order.
    std::sort(ordered.begin(), ordered.end());
    for (const IndexPath& p : ordered) {
        if (_visible.contains(p))
            continue;
        CollectionViewCell* cell = ds->cellForItemAtIndexPath(this, p);
        // A null cell leaves a gap, and its path is asked for again on the next pass.
        if (!cell)
            continue;
        cell->setFrame(frameForItemAtIndexPath(p));
        // The selected flag is set from _selected before the delegate sees the cell and before it
        // is added.
        cell->setSelected(_selected.contains(p));
        if (auto* d = _delegate.get())
            d->willDisplayCell(this, cell, p);
        addSubview(cell);
        _visible.insert(p, cell);
    }
    // Headers and footers.
    QSet<SupplementaryKey> neededSupplementary;
    for (int s = 0; s < _layout.size(); ++s) {
        if (!_layout[s].header.isEmpty() && _layout[s].header.intersects(visible))
            neededSupplementary.insert({static_cast<int>(CollectionElementKind::SectionHeader), s});
        if (!_layout[s].footer.isEmpty() && _layout[s].footer.intersects(visible))
            neededSupplementary.insert({static_cast<int>(CollectionElementKind::SectionFooter), s});
    }
    for (const SupplementaryKey& key : _supplementary.keys()) {
        if (!neededSupplementary.contains(key)) {
            recycle(_supplementary.value(key).data());
            _supplementary.remove(key);
        }
    }
    for (const SupplementaryKey& key : std::as_const(neededSupplementary)) {
        if (_supplementary.contains(key))
            continue;
        const auto kind = static_cast<CollectionElementKind>(key.first);
        CollectionReusableView* view
            = ds->viewForSupplementaryElementOfKind(this, kind, IndexPath::indexPathForItem(0, key.second));
        if (!view)
            continue;
        view->setFrame(frameForSupplementaryElementOfKind(kind, key.second));
        addSubview(view);
        _supplementary.insert(key, view);
    }
}

// Applies each sorted, deduplicated path as step (+1 or -1) to a copy of the counts. The batch is
// accepted only if every section then matches the data source. Example: with counts [3], inserting
// (0,1) and (0,3) expects 5; if the data source says 5 the counts are taken, otherwise everything
// reloads and the caller returns. Deletes must name existing rows; inserts may name any
// non-negative row.
bool CollectionView::takeItemChanges(const QList<IndexPath>& paths, int step, QList<IndexPath>& sorted)
{
    CollectionViewDataSource* ds = _dataSource.get();
    sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Changes that do not add up to the data source's counts mean the caller changed more than
    // it says: the collection view starts afresh instead.
    bool valid = _loaded && ds && !sorted.isEmpty();
    QList<int> expected = _counts;
    for (const IndexPath& p : std::as_const(sorted)) {
        if (!valid || p.section < 0 || p.section >= expected.size() || p.row < 0
            || (step < 0 && p.row >= _counts[p.section])) {
            valid = false;
            break;
        }
        expected[p.section] += step;
    }
    for (int s = 0; valid && s < expected.size(); ++s)
        valid = ds->numberOfItemsInSection(this, s) == expected[s];
    if (!valid) {
        reloadData();
        return false;
    }
    _counts = expected;
    return true;
}

void CollectionView::insertItemsAtIndexPaths(const QList<IndexPath>& paths)
{
    QList<IndexPath> sorted;
    if (!takeItemChanges(paths, 1, sorted))
        return;
    QMap<IndexPath, IndexPath> moved;
    // Each visible cell moves down one for each insert at or before its running row, walking
    // inserts in ascending order. Example: visible (0,2) with inserts at rows 1 and 3 becomes 3
    // after the first insert, then 4 because 3 <= 3.
    for (const IndexPath& old : _visible.keys()) {
        int row = old.row;
        for (const IndexPath& p : std::as_const(sorted))
            if (p.section == old.section && p.row <= row)
                ++row;
        moved.insert(old, IndexPath::indexPathForItem(row, old.section));
    }
    applyItemChanges(moved, {}, QSet<IndexPath>(sorted.cbegin(), sorted.cend()));
}

void CollectionView::deleteItemsAtIndexPaths(const QList<IndexPath>& paths)
{
    QList<IndexPath> sorted;
    if (!takeItemChanges(paths, -1, sorted))
        return;
    const QSet<IndexPath> removed(sorted.cbegin(), sorted.cend());
    QMap<IndexPath, IndexPath> moved;
    for (const IndexPath& old : _visible.keys()) {
        if (removed.contains(old))
            continue;
        // Shifts up by the number of deleted rows before it. Example: deleting rows 0 and 2 moves
        // visible row 4 to row 2.
        int shift = 0;
        for (const IndexPath& p : std::as_const(sorted))
            if (p.section == old.section && p.row < old.row)
                ++shift;
        moved.insert(old, IndexPath::indexPathForItem(old.row - shift, old.section));
    }
    applyItemChanges(moved, removed, {});
}

void CollectionView::applyItemChanges(const QMap<IndexPath, IndexPath>& moved, const QSet<IndexPath>& removed,
                                      const QSet<IndexPath>& added)
{
    // The selection follows its items.
    QSet<IndexPath> selected;
    // Removals are applied against the old row first, then inserts against the shifted row. Each
    // caller here passes only one of the two sets.
    for (const IndexPath& p : std::as_const(_selected)) {
        if (removed.contains(p))
            continue;
        IndexPath now = p;
        for (const IndexPath& r : removed)
            if (r.section == p.section && r.row < p.row)
                --now.row;
        for (const IndexPath& a : added)
            if (a.section == now.section && a.row <= now.row)
                ++now.row;
        selected.insert(now);
    }
    _selected = selected;

    QList<QPointer<CollectionViewCell>> leaving;
    QMap<IndexPath, QPointer<CollectionViewCell>> staying;
    // Deleted cells leave _visible but stay on screen until their fade ends; the rest are re-keyed
    // to their new paths.
    for (auto it = _visible.cbegin(); it != _visible.cend(); ++it) {
        if (removed.contains(it.key()))
            leaving.append(it.value());
        else if (moved.contains(it.key()))
            staying.insert(moved.value(it.key()), it.value());
    }
    _visible = staying;
    const QMap<IndexPath, QPointer<CollectionViewCell>> kept = staying;
    // computeLayout does not move any cell. kept holds each cell with its new path, so the
    // animation can slide it from its old frame to its new one.
    computeLayout();
    // Cells of new items appear where they belong, faded in; the others glide there.
    const QMap<IndexPath, QPointer<CollectionViewCell>> before = _visible;
    // Recycles at once any kept cell whose new frame is out of bounds, and dequeues cells for
    // paths that came into view, whether new items or shifted ones.
    layoutVisible();
    QList<QPointer<CollectionViewCell>> appearing;
    for (auto it = _visible.cbegin(); it != _visible.cend(); ++it)
        if (!before.contains(it.key()) && added.contains(it.key()) && it.value())
            appearing.append(it.value());
    for (const auto& cell : std::as_const(appearing))
        cell->setAlpha(0);
    QPointer<CollectionView> self(this);
    // With animations off, the frames and fades apply immediately, and the deleted cells are
    // recycled before this call returns.
    View::animateWithDuration(
        0.3,
        [self, kept, leaving, appearing]() {
            // The collection may be destroyed before the animation ends, hence the guard.
            if (!self)
                return;
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                if (it.value())
                    it.value()->setFrame(self->frameForItemAtIndexPath(it.key()));
            for (const auto& cell : leaving)
                if (cell)
                    cell->setAlpha(0);
            for (const auto& cell : appearing)
                if (cell)
                    cell->setAlpha(1);
        },
        [self, leaving](bool) {
            if (!self)
                return;
            for (const auto& cell : leaving)
                if (cell) {
                    // Alpha is restored before pooling so a reused cell is not invisible.
                    cell->setAlpha(1);
                    self->recycle(cell.data());
                }
        });
}

// Replaces only visible cells: each is recycled, and layoutVisible asks the data source again.
// Counts and frames stay as they were, so this handles content changes only.
void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath>& paths)
{
    CollectionViewDataSource* ds = _dataSource.get();
    if (!ds)
        return;
    for (const IndexPath& p : paths) {
        auto it = _visible.find(p);
        if (it == _visible.end())
            continue;
        recycle(it.value().data());
        _visible.erase(it);
    }
    layoutVisible();
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position,
                                             bool animated)
{
    // Applies any pending layout first, so the frame reflects the latest counts and width.
    layoutIfNeeded();
    const QRectF item = frameForItemAtIndexPath(indexPath);
    // An unknown path gives a null rect, and nothing scrolls.
    if (item.isNull())
        return;
    QPointF offset = contentOffset();
    switch (position) {
    case CollectionViewScrollPosition::Top: offset.setY(item.top()); break;
    case CollectionViewScrollPosition::CenteredVertically: offset.setY(item.center().y() - height() / 2); break;
    case CollectionViewScrollPosition::Bottom: offset.setY(item.bottom() - height()); break;
    // Scrolls only as far as needed. For an item taller than the view, its top wins because it is
    // checked last.
    case CollectionViewScrollPosition::None:
        if (item.bottom() > offset.y() + height())
            offset.setY(item.bottom() - height());
        if (item.top() < offset.y())
            offset.setY(item.top());
        break;
    }
    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    // Clamped to the scrollable range, so Top on the last row cannot push past the end.
    offset = QPointF(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
    setContentOffset(offset, animated);
}

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    QList<IndexPath> out(_selected.cbegin(), _selected.cend());
    std::sort(out.begin(), out.end());
    return out;
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool animated,
                                           CollectionViewScrollPosition position)
{
    // Paths beyond the loaded counts are ignored.
    if (indexPath.section >= _counts.size() || indexPath.row >= _counts.value(indexPath.section))
        return;
    // One item selected at a time.
    for (const IndexPath& p : std::as_const(_selected))
        if (CollectionViewCell* cell = cellForItemAtIndexPath(p))
            cell->setSelected(false);
    // Selecting replaces any previous selection. The delegate is not told here; only cellTapped
    // informs it.
    _selected = {indexPath};
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
    if (position != CollectionViewScrollPosition::None)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

// The animated flag is ignored; the change is immediate.
void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool)
{
    _selected.remove(indexPath);
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::cellTouchBegan(CollectionViewCell* cell)
{
    // Highlights on touch only when selection is allowed; cellTapped always clears the highlight.
    if (_allowsSelection)
        cell->setHighlighted(true);
}

void CollectionView::cellTapped(CollectionViewCell* cell)
{
    cell->setHighlighted(false);
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path || !_allowsSelection)
        return;
    // The delegate can veto the selection; the highlight is already cleared either way.
    if (auto* d = _delegate.get(); d && !d->shouldSelectItemAtIndexPath(this, *path))
        return;
    const QList<IndexPath> previous = indexPathsForSelectedItems();
    selectItemAtIndexPath(*path, false);
    // A delegate call may destroy the collection view, so each later call checks the guard first.
    QPointer<CollectionView> self(this);
    // Deselection is reported for each previous item other than the tapped one, then selection for
    // the tapped path, even if it was already selected.
    for (const IndexPath& p : previous) {
        if (p != *path && self)
            if (auto* d = _delegate.get())
                d->didDeselectItemAtIndexPath(this, p);
    }
    if (self)
        if (auto* d = _delegate.get())
            d->didSelectItemAtIndexPath(this, *path);
}

/*
 * Lays out a scrolling list of sections from its data source and delegate, keeping only the rows
 * in view as cell subviews. reloadData is the central step: it recycles the visible cells,
 * rebuildModel asks for every section's titles, header and footer views and heights and feeds them
 * into _layout, then the offset is clamped and cells, headers and the index bar are placed.
 * Scrolling and plain layout passes rerun only the placement. Recycled cells go to pools by reuse
 * identifier, the selection is one optional index path, and a leftward pan opens one row's delete
 * button.
 */
#include "Platform/UI/TableView.h"

#include <QPainter>
#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/detail/TableHeaderView.h"
#include "Platform/UI/detail/TableIndexBar.h"

TableView::TableView(const QRectF& frame, TableViewStyle style) : ScrollView(frame), _style(style)
{
    // Grouped tables get a grey background and 10-point section gaps above and below.
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::whiteColor());
    setAlwaysBounceVertical(true);
    if (style == TableViewStyle::Grouped) {
        _sectionHeaderHeight = 10;
        _sectionFooterHeight = 10;
    }
    // A pan recognizer; gestureRecognizerShouldBegin lets it start only for a leftward swipe on a
    // deletable row.
    _swipe = new PanGestureRecognizer();
    _swipe->addAction([this](GestureRecognizer* r) { handleSwipe(r); });
    addGestureRecognizer(_swipe);
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    _dataSource = dataSource;
    // Clearing _loaded makes the next layoutSubviews run a full reloadData instead of only placing
    // views.
    _loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    _delegate = delegate;
    // Also passed to ScrollView so scroll callbacks reach the same delegate.
    ScrollView::setDelegate(delegate);
    _loaded = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    _rowHeight = height;
    // Before the first load the setters only store; the first layout picks the values up.
    if (_loaded)
        reloadData();
}

void TableView::setSectionHeaderHeight(double height)
{
    _sectionHeaderHeight = height;
    if (_loaded)
        reloadData();
}

void TableView::setSectionFooterHeight(double height)
{
    _sectionFooterHeight = height;
    if (_loaded)
        reloadData();
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style)
{
    _separatorStyle = style;
    if (_loaded)
        reloadData();
    setNeedsDisplay();
}

void TableView::setSeparatorColor(const Color& color)
{
    _separatorColor = color;
    if (_loaded)
        reloadData();
    setNeedsDisplay();
}

void TableView::setSeparatorInset(double left)
{
    _separatorInset = left;
    if (_loaded)
        reloadData();
}

void TableView::setTableHeaderView(View* view)
{
    // Setting the view already installed returns here; otherwise it would be deleted below and
    // then added again.
    if (_tableHeaderView == view)
        return;
    // The previous header view is deleted, not just removed, so a caller must not keep using it.
    delete _tableHeaderView.data();
    _tableHeaderView = view;
    if (view)
        addSubview(view);
    if (_loaded)
        reloadData();
}

void TableView::setTableFooterView(View* view)
{
    if (_tableFooterView == view)
        return;
    delete _tableFooterView.data();
    _tableFooterView = view;
    if (view)
        addSubview(view);
    if (_loaded)
        reloadData();
    setNeedsDisplay();
}

void TableView::registerCellFactory(const QString& identifier, const std::function<TableViewCell*()>& factory)
{
    _factories.insert(identifier, factory);
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    // operator[] creates an empty pool for a new identifier. Pooled cells are QPointers, so one
    // destroyed while pooled reads null and is skipped.
    auto& pool = _reusePool[identifier];
    while (!pool.isEmpty()) {
        QPointer<TableViewCell> cell = pool.takeLast();
        if (cell)
            return cell.data();
    }
    auto it = _factories.constFind(identifier);
    // With nothing pooled and no factory this returns null; layoutVisible then puts a plain
    // TableViewCell in its place.
    return it != _factories.constEnd() ? (*it)() : nullptr;
}

int TableView::numberOfRowsInSection(int section) const
{
    return _layout.rowCount(section);
}

double TableView::resolvedRowHeight(const IndexPath& path)
{
    const double h = _delegate ? _delegate->heightForRowAtIndexPath(this, path) : -1;
    // Any negative delegate height falls back to rowHeight; 0 is kept and gives an empty row.
    return h >= 0 ? h : _rowHeight;
}

View* TableView::makeHeaderView(int section, bool header)
{
    // Called only after _extras has an entry for this section.
    const QString title = header ? _extras[section].headerTitle : _extras[section].footerTitle;
    if (title.isEmpty())
        return nullptr;
    return new TableHeaderView(title, _style == TableViewStyle::Grouped, header);
}

void TableView::rebuildModel()
{
    // A delegate may keep its header or footer and hand the same view back: it stays as it is
    // (a touch on it goes on through the reload). Only the views not handed back go.
    QList<QPointer<View>> previous;
    // Collected before _extras is cleared, so views not handed back can be deleted at the end.
    for (const SectionExtras& e : std::as_const(_extras))
        previous << e.headerView << e.footerView;
    _extras.clear();
    // Sections start below the table header view.
    _layout.reset(_tableHeaderView ? _tableHeaderView->height() : 0);
    TableViewDataSource* ds = _dataSource.get();
    // A negative section count counts as no sections.
    const int count = ds ? std::max(0, ds->numberOfSectionsInTableView(this)) : 0;
    const bool grouped = _style == TableViewStyle::Grouped;
    for (int s = 0; s < count; ++s) {
        _extras.append(
            SectionExtras{ds->titleForHeaderInSection(this, s), ds->titleForFooterInSection(this, s), {}, {}});
        SectionExtras& cur = _extras.last();
        cur.headerView = _delegate ? _delegate->viewForHeaderInSection(this, s) : nullptr;
        if (!cur.headerView)
            cur.headerView = makeHeaderView(s, true);
        cur.footerView = _delegate ? _delegate->viewForFooterInSection(this, s) : nullptr;
        if (!cur.footerView)
            cur.footerView = makeHeaderView(s, false);
        double hh = _delegate ? _delegate->heightForHeaderInSection(this, s) : -1;
        if (hh < 0) {
            // Grouped: a titled header is 44, an untitled first section 20 plus the header height
            // (30 with the default 10), later ones the header height. Plain: a view with no title
            // keeps its own height, a titled one takes sectionHeaderHeight, no view gives 0.
            if (grouped)
                hh = !cur.headerTitle.isEmpty() ? 44 : (s == 0 ? 20 + _sectionHeaderHeight : _sectionHeaderHeight);
            else
                hh = cur.headerView ? (cur.headerTitle.isEmpty() ? cur.headerView->height() : _sectionHeaderHeight) : 0;
        }
        double fh = _delegate ? _delegate->heightForFooterInSection(this, s) : -1;
        if (fh < 0) {
            if (grouped)
                fh = !cur.footerTitle.isEmpty() ? 36 : _sectionFooterHeight;
            else
                fh = cur.footerView ? (cur.footerTitle.isEmpty() ? cur.footerView->height() : _sectionFooterHeight) : 0;
        }
        QList<double> heights;
        // A negative row count gives an empty section.
        const int rows = std::max(0, ds->numberOfRowsInSection(this, s));
        for (int r = 0; r < rows; ++r)
            heights.append(resolvedRowHeight(IndexPath{s, r}));
        _layout.addSection(hh, heights, fh);
        for (View* v : {cur.headerView.data(), cur.footerView.data()})
            if (v)
                addSubview(v);
    }
    // Deletion waits until the new extras are built, so a view handed back for any section is
    // recognised and spared.
    for (const QPointer<View>& old : std::as_const(previous)) {
        const bool handedBack = std::any_of(_extras.cbegin(), _extras.cend(), [&](const SectionExtras& e) {
            return e.headerView == old || e.footerView == old;
        });
        if (!handedBack)
            delete old.data();
    }
    // Content height is the end of the last section plus the footer view: sections ending at 600
    // with a 50-point footer give 650.
    double y = _layout.end();
    if (_tableHeaderView)
        _tableHeaderView->setFrame(QRectF(0, 0, width(), _tableHeaderView->height()));
    if (_tableFooterView) {
        _tableFooterView->setFrame(QRectF(0, y, width(), _tableFooterView->height()));
        y += _tableFooterView->height();
    }
    setContentSize(QSizeF(width(), y));
}

void TableView::reloadData()
{
    _loaded = true;
    hideDeleteButton();
    const QList<IndexPath> shown = _visible.keys();
    // All visible cells go back to the pools before the model is rebuilt, so layoutVisible can
    // dequeue them again.
    for (const IndexPath& p : shown)
        if (_visible.value(p))
            recycle(_visible.value(p));
    _visible.clear();
    rebuildModel();
    // A selection the new model no longer has is dropped: row 5 of a section that now has 3 rows.
    if (_selected
        && (_selected->section >= numberOfSections() || _selected->row >= numberOfRowsInSection(_selected->section)))
        _selected.reset();
    // Keep the offset where it can stay. A finger holding the list past its edge holds it
    // there: the list settles within the new content when the finger lifts.
    const QPointF offset = contentOffset();
    const QPointF max = maximumContentOffset(), min = minimumContentOffset();
    const QPointF kept(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
    // While dragging the offset is left as it is, even outside the new bounds.
    if (kept != offset && !isDragging())
        setContentOffset(kept);
    layoutVisible();
    placeHeadersAndFooters();
    updateIndexBar();
    setNeedsDisplay();
}

void TableView::recycle(TableViewCell* cell)
{
    if (!cell)
        return;
    // Forgetting the swiped cell keeps hideDeleteButton from calling on a pooled cell.
    if (cell == _swipedCell)
        _swipedCell = nullptr;
    cell->removeFromSuperview();
    cell->prepareForReuse();
    // Cells without a reuse identifier are deleted later instead of pooled.
    if (cell->reuseIdentifier().isEmpty())
        cell->deleteLater();
    else
        _reusePool[cell->reuseIdentifier()].append(cell);
}

void TableView::layoutVisible()
{
    TableViewDataSource* ds = _dataSource.get();
    if (!ds)
        return;
    const QRectF visible = bounds();
    const QList<IndexPath> needed = _layout.rowsBetween(visible.top(), visible.bottom());
    // keys() returns a copy, so removing entries inside the loop is allowed; binary_search needs
    // needed in ascending order.
    for (const IndexPath& p : _visible.keys()) {
        if (!_visible.value(p) || !std::binary_search(needed.cbegin(), needed.cend(), p)) {
            recycle(_visible.value(p));
            _visible.remove(p);
        }
    }
    const bool grouped = _style == TableViewStyle::Grouped;
    for (const IndexPath& p : needed) {
        TableViewCell* cell = _visible.value(p);
        // Only new cells are set up; cells already shown keep their state and just get a new
        // frame.
        const bool fresh = !cell;
        if (fresh) {
            cell = ds->cellForRowAtIndexPath(this, p);
            if (!cell)
                cell = new TableViewCell();
            _visible.insert(p, cell);
        }
        cell->setFrame(_layout.rowRect(p, width()));
        if (fresh) {
            const bool lastInSection = p.row == _layout.rowCount(p.section) - 1;
            // In grouped style the last row of a section gets a full-width separator.
            cell->setSeparator(_separatorStyle == TableViewSeparatorStyle::SingleLine,
                               grouped && lastInSection ? 0 : _separatorInset, _separatorColor);
            cell->setEditing(_editing && ds->canEditRowAtIndexPath(this, p));
            cell->setSelected(_selected && *_selected == p);
            cell->setHighlighted(false);
            // Index 0 keeps cells below the header and footer views and the index bar.
            insertSubviewAtIndex(cell, 0);
            cell->layoutIfNeeded();
            if (auto* d = _delegate.get())
                d->willDisplayCell(this, cell, p);
        }
    }
}

void TableView::placeHeadersAndFooters()
{
    // The top of the visible area in content coordinates, inset included.
    const double top = contentOffset().y() + contentInset().top;
    for (int s = 0; s < _extras.size(); ++s) {
        const SectionExtras& e = _extras[s];
        const TableLayout::Section& sec = _layout.section(s);
        if (e.headerView) {
            double y = sec.top;
            // A plain table keeps the header of the section at the top pinned there.
            if (_style == TableViewStyle::Plain)
                y = std::clamp(top, sec.top, std::max(sec.top, sec.bottom() - sec.footerHeight - sec.headerHeight));
            e.headerView->setFrame(QRectF(0, y, width(), sec.headerHeight));
            bringSubviewToFront(e.headerView);
        }
        if (e.footerView)
            e.footerView->setFrame(_layout.footerRect(s, width()));
    }
    if (_indexBar) {
        // An 18-point strip on the right whose y follows the offset, so it stays still on screen.
        _indexBar->setFrame(QRectF(width() - 18, contentOffset().y(), 18, height()));
        bringSubviewToFront(_indexBar);
    }
}

void TableView::updateIndexBar()
{
    const QStringList titles = _dataSource ? _dataSource->sectionIndexTitlesForTableView(this) : QStringList();
    // No titles removes the index bar.
    if (titles.isEmpty()) {
        delete _indexBar;
        _indexBar = nullptr;
        return;
    }
    if (!_indexBar) {
        _indexBar = new TableIndexBar(this);
        addSubview(_indexBar);
    }
    _indexBar->setTitles(titles);
    _indexBar->setColor(_indexColor);
    placeHeadersAndFooters();
}

View* TableView::sectionIndexBar() const
{
    return _indexBar;
}

void TableView::setSectionIndexColor(const Color& color)
{
    _indexColor = color;
    if (_indexBar)
        _indexBar->setColor(color);
}

void TableView::scrollToSectionIndex(int index)
{
    if (!_dataSource || !_indexBar)
        return;
    const QStringList titles = _indexBar->titles();
    if (index < 0 || index >= titles.size())
        return;
    const int section = _dataSource->sectionForSectionIndexTitle(this, titles[index], index);
    // A section outside the layout is ignored.
    if (section < 0 || section >= _layout.sectionCount())
        return;
    QPointF offset(contentOffset().x(), _layout.section(section).top);
    // Capped at the largest offset: a section at 900 with a maximum of 700 scrolls to 700.
    offset.setY(std::min(offset.y(), maximumContentOffset().y()));
    setContentOffset(offset, false);
}

void TableView::layoutSubviews()
{
    // The first layout, or one after a new data source or delegate, does the full reload.
    if (!_loaded) {
        reloadData();
        return;
    }
    // A width change resizes visible cells and the table views in place; row heights are not asked
    // again.
    for (auto it = _visible.begin(); it != _visible.end(); ++it)
        if (*it)
            (*it)->setWidth(width());
    if (_tableHeaderView)
        _tableHeaderView->setWidth(width());
    if (_tableFooterView)
        _tableFooterView->setWidth(width());
    setContentSize(QSizeF(width(), contentSize().height()));
    layoutVisible();
    placeHeadersAndFooters();
}

void TableView::contentOffsetDidChange()
{
    layoutVisible();
    placeHeadersAndFooters();
}

// ---- queries

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    // Null for rows with no cell on screen.
    return _visible.value(indexPath).data();
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> out;
    for (auto it = _visible.cbegin(); it != _visible.cend(); ++it)
        if (*it)
            out.append(it->data());
    return out;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    return _visible.keys();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto it = _visible.cbegin(); it != _visible.cend(); ++it)
        if (it->data() == cell)
            return it.key();
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const
{
    // Only y is used; the row is found wherever x falls.
    return _layout.indexPathAt(point.y());
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath& p) const
{
    return _layout.rowRect(p, width());
}

QRectF TableView::rectForSection(int section) const
{
    return _layout.sectionRect(section, width());
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    return _layout.headerRect(section, width());
}

View* TableView::headerViewForSection(int section) const
{
    return section >= 0 && section < _extras.size() ? _extras[section].headerView.data() : nullptr;
}

// ---- selection

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position)
{
    // The previous row's cell is cleared only when a different row is selected.
    if (_selected && *_selected != indexPath)
        if (TableViewCell* old = cellForRowAtIndexPath(*_selected))
            old->setSelected(false, animated);
    _selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
    if (_selected && *_selected == indexPath)
        _selected.reset();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    const QRectF rect = rectForRowAtIndexPath(indexPath);
    // A null rect stops here with no scrolling.
    if (rect.isNull())
        return;
    // In plain style the section's header is pinned over the top, so Top aims just below it.
    const double pinned = _style == TableViewStyle::Plain ? _layout.section(indexPath.section).headerHeight : 0;
    double y = contentOffset().y();
    switch (position) {
    case TableViewScrollPosition::Top: y = rect.top() - pinned; break;
    case TableViewScrollPosition::Middle: y = rect.center().y() - height() / 2; break;
    case TableViewScrollPosition::Bottom: y = rect.bottom() - height(); break;
    // None scrolls the least: up to the row if it starts above the visible area under the header,
    // down if it ends below, else not at all.
    case TableViewScrollPosition::None:
        if (rect.top() - pinned < y)
            y = rect.top() - pinned;
        else if (rect.bottom() > y + height())
            y = rect.bottom() - height();
        break;
    }
    // Kept within the scrollable range.
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

void TableView::cellTouchBegan(TableViewCell* cell)
{
    // No highlight while selection is off or the table is editing.
    if (!_allowsSelection || _editing)
        return;
    cell->setHighlighted(true);
}

void TableView::cellTouchCancelled(TableViewCell* cell)
{
    cell->setHighlighted(false);
}

void TableView::cellTapped(TableViewCell* cell)
{
    // The highlight is cleared before any check, matching cellTouchBegan.
    cell->setHighlighted(false);
    if (!_allowsSelection || _editing)
        return;
    const std::optional<IndexPath> tapped = indexPathForCell(cell);
    if (!tapped)
        return;
    std::optional<IndexPath> target = tapped;
    if (auto* d = _delegate.get())
        target = d->willSelectRowAtIndexPath(this, *tapped);
    if (!target)
        return;
    // Lets the code see whether didDeselectRowAtIndexPath destroyed the table.
    QPointer<TableView> self(this);
    // A tap on the selected row skips deselecting and reports the selection again.
    if (_selected && *_selected != *target) {
        const IndexPath old = *_selected;
        deselectRowAtIndexPath(old, false);
        if (auto* d = _delegate.get())
            d->didDeselectRowAtIndexPath(this, old);
        if (!self)
            return;
    }
    _selected = target;
    if (TableViewCell* selectedCell = cellForRowAtIndexPath(*target))
        selectedCell->setSelected(true);
    if (auto* d = _delegate.get())
        d->didSelectRowAtIndexPath(this, *target);
}

// ---- editing

void TableView::setEditing(bool editing, bool animated)
{
    _editing = editing;
    // Entering or leaving editing closes any delete button.
    hideDeleteButton();
    for (auto it = _visible.begin(); it != _visible.end(); ++it)
        if (*it)
            (*it)->setEditing(editing && _dataSource && _dataSource->canEditRowAtIndexPath(this, it.key()), animated);
}

std::optional<IndexPath> TableView::indexPathShowingDeleteButton() const
{
    return _swipedCell ? indexPathForCell(_swipedCell) : std::nullopt;
}

void TableView::hideDeleteButton()
{
    if (_swipedCell)
        _swipedCell->showDeleteButton(false, QString());
    _swipedCell = nullptr;
}

void TableView::toggleDeleteConfirmation(TableViewCell* cell)
{
    // A second swipe on the same cell closes its button.
    if (_swipedCell == cell) {
        hideDeleteButton();
        return;
    }
    hideDeleteButton();
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path)
        return;
    const QString title = _delegate ? _delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(this, *path)
                                    : QStringLiteral("删除");
    _swipedCell = cell;
    cell->showDeleteButton(true, title);
}

void TableView::commitDeletion(TableViewCell* cell)
{
    // The path is read before the button is hidden; the data source is then asked to commit the
    // delete.
    const std::optional<IndexPath> path = indexPathForCell(cell);
    hideDeleteButton();
    if (path && _dataSource)
        _dataSource->commitEditingStyle(this, TableViewCellEditingStyle::Delete, *path);
}

View* TableView::hitTest(const QPointF& point)
{
    View* hit = ScrollView::hitTest(point);
    if (!hit || !_swipedCell)
        return hit;
    // While a delete button shows, a touch anywhere else only puts it away.
    Button* button = _swipedCell->_deleteButton;
    if (hit == button || hit->isDescendantOfView(button))
        return hit;
    // The table takes the touch, and touchesBegan closes the button.
    return this;
}

void TableView::touchesBegan(const Touch&)
{
    hideDeleteButton();
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    if (recognizer != _swipe)
        return _swipedCell ? false : ScrollView::gestureRecognizerShouldBegin(recognizer);
    if (_editing || _swipedCell || !_dataSource)
        return false;
    const QPointF t = _swipe->translationInView(this);
    // Only a leftward, mostly horizontal pan: (-12, 5) passes, (-5, 12) and (12, 0) do not.
    if (!(t.x() < 0 && std::abs(t.x()) > std::abs(t.y())))
        return false;
    // Location minus translation is where the finger came down, so the row is the one first
    // touched.
    const std::optional<IndexPath> path = indexPathForRowAtPoint(_swipe->locationInView(this) - t);
    if (!path || !_dataSource->canEditRowAtIndexPath(this, *path))
        return false;
    // With no delegate the delete style is taken.
    return !_delegate || _delegate->editingStyleForRowAtIndexPath(this, *path) == TableViewCellEditingStyle::Delete;
}

void TableView::handleSwipe(GestureRecognizer* recognizer)
{
    // Acts once as the pan begins; later movement does nothing.
    if (recognizer->state() != GestureRecognizer::State::Began)
        return;
    const std::optional<IndexPath> path
        = indexPathForRowAtPoint(_swipe->locationInView(this) - _swipe->translationInView(this));
    if (!path)
        return;
    if (TableViewCell* cell = cellForRowAtIndexPath(*path))
        toggleDeleteConfirmation(cell);
}

// ---- updates

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>&, TableViewRowAnimation)
{
    // Each row and section update ignores its arguments and reloads everything, unless inside
    // beginUpdates.
    if (_updateDepth == 0)
        reloadData();
}

void TableView::deleteSections(const QList<int>&, TableViewRowAnimation)
{
    if (_updateDepth == 0)
        reloadData();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath>&, TableViewRowAnimation)
{
    if (_updateDepth == 0)
        reloadData();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>&, TableViewRowAnimation)
{
    if (_updateDepth == 0)
        reloadData();
}

void TableView::reloadSections(const QList<int>&, TableViewRowAnimation)
{
    if (_updateDepth == 0)
        reloadData();
}

void TableView::beginUpdates()
{
    ++_updateDepth;
}

void TableView::endUpdates()
{
    // An endUpdates with no matching begin does nothing; nested pairs reload once, at the
    // outermost end.
    if (_updateDepth > 0 && --_updateDepth == 0)
        reloadData();
}

void TableView::drawContent(QPainter& painter)
{
    if (_style == TableViewStyle::Grouped && _separatorStyle != TableViewSeparatorStyle::None) {
        // A grouped section is ruled above its first row as well.
        for (int s = 0; s < _layout.sectionCount(); ++s)
            if (_layout.rowCount(s) > 0)
                painter.fillRect(QRectF(0, _layout.section(s).rowsTop(), width(), 0.5), _separatorColor.toQColor());
        return;
    }
    // Below the last row a plain table goes on ruling empty rows, unless it has a footer view.
    if (_style != TableViewStyle::Plain || _separatorStyle == TableViewSeparatorStyle::None || _tableFooterView
        || _rowHeight <= 0)
        return;
    const QRectF visible = bounds();
    double y = contentSize().height();
    // Content reaching the bottom of the view leaves no empty rows to rule.
    if (y >= visible.bottom())
        return;
    const QColor color = _separatorColor.toQColor();
    // With content 300, row height 44 and the view at 0 to 480, rules fall at 344, 388 and on up
    // to 520.
    while (y < visible.top())
        y += _rowHeight;
    for (y += _rowHeight; y <= visible.bottom() + _rowHeight; y += _rowHeight)
        painter.fillRect(QRectF(_separatorInset, y - 0.5, width() - _separatorInset, 0.5), color);
}

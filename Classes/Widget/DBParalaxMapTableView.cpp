/*
 * Lays a table over a header view and moves the header as the table scrolls. DBParalaxTableView
 * lets touches on a faded table header pass through. DBParalaxMapTableView builds that table with
 * a transparent spacer as high as the header view and puts the header view below it. It is the
 * table's delegate and data source, and passes each call on to its own delegate and data source,
 * with fallbacks when none is set. scrollViewDidScroll turns the content offset into the header's
 * position, the header's scale and the spacer's darkness.
 */
#include "Classes/Widget/DBParalaxMapTableView.h"

View* DBParalaxTableView::hitTest(const QPointF& point)
{
    View* header = tableHeaderView();
    // Answering null for a point on a header of alpha 0.3 or less means the table does not take
    // the touch.
    if (header && header->alpha() <= 0.3 && header->frame().contains(point))
        return nullptr;
    return TableView::hitTest(point);
}

DBParalaxMapTableView::DBParalaxMapTableView(const QRectF& frame, View* headerBackView)
    : View(frame), _headerHeight(headerBackView ? headerBackView->frame().height() : 0), _headerBackView(headerBackView)
{
    // The table is 64 points shorter than this view.
    _tableView = new DBParalaxTableView(QRectF(frame.x(), frame.y(), frame.width(), frame.height() - 64));
    _tableView->setBackgroundColor(Color::clearColor());
    _tableView->setShadowOffset(QSizeF(0, 1));
    _tableView->setShadowColor(Color::blackColor());
    _tableView->setSeparatorColor(Color::clearColor());
    _tableView->setBounces(true);
    _tableView->setAlwaysBounceVertical(true);
    _tableView->setDelegate(this);
    _tableView->setDataSource(this);
    addSubview(_tableView);

    auto* spacer = new View(QRectF(0, 0, frame.width(), _headerHeight + _bottomheaderHeight));
    spacer->setAlpha(0);
    _tableView->setTableHeaderView(spacer);
    // The header goes below the table, so the spacer is what lets it show.
    if (headerBackView)
        insertSubviewBelowSubview(headerBackView, _tableView);
}

void DBParalaxMapTableView::setDelegate(TableViewDelegate* delegate)
{
    // The outer delegate is only stored; the table keeps reporting to this view, so the parallax
    // keeps running.
    _delegate = delegate;
    _tableView->setDelegate(this);
}

void DBParalaxMapTableView::setDataSource(TableViewDataSource* dataSource)
{
    _dataSource = dataSource;
    _tableView->setDataSource(this);
}

int DBParalaxMapTableView::numberOfSectionsInTableView(TableView* table)
{
    // Without a data source the table has one section with no rows.
    return _dataSource ? _dataSource->numberOfSectionsInTableView(table) : 1;
}

int DBParalaxMapTableView::numberOfRowsInSection(TableView* table, int section)
{
    return _dataSource ? _dataSource->numberOfRowsInSection(table, section) : 0;
}

TableViewCell* DBParalaxMapTableView::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    return _dataSource ? _dataSource->cellForRowAtIndexPath(table, indexPath) : nullptr;
}

View* DBParalaxMapTableView::viewForHeaderInSection(TableView* table, int section)
{
    return _delegate ? _delegate->viewForHeaderInSection(table, section) : nullptr;
}

double DBParalaxMapTableView::heightForHeaderInSection(TableView* table, int section)
{
    // -1 marks "no delegate". A missing delegate or a negative answer both give a header height of
    // 0.
    const double height = _delegate ? _delegate->heightForHeaderInSection(table, section) : -1;
    return height < 0 ? 0 : height;
}

double DBParalaxMapTableView::heightForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    const double height = _delegate ? _delegate->heightForRowAtIndexPath(table, indexPath) : -1;
    // A missing delegate or a negative answer gives rows of 60 points.
    return height < 0 ? 60 : height;
}

std::optional<IndexPath> DBParalaxMapTableView::willSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    // Without a delegate the row is selected as tapped.
    return _delegate ? _delegate->willSelectRowAtIndexPath(table, indexPath) : std::optional<IndexPath>(indexPath);
}

void DBParalaxMapTableView::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    if (_delegate)
        _delegate->didSelectRowAtIndexPath(table, indexPath);
}

void DBParalaxMapTableView::scrollViewDidScroll(ScrollView* scrollView)
{
    View* header = _headerBackView;
    View* spacer = _tableView->tableHeaderView();
    // Once the header view is gone, through its QPointer, or there is no spacer, scrolling moves
    // nothing.
    if (!header || !spacer)
        return;
    const QRectF f = header->frame();
    const double y = scrollView->contentOffset().y();
    double headerY = f.y();
    // Scrolling up by 62 with a 200-point header puts the header at y -50 and gives the spacer
    // alpha 0.31, just over hitTest's 0.3, so touches stop going through.
    if (y > 0) {
        headerY = -y / 1.24;
        spacer->setAlpha(_headerHeight > 0 ? y / _headerHeight : 0);
    } else {
        // Pulling down by 100 scales the header by 1 + 100 / 200 = 1.5 and pins it at y 0.
        const double s = 1 + (-y) / 200;
        header->setTransform(ViewTransform::makeScale(s, s));
        headerY = 0;
        spacer->setAlpha(0);
    }
    // The spacer is black only when visibly faded in, and clear otherwise.
    spacer->setBackgroundColor(spacer->alpha() > 0.01 ? Color::blackColor() : Color::clearColor());
    // Only y changes; x and size keep the header's current frame.
    header->setFrame(QRectF(f.x(), headerY, f.width(), f.height()));
}

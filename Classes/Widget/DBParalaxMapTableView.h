#pragma once

#include <QPointer>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

// The table of DBParalaxMapTableView: touches on its transparent spacer (alpha 0.3 or less)
// go through to the view behind it.
class DBParalaxTableView : public TableView {
    Q_OBJECT
public:
    using TableView::TableView;
    View* hitTest(const QPointF& point) override;
};

// A table laid over a header view (a map, say). The table starts with a clear spacer as high as
// the header, so the header shows through. Pulling the list down scales the header up (1.5x at
// 100 points); scrolling it up slides the header up at a slower pace and darkens the spacer.
// It is its table's delegate and data source and passes the calls on to its own.
//
//   auto* list = new DBParalaxMapTableView(QRectF(0, 0, 320, 568), mapPanel);
//   list->setDataSource(this);
//   list->setDelegate(this);
class DBParalaxMapTableView : public View, public TableViewDelegate, public TableViewDataSource {
    Q_OBJECT
public:
    DBParalaxMapTableView(const QRectF& frame, View* headerBackView);

    DBParalaxTableView* tableView() const { return _tableView; }
    View* headerBackView() const { return _headerBackView; }

    TableViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDataSource* dataSource() const { return _dataSource.get(); }
    void setDataSource(TableViewDataSource* dataSource);

    // ---- the table's data source, passed on
    int numberOfSectionsInTableView(TableView*) override;
    int numberOfRowsInSection(TableView*, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    // ---- the table's delegate, passed on (rows 60 points unless the delegate says)
    View* viewForHeaderInSection(TableView*, int section) override;
    double heightForHeaderInSection(TableView*, int section) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    // The parallax rule.
    void scrollViewDidScroll(ScrollView* scrollView) override;

private:
    double _headerHeight = 0;
    double _bottomheaderHeight = 0;
    QPointer<View> _headerBackView;
    DBParalaxTableView* _tableView = nullptr;
    DelegatePointer<TableViewDelegate> _delegate;
    DelegatePointer<TableViewDataSource> _dataSource;
};

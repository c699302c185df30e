#pragma once

#include <QList>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/App/EditableList.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class ImageView;
class TableView;

// The base of the favourites pages: a list of stored favourites that the rider opens with a tap
// and deletes with a swipe, over a picture that shows while the list is empty. A page keeps its
// records in `_baseCollArray`, reads them in setUpData on every appearance and removes a record
// from its table in removeRecordAt before the base takes the row away.
template <class Record>
class BaseCollectionViewController : public BaseTitleClickableViewController,
                                     protected TableViewDataSource,
                                     protected TableViewDelegate,
                                     public EditableList {
public:
    static constexpr double kRowHeight = 53;

    const QList<Record>& records() const { return _baseCollArray; }
    TableView* tableView() const { return _tableView; }
    ImageView* emptyImageView() const { return _emptyImageView; }
    // Edit mode on or off, for the favourites container; false (and nothing changes) while
    // the list is empty.
    bool setEditTableViewCell(bool editing) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Reloads the table from `_baseCollArray`.
    virtual void setUpData();
    // Removes the record from its table; false keeps the row.
    virtual bool removeRecordAt(int row) = 0;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) override;

    QList<Record> _baseCollArray;
    TableView* _tableView = nullptr;
    ImageView* _emptyImageView = nullptr;
};

#include "Classes/Bus/BaseCollectionViewController.inl"

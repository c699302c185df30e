#pragma once

#include <QString>
#include <QStringList>

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/TableViewCell.h"

class TableView;

// What a table shows. Only the row count and the cells are required.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView*) { return 1; }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView*, int) { return {}; }
    virtual QString titleForFooterInSection(TableView*, int) { return {}; }
    // The titles of the index bar at the right edge; none, no bar.
    virtual QStringList sectionIndexTitlesForTableView(TableView*) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView*, const QString&, int index) { return index; }
    // Rows that may be deleted by a swipe or in edit mode. None unless a screen says so.
    virtual bool canEditRowAtIndexPath(TableView*, const IndexPath&) { return false; }
    // The rider confirmed a deletion: update the data, then call deleteRowsAtIndexPaths.
    virtual void commitEditingStyle(TableView*, TableViewCellEditingStyle, const IndexPath&) {}
};

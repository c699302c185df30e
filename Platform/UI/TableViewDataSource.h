#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableViewCell.h"

class TableView;

// What a table shows. Only the row count and the cells are required.
class TableViewDataSource
{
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
    virtual void commitEditingStyle(TableView*, TableViewCellEditingStyle, const IndexPath&) { }
};

// How a table behaves. Every method has a default. A height of -1 means the table's own value
// (rowHeight, sectionHeaderHeight...; a header without title or view has no height in a plain table).
class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual double heightForRowAtIndexPath(TableView*, const IndexPath&) { return -1; }
    virtual double heightForHeaderInSection(TableView*, int) { return -1; }
    virtual double heightForFooterInSection(TableView*, int) { return -1; }
    // Header and footer views are owned by the table from then on.
    virtual View* viewForHeaderInSection(TableView*, int) { return nullptr; }
    virtual View* viewForFooterInSection(TableView*, int) { return nullptr; }
    virtual void willDisplayCell(TableView*, TableViewCell*, const IndexPath&) { }
    // The row to select instead, or nothing to refuse the selection.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
    {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView*, const IndexPath&) { }
    virtual void didDeselectRowAtIndexPath(TableView*, const IndexPath&) { }
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView*, const IndexPath&)
    {
        return TableViewCellEditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath&)
    {
        return QStringLiteral("删除");
    }
};

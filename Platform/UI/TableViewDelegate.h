#pragma once

#include <QString>
#include <optional>

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollViewDelegate.h"
#include "Platform/UI/TableViewCell.h"

class TableView;
class View;

// How a table behaves. Every method has a default. A height of -1 means the table's own value
// (rowHeight, sectionHeaderHeight...; a header without title or view has no height in a plain table).
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(TableView*, const IndexPath&) { return -1; }
    virtual double heightForHeaderInSection(TableView*, int) { return -1; }
    virtual double heightForFooterInSection(TableView*, int) { return -1; }
    // Header and footer views are owned by the table from then on.
    virtual View* viewForHeaderInSection(TableView*, int) { return nullptr; }
    virtual View* viewForFooterInSection(TableView*, int) { return nullptr; }
    virtual void willDisplayCell(TableView*, TableViewCell*, const IndexPath&) {}
    // The row to select instead, or nothing to refuse the selection.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
    {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView*, const IndexPath&)
    {
        return TableViewCellEditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath&)
    {
        return QStringLiteral("删除");
    }
};

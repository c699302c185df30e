#pragma once

#include <QList>

#include "Classes/App/CallBackDelegate.h"
#include "Classes/Bus/ToolItem.h"
#include "Platform/Core/DelegatePointer.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/ViewController.h"

class TableView;

// The tool popover's list: favourite (when the screen has one), share, settings, error report
// and copy, 36 points a row. A tapped row tells `callBackDelegate` its type.
class ToolPopViewController : public ViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 36;

    // Without the favourite entry: 100 x 108 points.
    static ToolPopViewController* initWithStyle(int style);
    // With it, showing whether the item is a favourite: 100 x 180 points.
    static ToolPopViewController* initWithStyle(int style, bool collected);

    QSizeF contentSizeForViewInPopover() const { return _contentSize; }
    const QList<ToolItem>& toolItems() const { return _toolItems; }
    TableView* tableView() const { return _tableView; }
    DelegatePointer<CallBackDelegate> callBackDelegate;

protected:
    void viewDidLoad() override;

private:
    ToolPopViewController() = default;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    QList<ToolItem> _toolItems;
    bool _noColl = true;
    bool _isCollected = false;
    QSizeF _contentSize;
    TableView* _tableView = nullptr;
};

#pragma once

#include <QList>
#include <optional>
#include <utility>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/TransferPoi.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class Button;
class Label;
class OperateView;
class TableView;
class View;

// The home screen "嵘洲公交": the line search and station search bar, the journey panel with
// its start and end, the swap and "确定", and the journey history of the current city. The
// first home has no back button and stays at the bottom of the stack, keeping its end points; a
// home made with both points (pushed by the station map) has the back button.
class TransferSearchViewController : public BaseTitleClickableViewController,
                                     private TableViewDataSource,
                                     private TableViewDelegate {
    Q_OBJECT
public:
    TransferSearchViewController() = default;
    static TransferSearchViewController* initWithTransPoiOfStart(const std::optional<TransferPoi>& start,
                                                                 const std::optional<TransferPoi>& end);

    std::optional<TransferPoi> poiStart;
    std::optional<TransferPoi> poiEnd;

    // A label shows a text in the colour of the label rule.
    static void setContent(const QString& text, Label* label);

    void swapPoints();
    // Opens the solution list for the two points, or names the missing one.
    void confirm();
    // The end-point input for the start or for the end.
    void pickStart();
    void pickEnd();
    // The chosen end point from the end-point input (none: that end becomes unset). The input
    // leaves the stack; the solution list is not opened here.
    void onSelectedPoi(const std::optional<TransferPoi>& poi);
    // The position check: a point of the rider's own position is put where the rider is now, or
    // a toast says there is no position. It opens nothing.
    void gotoTransferResultControllerViewWithFrom(std::optional<TransferPoi>& from, std::optional<TransferPoi>& to);
    void clearHistory();

    OperateView* operateView() const { return _operateView; }
    Label* labelStart() const { return _labelStart; }
    Label* labelEnd() const { return _labelEnd; }
    TableView* historyTable() const { return tableViewOfTransferHistory; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void selfNavigationBackItem() override;

private:
    void setUpViews();
    void openLineSearch();
    void openStationMap();
    void openFavourites();
    void openEndPointInput();
    void openSolutions(const TransferPoi& from, const TransferPoi& to);
    void showPoints();

    int numberOfRowsInSection(TableView*, int) override { return int(arrayOfTransferHistory.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    Label* _labelStart = nullptr;
    Label* _labelEnd = nullptr;
    bool _isFromStart = false;
    bool _isPushedHome = false;
    QList<std::pair<TransferPoi, TransferPoi>> arrayOfTransferHistory;
    TableView* tableViewOfTransferHistory = nullptr;
    View* _historyFooter = nullptr;
    OperateView* _operateView = nullptr;
};

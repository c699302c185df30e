/*
 * Shows one line record as a station table. setUpTableViewDataWithEstationFull copies the station
 * names, station ids, per-row buses, prepared rows and times out of the record, then reloads the
 * table. The data source draws each row from the prepared StationRow list. A tap pushes the
 * arrival screen for that line and station. The parent screen calls the setter each time it has a
 * new record.
 */
#include "Classes/Bus/StaSelectSubTableViewController.h"

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/StaSelectTableViewCell.h"
#include "Classes/Data/Model/EstationDisplay.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

void StaSelectSubTableViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::clearColor());
    // The table starts kTableTop below the view's top, leaving room for the parent's header, and
    // fills the rest of the height.
    _staSelectTableView = new TableView(QRectF(0, kTableTop, view()->width(), view()->height() - kTableTop));
    _staSelectTableView->setBackgroundColor(Color::clearColor());
    _staSelectTableView->setSeparatorStyle(TableViewSeparatorStyle::None);
    _staSelectTableView->setRowHeight(StaSelectTableViewCell::kRowHeight);
    _staSelectTableView->registerClassForCellReuseIdentifier<StaSelectTableViewCell>(
        QStringLiteral("StaSelectTableViewCell"));
    _staSelectTableView->setDataSource(this);
    _staSelectTableView->setDelegate(this);
    view()->addSubview(_staSelectTableView);
}

void StaSelectSubTableViewController::setUpTableViewDataWithEstationFull(const EstationFull& record)
{
    const QList<StationTypePos>& stations = record.lineHome.staInLineHome;
    // The lists are cleared first, so refreshing with a shorter line leaves no stale stations
    // behind.
    _lineAry.clear();
    _stationID.clear();
    for (const StationTypePos& station : stations) {
        _lineAry.append(station.name);
        _stationID.append(QString::number(station.stationId));
    }
    _busStatus = StaSelectRules::busStatusByRow(record.statusArray, int(stations.size()));
    _rows = StaSelectRules::stationRows(record);
    _nextBusTime = record.lineHome.lineInLineHomeFull.nextTime;
    _FirstAndLastTime = EstationDisplay::initWithEstationFull(record).firstAndLastTime;
    _lineID = record.lineHome.lineInLineHomeFull.lineId;
    // The returned view is not used; the call comes before _staSelectTableView, which viewDidLoad
    // creates, is used.
    view();
    _staSelectTableView->reloadData();
}

int StaSelectSubTableViewController::numberOfRowsInSection(TableView*, int)
{
    return int(_rows.size());
}

TableViewCell* StaSelectSubTableViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<StaSelectTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("StaSelectTableViewCell")));
    // A row index outside _rows returns the dequeued cell with no new content applied.
    if (indexPath.row >= 0 && indexPath.row < _rows.size())
        cell->showRow(_rows[indexPath.row]);
    return cell;
}

void StaSelectSubTableViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    NavigationController* nav = navigationController();
    // If there is no navigation controller, or the row lies beyond either list, the tap only
    // deselects.
    if (!nav || row < 0 || row >= _stationID.size() || row >= _lineAry.size())
        return;
    // Station ids were stored as text, so toInt turns them back into numbers; the row's station
    // name is passed as the keyword.
    nav->pushViewController(Bus2StationViewController::initWithLid(_lineID, _stationID[row].toInt(), _lineAry[row]),
                            true);
}

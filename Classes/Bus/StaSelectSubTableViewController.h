#pragma once

#include <QList>
#include <QStringList>

#include "Classes/App/BaseViewController.h"
#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Data/Model/EstationFull.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class TableView;

// The station table of the line screen: one row per station in stop order, with the buses
// standing at it and running toward it.
class StaSelectSubTableViewController : public BaseViewController,
                                        private TableViewDataSource,
                                        private TableViewDelegate {
    Q_OBJECT
public:
    // Where the table starts: below the line screen's header.
    static constexpr double kTableTop = 110;

    void setUpTableViewDataWithEstationFull(const EstationFull& record);

    TableView* tableView() const { return _staSelectTableView; }
    const QStringList& LineAry() const { return _lineAry; }
    const QStringList& stationID() const { return _stationID; }
    const QList<QStringList>& busStatus() const { return _busStatus; }
    const QList<StaSelectRules::StationRow>& rows() const { return _rows; }
    int lineID() const { return _lineID; }

protected:
    void viewDidLoad() override;
    // A child screen has no bar buttons of its own.
    void selfNavigationBackItem() override {}

private:
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    TableView* _staSelectTableView = nullptr;
    QStringList _lineAry;
    QStringList _stationID;
    QList<QStringList> _busStatus;
    QList<StaSelectRules::StationRow> _rows;
    QString _nextBusTime;
    QString _FirstAndLastTime;
    int _lineID = 0;
};

#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "Classes/Bus/BaseToolViewController.h"
#include "Classes/Bus/GetWalkDistance.h"
#include "Classes/Bus/Sta2StaDetailRules.h"
#include "Classes/Data/Model/Sta2StaDetail.h"
#include "Classes/Data/Model/TransferPoi.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class JourneyHeaderView;
class TableView;

// One plan of a journey as a route of 44-point rows: where to board, the lines, where to
// change, where to get off, and the walks at the ends that are not stations. A line row opens
// the line at its boarding station, a walk row the walking route. The tool popover keeps the
// plan as a favourite journey or shares it as text.
class Sta2StaDetailViewController_New : public BaseToolViewController,
                                        private TableViewDataSource,
                                        private TableViewDelegate {
    Q_OBJECT
public:
    static Sta2StaDetailViewController_New* initWithFrom(const QString& from, const QString& to,
                                                         const QString& solutionId, const TransferPoi& poiStart,
                                                         const TransferPoi& poiEnd);

    void getDataFromNetworkWithFromStationName(const QString& from, const QString& to, const QString& solutionId,
                                               bool isFull);
    // A walking distance in metres: the start's leg (isUp) or the end's.
    void callBackWithDistance(double metres, bool isUp) override;

    // Reads whether the plan is a favourite journey already.
    void isCollected() override;
    // Keeps the plan as a favourite journey (once the plan has come).
    void collectBtnAction() override;
    bool collected() const { return _isCollected; }

    int transferType() const { return _transfer_type; }
    const QList<LineIntervalStatusFull>& section1() const { return _section1; }
    const QList<LineIntervalStatusFull>& section2() const { return _section2; }
    TableView* tableView() const { return section1TableView; }
    JourneyHeaderView* headerView() const { return _headerView; }

    TransferPoi poiStart;
    TransferPoi poiEnd;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void selfNavigationBackItem() override;

private:
    void setUpHeader();
    void networkFinish(const NetworkRequest& request);
    void askWalkingDistances();
    QString switchStationName() const;

    int numberOfSectionsInTableView(TableView*) override;
    int numberOfRowsInSection(TableView*, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    QString _fromSta;
    QString _toSta;
    QString _solutionId;
    std::optional<Sta2StaDetail> _sta2staDetail;
    int _transfer_type = 0;
    QList<LineIntervalStatusFull> _section1;
    QList<LineIntervalStatusFull> _section2;
    double walkToStaDis = 0;
    double walkToPoiDis = 0;
    double _fromStationlat = 0;
    double _fromStationlon = 0;
    double _toStationLat = 0;
    double _toStationLon = 0;
    bool _collChecked = false;
    // Owned, so that an answer after the screen has gone is dropped with them.
    std::unique_ptr<GetWalkDistance> _walkUp;
    std::unique_ptr<GetWalkDistance> _walkDown;
    TableView* section1TableView = nullptr;
    JourneyHeaderView* _headerView = nullptr;
};

#pragma once

#include <QPointer>
#include <memory>
#include <optional>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Bus/GetEstopFromStationId.h"
#include "Classes/Bus/GetNearByStations.h"
#include "Classes/Data/Model/LineInSta.h"
#include "Classes/Data/Model/PoiListItem.h"
#include "Classes/Widget/DBParalaxMapTableView.h"
#include "Classes/Widget/SlideActCell.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/WalkingRouteSearch.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class Button;
class Label;
class Overlay;
class TableView;
class Timer;

// "站点查询": a map of the bus stations around a point, and over it the list of the lines of the
// chosen station, each with its next bus. The list starts below the map and slides over it
// (DBParalaxMapTableView); the map shows through and takes touches until the list covers it.
// The nearest station is chosen on every nearby answer, a pin tap chooses another; the lines
// come from the static database at once and from the real-time server every 5 s while the
// screen shows. On Wi-Fi the first move offers the city's offline map, once per run.
class MapStationSearchViewController : public BaseTitleClickableViewController,
                                       public MapViewDelegate,
                                       public WalkingRouteSearchDelegate,
                                       public SlideActCellDelegate,
                                       public GetEstopFromStationIdDelegate,
                                       public CallBackDelegate,
                                       protected TableViewDataSource,
                                       protected TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kHeaderHeight = 55;

    MapStationSearchViewController();
    static MapStationSearchViewController* initWithIsfromNearStation(bool isFromNearStation);
    ~MapStationSearchViewController() override;

    void setCurStation(const std::optional<PoiListItem>& station, bool isNeedMove, bool animated);
    const std::optional<PoiListItem>& curStation() const { return _curStation; }
    const QList<PoiListItem>& stations() const { return _stations; }
    const QList<LineInSta>& dataSource() const { return _dataSource; }
    MapView* mapView() const { return _mapView.data(); }
    TableView* tableView() const { return _tableView; }
    DBParalaxMapTableView* paralaxView() const { return _paralaxView; }
    View* headerView() const { return _headerView; }
    Label* walkDisLabel() const { return _walkDisLabel.data(); }
    Label* walkTimeLabel() const { return _walkTimeLabel.data(); }
    bool hasPendingRefresh() const;

    void getPoiWithLon(double lon, double lat);
    void gotoUserLocation();
    void PushToInputView();

    // ---- delegates
    void getEstopDataSuccessWithResult(const StationDetail& station, int stationId) override;
    void getEstopDataFail() override;
    void swipeCellTriggeredSwipeWithType(SlideActCell* cell, int type) override;
    void regionDidChangeAnimated(MapView* mapView, bool animated) override;
    AnnotationView* viewForAnnotation(MapView* mapView, const std::shared_ptr<PointAnnotation>& annotation) override;
    bool viewForOverlay(MapView*, const std::shared_ptr<Polyline>&, PolylineView* view) override;
    void didSelectAnnotationView(MapView* mapView, AnnotationView* view) override;
    void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result, int errorCode) override;
    void callBackLocation() override;
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    View* viewForHeaderInSection(TableView* tableView, int section) override;
    double heightForHeaderInSection(TableView*, int) override { return kHeaderHeight; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void buildHeader();
    void addJourneyButtons();
    void setStationsAndDrawPoint(const QList<PoiListItem>& list);
    void curStationChanged();
    void putDataSource(const QList<LineInSta>& lines);
    void resetTimer(int seconds);
    void getLinePassData();
    void onClickWalkSearch();
    void walkAgainIfMoved();
    // Drops the walk shown and the one still out: the chosen station is another or none.
    void forgetWalk();
    void showWalk(const QString& distance, const QString& time);
    // The part of the map the list leaves in sight, in the map's points.
    QRectF uncoveredMapRect();
    // Moves the map the least that brings the station's pin into that part.
    void revealStation(const PoiListItem& station);
    void offerOfflineMap();
    void openFavouriteLines();
    void fillUpStation(bool asStart);
    static GeoCoordinate coordinateOf(const PoiListItem& station);

    bool isFromNearStation = false;
    bool firstLoacation = false;
    double _lastLat = 0;
    double _lastLon = 0;
    std::unique_ptr<GetNearByStations> _getPoi;
    std::unique_ptr<GetEstopFromStationId> _getLinePassDataNetWork;
    std::unique_ptr<WalkingRouteSearch> _search;
    QPointer<Timer> _refreshTimer;
    QList<PoiListItem> _stations;
    std::optional<PoiListItem> _curStation;
    std::optional<PoiListItem> _callBackStation;
    QList<LineInSta> _dataSource;
    std::optional<QList<bool>> userDirects;
    quint64 _stationGeneration = 0;
    bool _revealOnAnswer = false;            // the next nearby answer's station is brought into sight
    GeoCoordinate _nearbyAt;                 // the point of the latest nearby question
    bool _nearbyUnanswered = false;          // it got no answer: the next refresh tick asks again
    std::optional<GeoCoordinate> _walkFrom;  // where the drawn walk starts
    QString _walkStationId;                  // the station the walk shown or asked goes to

    QPointer<MapView> _mapView;  // the view tree may go before the screen
    QPointer<DBParalaxMapTableView> _paralaxView;
    TableView* _tableView = nullptr;  // the list inside _paralaxView
    View* _headerView = nullptr;
    Button* _searchField = nullptr;
    // The list's header: the table owns it and may drop it on a reload.
    QPointer<View> _sectionHeader;
    QPointer<Label> _labelStationName;
    QPointer<Label> _labelLastRefreshTime;
    QPointer<Label> _walkDisLabel;
    QPointer<Label> _walkTimeLabel;
    QPointer<Overlay> _journeyButtons;
    QPointer<AlertView> _offlineMapAlert;
    QString _walkDistanceText;
    QString _walkTimeText;
};

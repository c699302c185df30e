#include "Classes/Bus/MapStationSearchViewController.h"

#include <algorithm>

#include "Classes/App/CommonUtils.h"
#include "Classes/App/OffLineMapDownLoader.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Bus/LineAtStation.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/MapEstopTableViewCell.h"
#include "Classes/Bus/RouteAnnotation2.h"
#include "Classes/Bus/StationMapRules.h"
#include "Classes/Bus/StationSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Core/Timer.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/Media/SystemSounds.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Overlay.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"

namespace {

const QString kCellId = QStringLiteral("tableView_cell");
const QString kPinId = QStringLiteral("renameMark");

// The rider's position as the app delegate keeps it (1 for a coordinate it does not have).
std::pair<double, double> riderLatLon()
{
    return {DataContext::currentLat(), DataContext::currentLon()};
}

Label* whiteLabel(const QRectF& frame, double size)
{
    auto* label = new Label(frame);
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clearColor());
    label->setFont(Font::systemFontOfSize(size));
    return label;
}

// The pin: the station's name large over its plate, the marker below, drawn once at scale 1
// into a 400 x 100 picture whose centre is the top of the marker.
constexpr double kPinWidth = 400;
constexpr double kPinHeight = 100;
constexpr double kPinMarker = 42;
// Where the marker is drawn in the picture: below its centre, in the middle.
const QRectF kPinMarkerRect((kPinWidth - kPinMarker) / 2, kPinHeight / 2, kPinMarker, kPinMarker);
// What of the pin shows, around the station's point (the tip): the marker and, above it, the
// plate of a 30-point title.
const QRectF kPinShown(-kPinMarker / 2, -kPinMarker - 38, kPinMarker, kPinMarker + 38);
// The real-time refresh's tick while the screen shows.
constexpr int kRefreshSeconds = 5;
// A rider who moved this far walks from somewhere else: the route is asked again.
constexpr double kWalkAgainMetres = 10;

Image pinImage(const QString& title)
{
    View canvas(QRectF(0, 0, kPinWidth, kPinHeight));
    canvas.setBackgroundColor(Color::clearColor());
    auto* marker = new ImageView(kPinMarkerRect);
    marker->setImage(Image::named(QStringLiteral("icon_end_p")));
    canvas.addSubview(marker);
    auto* name = new Label(QRectF(0, 0, kPinWidth, kPinHeight));
    name->setText(title);
    name->setFont(Font::systemFontOfSize(30));
    name->setTextColor(Color::whiteColor());
    name->setTextAlignment(TextAlignment::Center);
    name->sizeToFit();
    name->setCenter(QPointF(kPinWidth / 2, kPinHeight / 2 - 20));
    auto* plate = new ImageView(name->frame());
    plate->setImage(Image::named(QStringLiteral("bg_map_poi")));
    canvas.addSubview(plate);
    canvas.addSubview(name);
    return canvas.renderToImage(1.0);
}

}  // namespace

MapStationSearchViewController::MapStationSearchViewController() = default;

MapStationSearchViewController* MapStationSearchViewController::initWithIsfromNearStation(bool isFromNearStation)
{
    auto* screen = new MapStationSearchViewController();
    screen->isFromNearStation = isFromNearStation;
    return screen;
}

MapStationSearchViewController::~MapStationSearchViewController()
{
    if (_refreshTimer)
        _refreshTimer->invalidate();
    if (_mapView)
        _mapView->setDelegate(nullptr);
    if (_search)
        _search->setDelegate(nullptr);
    if (_paralaxView) {
        _paralaxView->setDelegate(nullptr);
        _paralaxView->setDataSource(nullptr);
    }
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
        app && app->locationUpdateCallbackDelegate.get() == static_cast<CallBackDelegate*>(this))
        app->locationUpdateCallbackDelegate = nullptr;
}

GeoCoordinate MapStationSearchViewController::coordinateOf(const PoiListItem& station)
{
    return station.pos.size() == 2 ? GeoCoordinate{station.pos[1], station.pos[0]} : GeoCoordinate{};
}

// ---- building

void MapStationSearchViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("站点查询"));
    view()->setBackgroundColor(Color::rgb(241, 241, 241));
    buildHeader();
    // The list over the whole screen, the map panel behind it.
    _paralaxView = new DBParalaxMapTableView(QRectF(QPointF(0, 0), Screen::bounds().size()), _headerView);
    _tableView = _paralaxView->tableView();
    _tableView->registerClassForCellReuseIdentifier<MapEstopTableViewCell>(kCellId);
    _paralaxView->setDataSource(this);
    _paralaxView->setDelegate(this);
    view()->addSubview(_paralaxView);
    _search = WalkingRouteSearch::create();
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->locationUpdateCallbackDelegate = this;
}

void MapStationSearchViewController::buildHeader()
{
    const double width = Screen::bounds().width();
    _headerView = new View(QRectF(0, 0, width, std::round(Screen::bounds().height() * 7 / 12)));
    _headerView->setClipsToBounds(true);
    _mapView = new MapView(_headerView->bounds());
    _mapView->setZoomLevel(17);
    _mapView->setShowsUserLocation(true);
    _headerView->addSubview(_mapView);

    auto* field = new View(QRectF(width - 15 - 285, 22, 285, 35));
    field->setClipsToBounds(true);
    _searchField = new Button(QRectF(0, 0, 252, 35));
    _searchField->setBackgroundImage(Image::named(QStringLiteral("bg_map_search")));
    _searchField->addTarget(this, &MapStationSearchViewController::PushToInputView, ControlEventTouchUpInside);
    auto* magnifier = new Button(QRectF(250, 0, 35, 35));
    magnifier->setImage(Image::named(QStringLiteral("icon_map_search")));
    magnifier->addTarget(this, &MapStationSearchViewController::PushToInputView, ControlEventTouchUpInside);
    field->addSubview(_searchField);
    field->addSubview(magnifier);
    _headerView->addSubview(field);

    auto* favourites = new Button(QRectF(width - 15 - 35, 75, 35, 35));
    favourites->setImage(Image::named(QStringLiteral("icon_map_collection")));
    favourites->addTarget(this, &MapStationSearchViewController::openFavouriteLines, ControlEventTouchUpInside);
    _headerView->addSubview(favourites);

    auto* locate = new Button(QRectF(width - 50, _headerView->frame().height() - 15 - 35, 35, 35));
    locate->setImage(Image::named(QStringLiteral("icon_map_location")));
    locate->addTarget(this, &MapStationSearchViewController::gotoUserLocation, ControlEventTouchUpInside);
    _headerView->addSubview(locate);
}

// ---- appearance

void MapStationSearchViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    _mapView->viewWillAppear();
    _mapView->setDelegate(this);
    _search->setDelegate(this);
    if (firstLoacation) {
        walkAgainIfMoved();
        return;
    }
    const kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    const auto [lat, lon] = riderLatLon();
    std::optional<GeoCoordinate> centre;
    if ((app && app->isSameCity()) || isFromNearStation) {
        centre = GeoCoordinate{lat, lon};
    } else if (const std::optional<QStringList> pos = CurrenCityDBManager().getCurrentCityCenterPos();
               pos && pos->size() >= 2) {
        centre = GeoCoordinate{pos->at(1).toDouble(), pos->at(0).toDouble()};
    }
    if (centre && centre->isValid())
        _mapView->setCenterCoordinate(*centre, false);
    const GeoCoordinate at = _mapView->centerCoordinate();
    getPoiWithLon(at.longitude, at.latitude);
    firstLoacation = true;
}

void MapStationSearchViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    if (_callBackStation) {
        setCurStation(_callBackStation, true, false);
        const GeoCoordinate at = _mapView->centerCoordinate();
        getPoiWithLon(at.longitude, at.latitude);
        _callBackStation.reset();
    }
    resetTimer(0);
}

void MapStationSearchViewController::viewWillDisappear(bool animated)
{
    BaseTitleClickableViewController::viewWillDisappear(animated);
    _mapView->viewWillDisappear();
    _mapView->setDelegate(nullptr);
    _search->setDelegate(nullptr);
    // The answer of a walk still out would go to no one now: it is cancelled and asked again on
    // the way back.
    if (_search->isAsking())
        _walkFrom.reset();
    _search->cancel();
    if (_refreshTimer)
        _refreshTimer->invalidate();
    _refreshTimer = nullptr;
    _getLinePassDataNetWork.reset();
    if (isLeaving())
        _getPoi.reset();
}

// ---- nearby stations and the chosen one

void MapStationSearchViewController::getPoiWithLon(double lon, double lat)
{
    // The pins shown stay until an answer replaces them: a question that fails leaves them.
    if (!_getPoi) {
        _getPoi = std::make_unique<GetNearByStations>();
        _getPoi->setCallback([this](const Poi& poi) {
            _nearbyUnanswered = false;
            setStationsAndDrawPoint(poi.list);
            if (_revealOnAnswer && _curStation)
                revealStation(*_curStation);
            _revealOnAnswer = false;
        });
        // A move of less than 1.5 km asks nothing: without asking again the map would go on
        // showing the stations of where it asked before, after the server is back.
        _getPoi->setFailCallback([this] {
            _nearbyUnanswered = true;
            if (!hasPendingRefresh())
                resetTimer(kRefreshSeconds);
        });
    }
    _nearbyAt = GeoCoordinate{lat, lon};
    _nearbyUnanswered = false;
    _getPoi->getPoiWithLon(lon, lat);
}

void MapStationSearchViewController::setStationsAndDrawPoint(const QList<PoiListItem>& list)
{
    _stations = list;
    // Only the pins of this answer: those of the place asked about before go now.
    _mapView->removeAnnotations(_mapView->annotations());
    setCurStation(list.isEmpty() ? std::nullopt : std::optional<PoiListItem>(list.first()), false, false);
    QList<std::shared_ptr<PointAnnotation>> pins;
    for (int i = 0; i < _stations.size(); ++i) {
        const PoiListItem& station = _stations[i];
        if (station.pos.size() != 2)
            continue;
        auto pin = std::make_shared<PointAnnotation>();
        pin->coordinate = coordinateOf(station);
        pin->title = station.name;
        pin->data = i;  // the index in _stations
        pins.append(pin);
    }
    _mapView->addAnnotations(pins);
}

void MapStationSearchViewController::setCurStation(const std::optional<PoiListItem>& station, bool isNeedMove,
                                                   bool animated)
{
    if (isNeedMove && station && station->pos.size() == 2)
        _mapView->setCenterCoordinate(coordinateOf(*station), animated);
    userDirects.reset();
    _curStation = station;
    curStationChanged();
}

void MapStationSearchViewController::curStationChanged()
{
    const quint64 generation = ++_stationGeneration;
    _dataSource.clear();
    if (_tableView)
        _tableView->reloadData();
    if (!_curStation) {
        forgetWalk();
        return;
    }
    const QString name = _curStation->name;
    QPointer<MapStationSearchViewController> self(this);
    Dispatch::toWorkerPool([self, generation, name]() {
        QList<LineInSta> lines;
        {
            FMDBCityStaticBusData db;
            lines = db.searchLinepassWithStationName(name);
        }
        Dispatch::toMainThread([self, generation, lines]() {
            // A read for a station that is no longer the chosen one is dropped.
            if (!self || self->_stationGeneration != generation)
                return;
            self->putDataSource(lines);
            self->resetTimer(0);
        });
    });
    // The walk shown is to the station chosen, never to one chosen before: another station drops
    // it, and the walk still out to the old one, at once.
    if (_curStation->_id != _walkStationId) {
        forgetWalk();
        onClickWalkSearch();
    } else {
        walkAgainIfMoved();
    }
}

void MapStationSearchViewController::putDataSource(const QList<LineInSta>& lines)
{
    FMDBUserData user;
    _dataSource = StationMapRules::putDataSource(
        lines, [&user](int lid) { return user.isCollectedWithIntLid(lid); }, userDirects);
    if (_tableView)
        _tableView->reloadData();
}

// ---- the real-time chain

bool MapStationSearchViewController::hasPendingRefresh() const
{
    return _refreshTimer && _refreshTimer->isValid();
}

void MapStationSearchViewController::resetTimer(int seconds)
{
    if (_refreshTimer)
        _refreshTimer->invalidate();
    _refreshTimer = nullptr;
    // Only a shown screen asks: a station chosen while covered (a late nearby answer) waits for
    // the next appearance, which starts the chain again.
    if (!isViewVisible())
        return;
    _refreshTimer
        = Timer::scheduledTimerWithTimeInterval(seconds, this, &MapStationSearchViewController::getLinePassData, false);
}

void MapStationSearchViewController::getLinePassData()
{
    if (_refreshTimer)
        _refreshTimer->invalidate();
    _refreshTimer = nullptr;
    if (_nearbyUnanswered)
        getPoiWithLon(_nearbyAt.longitude, _nearbyAt.latitude);
    if (!_curStation)
        return;
    if (!_getLinePassDataNetWork)
        _getLinePassDataNetWork = std::make_unique<GetEstopFromStationId>(this);
    // The same station asked again (its lines read anew, a nearby answer naming it first once
    // more) waits for the answer on its way: on a network slower than the refresh it would
    // otherwise be cancelled each time, and the lines would come late or never.
    const int stationId = _curStation->_id.toInt();
    if (!_getLinePassDataNetWork->isAskingFor(stationId))
        _getLinePassDataNetWork->startGetDataWithId(stationId);
}

void MapStationSearchViewController::getEstopDataSuccessWithResult(const StationDetail& station, int stationId)
{
    // An answer for a station that is no longer the chosen one is dropped.
    if (!_curStation || _curStation->_id.toInt() != stationId)
        return;
    // One without a line to open leaves the rows shown, and the next tick asks again, as after
    // a failure.
    if (std::any_of(station.lines.cbegin(), station.lines.cend(), [](const LineInSta& line) {
            return !line.dire.isEmpty();
        }))
        putDataSource(station.lines);
    resetTimer(kRefreshSeconds);
}

void MapStationSearchViewController::getEstopDataFail()
{
    // The rows shown stay; the next tick asks again, so the list catches up once the server answers.
    if (_curStation)
        resetTimer(kRefreshSeconds);
}

// ---- walking

void MapStationSearchViewController::onClickWalkSearch()
{
    // A covered map asks nothing: no one would hear the answer. Its next appearance asks.
    if (!_curStation || !_search || !isViewVisible())
        return;
    const auto [lat, lon] = riderLatLon();
    // No walk from a position the app does not have.
    if (!GeoCoordinate::hasFix(lat, lon))
        return;
    _walkFrom = GeoCoordinate{lat, lon};
    _walkStationId = _curStation->_id;
    _search->walkingSearch(*_walkFrom, coordinateOf(*_curStation));
}

void MapStationSearchViewController::walkAgainIfMoved()
{
    const auto [lat, lon] = riderLatLon();
    // A walk still on its way is waited for: on a network slower than the rider, asking anew at
    // each step would cancel every answer before it came. Its answer looks again.
    if (!_curStation || _search->isAsking() || !GeoCoordinate::hasFix(lat, lon))
        return;
    if (!_walkFrom || Mercator::distanceMetres(*_walkFrom, GeoCoordinate{lat, lon}) > kWalkAgainMetres)
        onClickWalkSearch();
}

void MapStationSearchViewController::forgetWalk()
{
    _search->cancel();
    _walkFrom.reset();
    _walkStationId.clear();
    showWalk(QString(), QString());
    _mapView->removeOverlays(_mapView->overlays());
}

void MapStationSearchViewController::showWalk(const QString& distance, const QString& time)
{
    _walkDistanceText = distance;
    _walkTimeText = time;
    if (_walkDisLabel && _walkTimeLabel) {
        _walkDisLabel->setText(distance);
        _walkTimeLabel->setText(time);
    }
}

void MapStationSearchViewController::onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result,
                                                             int errorCode)
{
    _mapView->removeOverlays(_mapView->overlays());
    if (errorCode != 0 || result.routes.isEmpty()) {
        // No answer at all is asked again at the next fix; "no route" is an answer.
        if (errorCode != MapSearchResultNotFound)
            _walkFrom.reset();
        return;
    }
    const WalkingRouteLine& route = result.routes.first();
    const auto [distance, time]
        = StationMapRules::walkLabels(route.distance, route.duration.hours, route.duration.minutes);
    showWalk(distance, time);
    if (StationMapRules::drawsWalk(route.distance)) {
        QList<GeoCoordinate> points;
        for (const WalkingStep& step : route.steps)
            points.append(step.points);
        _mapView->addOverlay(Polyline::polylineWithCoordinates(points));
    }
    // The rider walked on while the answer came: from where they are now.
    walkAgainIfMoved();
}

bool MapStationSearchViewController::viewForOverlay(MapView*, const std::shared_ptr<Polyline>&, PolylineView* view)
{
    view->fillColor = Color{0, 1, 1, 1};
    view->strokeColor = Color{0, 0, 1, 0.7};
    view->lineWidth = 3;
    return true;
}

// ---- the map

AnnotationView* MapStationSearchViewController::viewForAnnotation(MapView* mapView,
                                                                  const std::shared_ptr<PointAnnotation>& annotation)
{
    if (auto node = std::dynamic_pointer_cast<RouteAnnotation2>(annotation))
        return RouteAnnotation2::nodeView(mapView, node, node->type2, node->degree2);
    AnnotationView* view = mapView->dequeueReusableAnnotationViewWithIdentifier(kPinId);
    if (view)
        view->setAnnotation(annotation);
    else
        view = new AnnotationView(annotation, kPinId);
    view->setAnimatesDrop(false);
    view->setCanShowCallout(false);
    view->setImage(pinImage(annotation->title));
    // Where pins crowd, a tap on a marker chooses that marker's station, not the one whose name
    // lies over it.
    view->setMarkRect(kPinMarkerRect);
    // The marker's tip on the station.
    view->setCenterOffset(QPointF(0, -kPinMarker));
    return view;
}

void MapStationSearchViewController::didSelectAnnotationView(MapView* mapView, AnnotationView* view)
{
    const std::shared_ptr<PointAnnotation> pin = view->annotation();
    // A route node shows its callout; a station pin chooses its station.
    if (std::dynamic_pointer_cast<RouteAnnotation2>(pin))
        return;
    mapView->deselectAnnotation(pin, false);
    bool ok = false;
    const int index = pin ? pin->data.toInt(&ok) : -1;
    if (!ok || index < 0 || index >= _stations.size())
        return;
    setCurStation(_stations.at(index), true, true);
}

void MapStationSearchViewController::regionDidChangeAnimated(MapView* mapView, bool)
{
    if (_searchField && !_searchField->isHidden()) {
        QPointer<Button> field = _searchField;
        View::animateWithDuration(
            1.0, [field] { field->setFrame(QRectF(300, 0, 252, 35)); },
            [field](bool) {
                if (field)
                    field->setHidden(true);
            });
    }
    offerOfflineMap();
    const GeoCoordinate centre = mapView->centerCoordinate();
    if (StationMapRules::movesFarEnough(_lastLat, _lastLon, centre.latitude, centre.longitude)) {
        _lastLat = centre.latitude;
        _lastLon = centre.longitude;
        getPoiWithLon(centre.longitude, centre.latitude);
    }
}

void MapStationSearchViewController::offerOfflineMap()
{
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    if (!app)
        return;
    const bool offers
        = StationMapRules::offersOfflineMap(app->isAskedDownloadedMap(), CommonUtils::getNetWorkStatus(), [] {
              return OffLineMapDownLoader::isDownloadedMapOfCityName(CommonUtils::getCurrentCityName());
          });
    if (!offers)
        return;
    _offlineMapAlert = DialogUtils::createDialogWithDelegate(
        this, QStringLiteral("提示"), QStringLiteral("是否下载离线地图？"), QStringLiteral("否"), QStringLiteral("是"));
    // Declined or not, the offer is made once per run.
    app->setIsAskedDownloadedMap(true);
}

void MapStationSearchViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    BaseTitleClickableViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView && alertView == _offlineMapAlert && buttonIndex == 1)
        OffLineMapDownLoader::startDownLoadOffLineMap(CommonUtils::getCurrentCityRealName());
}

void MapStationSearchViewController::callBackLocation()
{
    if (const kavriAppDelegate* app = kavriAppDelegate::sharedDelegate(); app && _mapView)
        _mapView->updateLocationData(app->userLocation());
    // The walk starts where the rider's dot is, not where it was when the station was chosen.
    if (isViewVisible())
        walkAgainIfMoved();
}

void MapStationSearchViewController::gotoUserLocation()
{
    const kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    if (!app || !app->currentLocationCity().contains(QStringLiteral("嵘洲"))) {
        Toast::showText(QStringLiteral("您的位置不在嵘洲市，无法使用定位服务"));
        return;
    }
    const auto [lat, lon] = riderLatLon();
    if (lat == 1 || lon == 1) {
        Toast::showText(QStringLiteral("未获取到位置信息，请打开定位或稍后再试"));
        return;
    }
    _mapView->setCenterCoordinate(GeoCoordinate{lat, lon}, false);
    const GeoCoordinate at = _mapView->centerCoordinate();
    getPoiWithLon(at.longitude, at.latitude);
    // The nearest station may lie where the list covers the map. The next answer is this one's
    // or, when the move itself asked again, that one's for the same place.
    _revealOnAnswer = true;
}

QRectF MapStationSearchViewController::uncoveredMapRect()
{
    // The map shows from the top of the screen's view down to where the list's clear spacer ends.
    View* spacer = _tableView ? _tableView->tableHeaderView() : nullptr;
    QRectF shown = view()->convertRectToView(view()->bounds(), _mapView);
    if (spacer)
        shown.setBottom(std::min(shown.bottom(), spacer->convertRectToView(spacer->bounds(), _mapView).bottom()));
    return shown & _mapView->bounds();
}

void MapStationSearchViewController::revealStation(const PoiListItem& station)
{
    if (station.pos.size() != 2)
        return;
    const QRectF room = uncoveredMapRect();
    const QRectF pin = kPinShown.translated(_mapView->convertCoordinateToPoint(coordinateOf(station)));
    if (room.isEmpty() || room.contains(pin))
        return;
    // The least move that brings the pin in, so that the rider's dot stays where it can.
    const auto into = [](double low, double high, double roomLow, double roomHigh) {
        if (high - low > roomHigh - roomLow)
            return (roomLow + roomHigh) / 2 - (low + high) / 2;
        return low < roomLow ? roomLow - low : high > roomHigh ? roomHigh - high : 0.0;
    };
    const QPointF shift(into(pin.left(), pin.right(), room.left(), room.right()),
                        into(pin.top(), pin.bottom(), room.top(), room.bottom()));
    const QPointF centre(_mapView->width() / 2, _mapView->height() / 2);
    _mapView->setCenterCoordinate(_mapView->convertPointToCoordinate(centre - shift), false);
}

// ---- other screens

void MapStationSearchViewController::PushToInputView()
{
    auto* input = new StationSearchInputViewController();
    input->inputType = 5;
    QPointer<MapStationSearchViewController> self(this);
    input->callback = [self](const QString& name, const CustomPoi*) {
        if (!self)
            return;
        FMDBCityStaticBusData db;
        for (const StationTypePos& row : db.selectStationWithStationName(name, 1)) {
            if (row.lon.toDouble() == 0 && row.lat.toDouble() == 0)
                continue;
            PoiListItem station;
            station.name = name;
            station._id = QString::number(row.stationId);
            station.pos = {row.lon.toDouble(), row.lat.toDouble()};
            self->_callBackStation = station;
            return;
        }
    };
    navigationController()->pushViewController(input, true);
}

void MapStationSearchViewController::openFavouriteLines()
{
    navigationController()->pushViewController(new LineCollViewController(), true);
}

void MapStationSearchViewController::fillUpStation(bool asStart)
{
    if (!_curStation)
        return;
    TransferPoi station;
    station.setType(TransferPoi::BusStation);
    station.name = _curStation->name;
    for (double v : _curStation->pos)
        station.pos << QString::number(v, 'f', 6);
    TransferPoi rider;
    rider.setType(TransferPoi::MyPosition);
    navigationController()->pushViewController(
        asStart ? TransferSearchViewController::initWithTransPoiOfStart(station, rider)
                : TransferSearchViewController::initWithTransPoiOfStart(rider, station),
        true);
}

// ---- the list

int MapStationSearchViewController::numberOfRowsInSection(TableView*, int)
{
    return int(_dataSource.size());
}

View* MapStationSearchViewController::viewForHeaderInSection(TableView* tableView, int)
{
    if (!_sectionHeader) {
        const double width = tableView->frame().width();
        _sectionHeader = new View(QRectF(0, 0, width, kHeaderHeight));
        _sectionHeader->setBackgroundColor(Color::rgb(68, 74, 80));
        _labelStationName = whiteLabel(QRectF(10, 0, 300, 30), 18);
        _labelLastRefreshTime = whiteLabel(QRectF(width - 5 - 200, kHeaderHeight - 20 - 15, 200, 15), 11);
        _labelLastRefreshTime->setTextAlignment(TextAlignment::Right);
        auto* walk = new ImageView(QRectF(10, 35, 12, 14));
        walk->setImage(Image::named(QStringLiteral("icon_map_walk")));
        _walkDisLabel = whiteLabel(QRectF(walk->frame().right() + 3, 35, 60, 14), 11);
        auto* clock = new ImageView(QRectF(_walkDisLabel->frame().right() - 2, 35, 14, 14));
        clock->setImage(Image::named(QStringLiteral("icon_map_time")));
        _walkTimeLabel = whiteLabel(QRectF(clock->frame().right() + 3, 35, 60, 14), 11);
        for (View* v : {static_cast<View*>(_labelStationName), static_cast<View*>(_labelLastRefreshTime),
                        static_cast<View*>(walk), static_cast<View*>(_walkDisLabel), static_cast<View*>(clock),
                        static_cast<View*>(_walkTimeLabel)})
            _sectionHeader->addSubview(v);
        addJourneyButtons();
    }
    _walkDisLabel->setText(_walkDistanceText);
    _walkTimeLabel->setText(_walkTimeText);
    if (_curStation) {
        _labelStationName->setText(_curStation->name);
        _labelLastRefreshTime->setText(QStringLiteral("刷新时间:") + CommonUtils::currentTimeHMS());
    }
    return _sectionHeader;
}

void MapStationSearchViewController::addJourneyButtons()
{
    // The buttons stand half over the map, above the refresh time: they ride with the header in
    // an overlay, since the header would clip them. The list view keeps the overlay, so that it
    // goes after the views it holds; a header made anew replaces it.
    const QRectF refresh = _labelLastRefreshTime->frame();
    delete _journeyButtons.data();
    auto* buttons = new Overlay(_sectionHeader, _paralaxView);
    buttons->setParent(_paralaxView);
    _journeyButtons = buttons;
    buttons->setFrame(QRectF(refresh.x() + 100, refresh.y() - 43, 100, 50));
    const struct {
        const char* image;
        bool asStart;
    } kinds[] = {{"icon_map_go_n", true}, {"icon_map_come_n", false}};
    double x = 0;
    for (const auto& kind : kinds) {
        auto* button = new Button(QRectF(x, 0, 50, 50));
        button->setImage(Image::named(QString::fromLatin1(kind.image)));
        const bool asStart = kind.asStart;
        button->addAction(
            ControlEventTouchUpInside, [this, asStart](Control*) { fillUpStation(asStart); }, this);
        buttons->view()->addSubview(button);
        x += 50;
    }
    // The table puts the header in place after this call: the overlay follows it then.
    QMetaObject::invokeMethod(
        buttons, [buttons] { buttons->reposition(); }, Qt::QueuedConnection);
}

TableViewCell* MapStationSearchViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MapEstopTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    cell->setDelegate(this);
    if (indexPath.row < _dataSource.size())
        cell->setContent(_dataSource.at(indexPath.row));
    return cell;
}

void MapStationSearchViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= _dataSource.size())
        return;
    const LineInSta& line = _dataSource.at(indexPath.row);
    const Dire* shown = line.getShowDire();
    if (!shown)
        return;
    if (ViewController* screen = LineAtStation::make(shown->lid, shown->sid, line.name))
        navigationController()->pushViewController(screen, true);
}

void MapStationSearchViewController::swipeCellTriggeredSwipeWithType(SlideActCell* cell, int type)
{
    const std::optional<IndexPath> path = _tableView->indexPathForCell(cell);
    if (!path || path->row >= _dataSource.size())
        return;
    LineInSta& line = _dataSource[path->row];
    if (isLeftSwipeType(type)) {
        Dire* shown = line.getShowDire();
        if (!shown)
            return;
        FMDBUserData user;
        if (shown->isFav) {
            if (user.deleteCollectionWithLid(shown->lid)) {
                Toast::showText(QStringLiteral("删除收藏成功！"));
                shown->isFav = false;
                _tableView->reloadData();
            } else {
                Toast::showText(QStringLiteral("删除收藏失败！"));
            }
        } else if (user.saveLineCollectionWithLineName(line.name, shown->lid, shown->to)) {
            Toast::showText(QStringLiteral("收藏成功！"));
            shown->isFav = true;
            _tableView->reloadData();
        } else {
            Toast::showText(QStringLiteral("收藏失败！"));
        }
        return;
    }
    if (!isRightSwipeType(type))
        return;
    if (line.dire.size() != 2) {
        Toast::showText(QStringLiteral("该线路反向不经过该站点"));
        return;
    }
    line.toggleDirect();
    if (userDirects && path->row < userDirects->size())
        (*userDirects)[path->row] = !(*userDirects)[path->row];
    SystemSounds::shared().playSystemSound(SystemSounds::kSystemSoundVibrate);
    Toast::showText(QStringLiteral("切换方向，%1").arg(line.name));
    _tableView->reloadData();
}

/*
 * Runs a walking route search between the four stored coordinates and draws its answer on a map.
 * viewDidLoad makes the map and the search. Each viewWillAppear hooks both delegates and asks
 * again, and each viewWillDisappear unhooks them and cancels, so answers arrive only while the
 * screen shows. onGetWalkingRouteResult clears the map and adds the pins and the line, and the map
 * then calls viewForAnnotation and viewForOverlay to style them.
 */
#include "Classes/Services/BMKRouteSearchViewController.h"

#include "Classes/Bus/RouteAnnotation2.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Polyline.h"

BMKRouteSearchViewController::BMKRouteSearchViewController(double fromLat, double fromLon, double toLat, double toLon)
    : _fromLat(fromLat), _fromLon(fromLon), _toLat(toLat), _toLon(toLon)
{
}

// Unhooks the screen from the search in the destructor body, before the _search member itself is
// torn down, so the search holds no pointer to a screen that is going away.
BMKRouteSearchViewController::~BMKRouteSearchViewController()
{
    if (_search)
        _search->setDelegate(nullptr);
}

void BMKRouteSearchViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    // The map takes the view's bounds as they are at load. viewWillAppear and
    // onGetWalkingRouteResult use _mapView without a check, so they depend on this having run
    // first.
    _mapView = new MapView(view()->bounds());
    _mapView->setZoomLevel(17);
    view()->addSubview(_mapView);
    _search = WalkingRouteSearch::create();
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("步行"));
}

void BMKRouteSearchViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    _mapView->viewWillAppear();
    _mapView->setDelegate(this);
    _search->setDelegate(this);
    // A fresh search on every appearance, so coming back to the screen redraws the route from an
    // empty map.
    onClickWalkSearch();
}

void BMKRouteSearchViewController::viewWillDisappear(bool animated)
{
    BaseTitleClickableViewController::viewWillDisappear(animated);
    _mapView->viewWillDisappear();
    _mapView->setDelegate(nullptr);
    _search->setDelegate(nullptr);
    // Its answer would go to no one; the walk is asked again on the way back.
    _search->cancel();
}

void BMKRouteSearchViewController::onClickWalkSearch()
{
    _search->walkingSearch({_fromLat, _fromLon}, {_toLat, _toLon});
}

AnnotationView* BMKRouteSearchViewController::viewForAnnotation(MapView* map,
                                                                const std::shared_ptr<PointAnnotation>& annotation)
{
    // Only route nodes get a view from this screen; any other annotation gets none.
    if (auto node = std::dynamic_pointer_cast<RouteAnnotation>(annotation))
        return getRouteAnnotationView(map, node);
    return nullptr;
}

AnnotationView* BMKRouteSearchViewController::getRouteAnnotationView(MapView* map,
                                                                     const std::shared_ptr<RouteAnnotation>& node)
{
    return node ? RouteAnnotation2::nodeView(map, node, node->type, node->degree) : nullptr;
}

bool BMKRouteSearchViewController::viewForOverlay(MapView*, const std::shared_ptr<Polyline>&, PolylineView* style)
{
    // Every polyline gets this one fixed style: stroke blue at 70% opacity, 3 wide. Returning true
    // tells the map to draw it.
    style->fillColor = Color{0, 1, 1, 1};
    style->strokeColor = Color::blueColor().withAlpha(0.7);
    style->lineWidth = 3;
    return true;
}

void BMKRouteSearchViewController::onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result,
                                                           int errorCode)
{
    // The map is cleared before the error check, so a failed search leaves an empty map rather
    // than the previous route.
    _mapView->removeAnnotations(_mapView->annotations());
    _mapView->removeOverlays(_mapView->overlays());
    // An answer without a route draws nothing, as a failure does.
    if (errorCode != MapSearchNoError || result.routes.isEmpty())
        return;
    const WalkingRouteLine& route = result.routes.first();
    const qsizetype n = route.steps.size();
    QList<GeoCoordinate> points;
    for (qsizetype i = 0; i < n; ++i) {
        const WalkingStep& step = route.steps[i];
        // The start and end pins take the route's own start and terminal, not step entrances. With
        // a single step only the start pin is added, because the end branch sits behind an else.
        if (i == 0) {
            auto start = std::make_shared<RouteAnnotation>();
            start->coordinate = route.starting;
            start->title = QStringLiteral("起点");
            start->type = RouteAnnotation::Start;
            _mapView->addAnnotation(start);
        } else if (i == n - 1) {
            auto end = std::make_shared<RouteAnnotation>();
            end->coordinate = route.terminal;
            end->title = QStringLiteral("终点");
            end->type = RouteAnnotation::End;
            _mapView->addAnnotation(end);
        }
        auto node = std::make_shared<RouteAnnotation>();
        node->coordinate = step.entrace;
        node->title = step.entraceInstruction;
        // The step's direction counts in units of 30 degrees, so a direction of 3 turns the arrow
        // to 90.
        node->degree = step.direction * 30;
        node->type = RouteAnnotation::Direction;
        _mapView->addAnnotation(node);
        // Each step's points are appended in step order, so one polyline runs through the whole
        // walk.
        points.append(step.points);
    }
    _mapView->addOverlay(Polyline::polylineWithCoordinates(points));
    // Centres the map on the route's start, animated.
    _mapView->setCenterCoordinate(route.starting, true);
}

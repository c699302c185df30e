/*
 * Fills the pull drawer with a map and a bottom bar of locate and zoom buttons, and draws station
 * and bus pins on the map. Stations and buses live in the stations and buses fields. Opening the
 * drawer (bdMapViewDidUp) clears the map and draws them all, while setBusesAndDrawPoint redraws
 * only the bus pins, and only while the drawer is open. Bus pins are told apart from station pins
 * by their empty title, both when clearing and when viewForAnnotation picks an image. The last
 * valid user location, kept in _lat and _lon, is where the map recentres.
 */
#include "Classes/Services/EstaionMapViewController.h"

#include <cmath>

#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"

EstaionMapViewController::EstaionMapViewController(View* parentView, std::optional<double> drawerHeight)
    : BasePullViewController(parentView, drawerHeight)
{
}

void EstaionMapViewController::viewDidLoad()
{
    // The base loads first, so the view's frame is final before the map and bar read its bounds.
    BasePullViewController::viewDidLoad();
    setMapView();
    // The bar is added after the map, so it lies above it.
    setMapControllerView();
}

void EstaionMapViewController::setMapView()
{
    const QRectF bounds = view()->bounds();
    // The map starts just below the handle.
    _mapView = new MapView(QRectF(0, PullDrawerGeometry::kHandleHeight, bounds.width(), bounds.height()));
    view()->addSubview(_mapView);
}

void EstaionMapViewController::setMapControllerView()
{
    const QRectF bounds = view()->bounds();
    // A 50-point bar along the drawer's bottom. Its buttons sit 50 points apart, at x 20, 70 and
    // 120.
    auto* bar = new ImageView(QRectF(0, bounds.height() - 50, bounds.width(), 50));
    bar->setImage(Image::named(QStringLiteral("bg_map_bottom.png")).stretchableImageWithLeftCapWidth(1, 1));
    bar->setUserInteractionEnabled(true);

    _locateButton = new Button(QRectF(20, 10, 30, 30));
    _locateButton->setImage(Image::named(QStringLiteral("icon_map_located_normal")));
    _locateButton->addTarget(this, &EstaionMapViewController::locAction, ControlEventTouchUpInside);
    bar->addSubview(_locateButton);

    _zoomOutButton = new Button(QRectF(70, 10, 30, 30));
    _zoomOutButton->setImage(Image::named(QStringLiteral("icon_map_zoom_out_normal.png")));
    _zoomOutButton->setImage(Image::named(QStringLiteral("icon_map_zoom_out_selected.png")), ControlStateSelected);
    _zoomOutButton->addTarget(this, &EstaionMapViewController::zoomOutAction, ControlEventTouchUpInside);
    bar->addSubview(_zoomOutButton);

    _zoomInButton = new Button(QRectF(120, 10, 30, 30));
    _zoomInButton->setImage(Image::named(QStringLiteral("icon_map_zoom_in_normal.png")));
    _zoomInButton->setImage(Image::named(QStringLiteral("icon_map_zoom_in_selected.png")), ControlStateSelected);
    _zoomInButton->addTarget(this, &EstaionMapViewController::zoomInAction, ControlEventTouchUpInside);
    bar->addSubview(_zoomInButton);

    view()->addSubview(bar);
}

void EstaionMapViewController::viewDidAppear(bool animated)
{
    BasePullViewController::viewDidAppear(animated);
    _mapView->setDelegate(this);
    // Each appearance resets the zoom to 14 and then refreshes the zoom buttons for that level.
    _mapView->setZoomLevel(14);
    _mapView->setShowsUserLocation(true);
    zoomBtnStatusCheck();
}

void EstaionMapViewController::didUpdateUserLocation(MapView*, const UserLocation& location)
{
    // Invalid fixes are ignored, so _lat and _lon keep the last valid one.
    if (!location.location.valid)
        return;
    _lat = location.latitude();
    _lon = location.longitude();
}

void EstaionMapViewController::locAction()
{
    // Recentres only when both stored values are above zero.
    if (_lat > 0 && _lon > 0)
        _mapView->setCenterCoordinate({_lat, _lon}, true);
}

void EstaionMapViewController::zoomInAction()
{
    // Steps from the whole level below the current one: 14.6 becomes 15 when zooming in, and 13
    // when zooming out.
    _mapView->setZoomLevel(std::floor(_mapView->zoomLevel()) + 1);
    zoomBtnStatusCheck();
}

void EstaionMapViewController::zoomOutAction()
{
    _mapView->setZoomLevel(std::floor(_mapView->zoomLevel()) - 1);
    zoomBtnStatusCheck();
}

void EstaionMapViewController::zoomBtnStatusCheck()
{
    const double zoom = _mapView->zoomLevel();
    // Compares exactly with the limits. At the top level the zoom-in button shows as selected and
    // takes no touches; the zoom-out button does the same at the bottom level.
    const bool atTop = zoom == MapView::kMaxZoom;
    _zoomInButton->setSelected(atTop);
    _zoomInButton->setUserInteractionEnabled(!atTop);
    const bool atBottom = zoom == MapView::kMinZoom;
    _zoomOutButton->setSelected(atBottom);
    _zoomOutButton->setUserInteractionEnabled(!atBottom);
}

void EstaionMapViewController::bdMapViewDidUp()
{
    // Guards calls that arrive before viewDidLoad has made the map.
    if (!_mapView)
        return;
    _mapView->setDelegate(this);
    clearMapAnnotations();
    // Opening the drawer redraws everything: all pins are removed, then every station and every
    // bus is added.
    setPointAnnotationWithStation(stations, buses);
    if (_lat > 0 && _lon > 0)
        _mapView->setCenterCoordinate({_lat, _lon}, true);
}

void EstaionMapViewController::setBusesAndDrawPoint(const QList<Status>& newBuses)
{
    // Buses are always stored. While the drawer is closed they are drawn at the next opening.
    buses = newBuses;
    if (drawState() == PullDrawerGeometry::Open && _mapView) {
        // Only untitled pins, the buses, are removed, and only buses are added back, so station
        // pins stay in place.
        clearMapAnnotationsWithNoTitle(true);
        setPointAnnotationWithStation({}, buses);
    }
}

void EstaionMapViewController::clearMapAnnotations()
{
    clearMapAnnotationsWithNoTitle(false);
}

void EstaionMapViewController::clearMapAnnotationsWithNoTitle(bool onlyUntitled)
{
    // A copy of the list, so removing pins inside the loop does not disturb the iteration.
    const auto all = _mapView->annotations();
    if (all.isEmpty())
        return;
    if (!onlyUntitled) {
        _mapView->removeAnnotations(all);
        return;
    }
    for (const auto& annotation : all) {
        if (annotation->title.isEmpty())
            _mapView->removeAnnotation(annotation);
    }
}

void EstaionMapViewController::setPointAnnotationWithStation(const QList<LineMapStation>& lineStations,
                                                            const QList<Status>& lineBuses)
{
    for (const LineMapStation& station : lineStations) {
        // pos holds longitude first, then latitude. Entries without exactly two values are
        // skipped.
        if (station.pos.size() == 2)
            setPointAnnotationWithLat(station.pos[1], station.pos[0], station.name);
    }
    for (const Status& status : lineBuses) {
        for (const Vehicle& vehicle : status.Vehicles) {
            if (vehicle.pos.size() == 2)
                setPointAnnotationWithLat(vehicle.pos[1], vehicle.pos[0], QString());
        }
    }
}

void EstaionMapViewController::setPointAnnotationWithLat(double lat, double lon, const QString& name)
{
    auto pin = std::make_shared<PointAnnotation>();
    pin->coordinate = {lat, lon};
    pin->title = name;
    _mapView->addAnnotation(pin);
}

AnnotationView* EstaionMapViewController::viewForAnnotation(MapView*, const std::shared_ptr<PointAnnotation>& annotation)
{
    // A new view on each call; the identifier is passed, but no view is reused here.
    auto* pin = new AnnotationView(annotation, QStringLiteral("myAnnotation"));
    const bool isBus = annotation->title.isEmpty();
    pin->setImage(Image::named(isBus ? QStringLiteral("icon_map_bus_mark.png") : QStringLiteral("icon_map_mark.png")));
    pin->setAnimatesDrop(!isBus);
    // Only stations drop in animated and are raised by half the image's height, so a 40-high pin
    // moves up 20.
    if (!isBus)
        pin->setCenterOffset(QPointF(0, -pin->image().height() / 2));  // the tip marks the station
    pin->setCanShowCallout(true);
    const Image arrow = Image::named(QStringLiteral("icon_map_arrow.png"));
    // The callout arrow's frame is half the image's size in each direction.
    auto* accessory = new ImageView(QRectF(0, 0, arrow.size().width() / 2, arrow.size().height() / 2));
    accessory->setImage(arrow);
    pin->setRightCalloutAccessoryView(accessory);
    return pin;
}

#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/Model/Status.h"
#include "Classes/Services/BasePullViewController.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/UserLocation.h"

class Button;
class MapView;

// A station of the line map: its name and pos = [longitude, latitude].
struct LineMapStation {
    QString name;
    QList<double> pos;
};

// The line map: a drawer whose map shows the line's stations (titled pins) and its buses
// (untitled pins) each time it opens, with a locate button and zoom buttons in a bar at the
// bottom.
class EstaionMapViewController : public BasePullViewController, public MapViewDelegate {
    Q_OBJECT
public:
    explicit EstaionMapViewController(View* parentView, std::optional<double> drawerHeight = std::nullopt);

    MapView* mapView() const { return _mapView; }
    Button* zoomInButton() const { return _zoomInButton; }
    Button* zoomOutButton() const { return _zoomOutButton; }
    Button* locateButton() const { return _locateButton; }

    QList<LineMapStation> stations;
    QList<Status> buses;

    // New bus positions: kept, and drawn at once while the drawer is open.
    void setBusesAndDrawPoint(const QList<Status>& newBuses);

    void locAction();
    void zoomInAction();
    void zoomOutAction();
    void zoomBtnStatusCheck();

    AnnotationView* viewForAnnotation(MapView* map, const std::shared_ptr<PointAnnotation>& annotation) override;
    // The map's position callback: keeps the rider's position (when it has one).
    void didUpdateUserLocation(MapView* map, const UserLocation& location) override;

    // The screen that embeds the drawer passes its own appearance on.
    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void bdMapViewDidUp() override;
    void bdMapViewDidDown() override {}

private:
    void setMapView();
    void setMapControllerView();
    void clearMapAnnotations();
    void clearMapAnnotationsWithNoTitle(bool onlyUntitled);
    void setPointAnnotationWithStation(const QList<LineMapStation>& lineStations, const QList<Status>& lineBuses);
    void setPointAnnotationWithLat(double lat, double lon, const QString& name);

    MapView* _mapView = nullptr;
    double _lat = 0;
    double _lon = 0;
    Button* _zoomInButton = nullptr;
    Button* _zoomOutButton = nullptr;
    Button* _locateButton = nullptr;
};

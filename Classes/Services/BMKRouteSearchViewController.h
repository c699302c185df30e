#pragma once

#include <memory>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Services/RouteAnnotation.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/WalkingRouteSearch.h"

class MapView;

// "步行": the walking route between two points on a full-screen map: a start pin, an end pin,
// an arrow at each step's entrance turned to the step's heading (its instruction as callout)
// and one line through the whole walk. Each appearance asks again and redraws from an empty map.
class BMKRouteSearchViewController : public BaseTitleClickableViewController,
                                     public MapViewDelegate,
                                     public WalkingRouteSearchDelegate {
    Q_OBJECT
public:
    BMKRouteSearchViewController(double fromLat, double fromLon, double toLat, double toLon);
    ~BMKRouteSearchViewController() override;

    MapView* mapView() const { return _mapView; }
    WalkingRouteSearch* search() const { return _search.get(); }

    void onClickWalkSearch();

    AnnotationView* viewForAnnotation(MapView* map, const std::shared_ptr<PointAnnotation>& annotation) override;
    bool viewForOverlay(MapView* map, const std::shared_ptr<Polyline>& overlay, PolylineView* style) override;
    void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result, int errorCode) override;

    // The view of a route node by its kind; none for a kind it does not know.
    static AnnotationView* getRouteAnnotationView(MapView* map, const std::shared_ptr<RouteAnnotation>& annotation);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    MapView* _mapView = nullptr;
    std::unique_ptr<WalkingRouteSearch> _search;
    double _fromLat;
    double _fromLon;
    double _toLat;
    double _toLon;
};

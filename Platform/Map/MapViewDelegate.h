#pragma once

#include <memory>

#include "Platform/Map/GeoCoordinate.h"
#include "Platform/Map/Polyline.h"

class MapView;
class AnnotationView;
class PointAnnotation;
struct UserLocation;

// Hears a map view, on the main thread. Every method does nothing by default.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;

    // Once when a move starts and once when it has come to rest: a drag with its glide, a zoom
    // (wheel, double tap, code) or a move made in code. Never once per frame.
    virtual void regionWillChangeAnimated(MapView*, bool animated) { (void)animated; }
    virtual void regionDidChangeAnimated(MapView*, bool animated) { (void)animated; }

    // The view for an annotation: dequeue one by its reuse identifier or make one. nullptr gives
    // the kit's default pin.
    virtual AnnotationView* viewForAnnotation(MapView*, const std::shared_ptr<PointAnnotation>&) { return nullptr; }
    // How a polyline is drawn; false leaves it undrawn.
    virtual bool viewForOverlay(MapView*, const std::shared_ptr<Polyline>&, PolylineView*) { return false; }

    // The rider tapped a pin: it is now selected (and its callout shows when it has one).
    virtual void didSelectAnnotationView(MapView*, AnnotationView*) {}
    virtual void didDeselectAnnotationView(MapView*, AnnotationView*) {}
    // The rider tapped a callout (outside its accessory views).
    virtual void annotationViewForBubble(MapView*, AnnotationView*) {}
    // A tap on the map away from any pin.
    virtual void onClickedMapBlank(MapView*, const GeoCoordinate&) {}
    // The map took the rider's position: from the kit's location service while it shows the
    // position, or from updateLocationData. A location without a fix comes too.
    virtual void didUpdateUserLocation(MapView*, const UserLocation&) {}
};

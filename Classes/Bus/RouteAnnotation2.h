#pragma once

#include <memory>

#include "Platform/Map/PointAnnotation.h"

class AnnotationView;
class MapView;

// A node of a walking route on the station map: its kind and the heading of its arrow.
class RouteAnnotation2 : public PointAnnotation {
public:
    enum Kind { Start = 0, End = 1, BusStop = 2, RailStop = 3, Direction = 4, Waypoint = 5 };

    int type2 = Start;
    int degree2 = 0;  // heading in degrees, clockwise from north (the kit's step direction x 30)

    // The view of a route node of kind `type`, dequeued from `map` or made: start and end stand
    // on their tip; a direction node and a waypoint get their arrow turned by `degree` on every
    // use. None for a kind it does not know. Both route maps draw their nodes with it.
    static AnnotationView* nodeView(MapView* map, const std::shared_ptr<PointAnnotation>& node, int type, int degree);
};

#pragma once

#include "Platform/Map/PointAnnotation.h"

// A node of a route on the map: where it is, its callout text, its kind and its heading.
class RouteAnnotation : public PointAnnotation {
public:
    enum Kind { Start = 0, End = 1, BusStop = 2, RailStop = 3, Direction = 4, Waypoint = 5 };

    int type = Start;
    int degree = 0;  // heading in degrees, clockwise from north
};

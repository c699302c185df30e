#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "tools/citysim/Geography.h"

namespace citysim {

struct WalkingStep {
    GeoPoint entrance;
    int bearing = 0;   // of the step's first stretch, degrees clockwise from north, 0..359
    int distance = 0;  // metres
    QString instruction;
    QList<GeoPoint> points;  // at least two; the first is the entrance
};

struct WalkingRoute {
    int distance = 0;  // metres
    int duration = 0;  // seconds
    GeoPoint start;    // where the walk meets the streets
    GeoPoint end;
    QList<WalkingStep> steps;
};

// A walker covers 1.25 m a second (4.5 km/h).
constexpr double kWalkingMetresPerSecond = 1.25;

// The shortest walk along the streets between the street points nearest to `from` and `to`,
// one step per street walked, each with the turn onto it. None when either point is off the
// map or no street path joins them.
std::optional<WalkingRoute> walkingRoute(const Geography& geo, const GeoPoint& from, const GeoPoint& to);

// "北", "东北", ... for a bearing; "左转", "右转", "直行"... for the turn from one bearing to the next.
QString compassWord(double bearing);
QString turnWord(double fromBearing, double toBearing);

}  // namespace citysim

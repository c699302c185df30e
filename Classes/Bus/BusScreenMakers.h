#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "Classes/Data/Model/TransferPoi.h"

class NavigationController;
class ViewController;

// Screens of the later layers that the bus screens open: the app registers their makers at
// start (the settings screen lives above this layer). An unset maker opens nothing.
namespace BusScreenMakers {

using Maker = std::function<ViewController*()>;

void setSettingScreenMaker(Maker maker);
// A new settings screen, or none.
ViewController* makeSettingScreen();
// Pushes a new settings screen, animated, when there is a stack and a maker.
void pushSettingScreen(NavigationController* nav);

// The error report, given the report's text and titled by its maker; none until the services
// layer registers one.
using ErrorReportMaker = std::function<ViewController*(const QString& correctError)>;
void setErrorReportScreenMaker(ErrorReportMaker maker);
ViewController* makeErrorReportScreen(const QString& correctError);

// The map point picker (shown modally in a stack of its own); it hands the place under its pin,
// or none, to `done` and dismisses itself.
using PointPicked = std::function<void(const std::optional<TransferPoi>& poi)>;
using PointPickerMaker = std::function<ViewController*(PointPicked done)>;
void setPointPickerMaker(PointPickerMaker maker);
ViewController* makePointPicker(PointPicked done);

// The walking route between two points on a map.
using WalkingRouteMaker = std::function<ViewController*(double fromLat, double fromLon, double toLat, double toLon)>;
void setWalkingRouteMaker(WalkingRouteMaker maker);
ViewController* makeWalkingRoute(double fromLat, double fromLon, double toLat, double toLon);

}  // namespace BusScreenMakers

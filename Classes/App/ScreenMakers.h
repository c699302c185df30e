#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "Classes/Data/Model/CustomPoi.h"
#include "Classes/Data/Model/Poi.h"
#include "Classes/Data/Model/TransferPoi.h"

class NavigationController;
class QObject;
class ViewController;

// Screens that one part of the app opens and another part makes: the bus screens open the
// settings and the services' forms, the service screens open the bus screens. The app registers
// every maker once at start; a screen whose maker is unset is not opened.
namespace ScreenMakers {

enum class Screen {
    Settings,
    SettingsFromToolPopover,
    NoticeList,
    FeedbackThreads,
    FeedbackForm,
    FavouritePlaces,
    FavouriteJourneys,
    FavouriteLines,
    LineSearch,
    StationMap,
    NearbyStationMap,
    TransferSearch,
};

using Maker = std::function<ViewController*()>;
void setMaker(Screen screen, Maker maker);
// A new screen, or none.
ViewController* make(Screen screen);
// Pushes a new settings screen, animated, when there is a stack and a maker; the detail screens'
// tool popover opens the one that knows it came from there.
void pushSettingScreen(NavigationController* nav, bool fromToolPopover = false);

// The error report, given the report's text and titled by its maker.
using ErrorReportMaker = std::function<ViewController*(const QString& correctError)>;
void setErrorReportScreenMaker(ErrorReportMaker maker);
ViewController* makeErrorReportScreen(const QString& correctError);

// The microblog share screen with its text to post (its maker keeps it apart from the error
// report's, which has the same shape).
using MicroblogShareMaker = std::function<ViewController*(const QString& postStatusText)>;
void setMicroblogShareMaker(MicroblogShareMaker maker);
ViewController* makeMicroblogShare(const QString& postStatusText);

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

// The station search input that names a hub point (mode 0): `done` gets the point with its new
// name when the rider has chosen a station and the input has returned.
using NamingDone = std::function<void(const CustomPoi&)>;
using StationNamingMaker = std::function<ViewController*(const CustomPoi& poi, NamingDone done)>;
void setStationNamingMaker(StationNamingMaker maker);
ViewController* makeStationNaming(const CustomPoi& poi, NamingDone done);

// The station-to-station solution list from one station name to another.
using JourneyMaker = std::function<ViewController*(const QString& from, const QString& to)>;
void setJourneyMaker(JourneyMaker maker);
ViewController* makeJourney(const QString& from, const QString& to);

// The stations around a point, nearest first (the static database or the city server). The
// question lives no longer than `owner`: once it is gone nothing answers.
using NearbyAnswer = std::function<void(const Poi&)>;
using NearbyQuery = std::function<void(QObject* owner, double lon, double lat, NearbyAnswer answer)>;
void setNearbyQuery(NearbyQuery query);
// Asks; without a query set nothing answers.
void findNearbyStations(QObject* owner, double lon, double lat, NearbyAnswer answer);

}  // namespace ScreenMakers

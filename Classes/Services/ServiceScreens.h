#pragma once

#include <QString>
#include <functional>

class QObject;

#include "Classes/Data/Model/CustomPoi.h"
#include "Classes/Data/Model/Poi.h"

class ViewController;

// Screens of other parts of the app that the service screens open (the notice list, the
// feedback screens, the settings, the favourite pages, the bus screens). The
// app registers their makers at start; a screen whose maker is unset is not opened.
namespace ServiceScreens {

enum class Screen {
    NoticeList,
    FeedbackThreads,
    FeedbackForm,
    Settings,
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

}  // namespace ServiceScreens

#pragma once

#include <QList>
#include <QString>

#include "Platform/Map/GeoCoordinate.h"

// What the kit's searches answer with. Error codes arrive beside each result.
enum MapSearchErrorCode {
    MapSearchNoError = 0,
    MapSearchResultNotFound = 1,  // off the map, nothing found, no route
    MapSearchBadRequest = 2,      // the server refused the question
    MapSearchNetworkError = 3,    // no complete reply
    MapSearchBadReply = 4,        // a reply the kit cannot read
};

struct AddressComponent {
    QString province;
    QString city;
    QString district;
    QString streetName;
    QString streetNumber;
};

struct ReverseGeoCodeResult {
    GeoCoordinate location;
    QString address;
    AddressComponent addressDetail;
};

struct PoiInfo {
    QString uid;
    QString name;
    QString address;
    QString city;
    QString category;
    GeoCoordinate pt;
};

struct PoiResult {
    int totalPoiNum = 0;
    int currPoiNum = 0;
    int pageNum = 0;    // pages in all
    int pageIndex = 0;  // this page, from 0
    QList<PoiInfo> poiInfoList;
};

struct CitySearchOption {
    QString city;
    QString keyword;
    int pageIndex = 0;
    int pageCapacity = 10;  // 1..10
};

struct RouteDuration {
    int dates = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    // Whole seconds split into days, hours, minutes and seconds.
    static RouteDuration fromSeconds(int totalSeconds);
};

struct WalkingStep {
    GeoCoordinate entrace;          // where the step starts
    QString entraceInstruction;
    int direction = 0;              // heading in steps of 30 degrees clockwise from north, 0..11
    int distance = 0;               // metres
    QList<GeoCoordinate> points;    // the step's line
};

struct WalkingRouteLine {
    int distance = 0;  // whole metres
    RouteDuration duration;
    GeoCoordinate starting;
    GeoCoordinate terminal;
    QList<WalkingStep> steps;
};

struct WalkingRouteResult {
    QList<WalkingRouteLine> routes;
};

// The heading of a step as the kit gives it: the bearing in degrees cut to 30-degree steps
// (0..11); a bearing outside 0..360 is brought into it first.
int directionFromBearing(double bearingDegrees);

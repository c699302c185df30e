#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/Model/StationTypePos.h"
#include "Classes/Data/Model/Status.h"

// What the station strip of the line-at-station screen shows, worked out apart from its views:
// one 56-point column per station with its number, name, buses and marker, the offset the strip
// scrolls to, and the order rules of the boarding and get-off stations.
namespace StationStrip {

inline constexpr double kColumnWidth = 56;

// The marker drawn on a station's road.
enum class Marker {
    None,
    GetOffPossible,  // grey: a station after the boarding station
    Boarding,        // green: the requested station
    GetOff,          // red: the armed get-off station
};

struct Column {
    int index = 0;
    double x = 0;       // left edge in the strip
    QString number;     // "01".."09", then "10"...
    QString name;
    int stationId = 0;
    int standingCount = 0;  // vehicles of the buses standing at the station
    int runningCount = 0;   // vehicles of the buses running on towards the next station
    bool hasStandingBus = false;
    bool hasRunningBus = false;  // never at the last station: that bus leaves the line
    bool isRequested = false;
    Marker marker = Marker::None;
};

struct Layout {
    QList<Column> columns;
    double contentWidth = 0;
    // The last column whose station is the requested one; -1 when none is.
    int requestedIndex = -1;
    // Left edge of the requested station's column (the last one drawn), else `previousScrollToX`.
    double scrollToX = 0;
};

// The columns for `stations` and the buses of `statuses` (their `sno` counts from 1 along the
// stations); `requestedId` is the boarding station, `offStaId` the get-off station (0: none).
Layout layOut(const QList<StationTypePos>& stations, const QList<Status>& statuses, int requestedId, int offStaId,
              double previousScrollToX = 0);

// The count texts under the bus images.
QString standingText(int count);  // "%d辆到达"
QString runningText(int count);   // "%d辆开往"

// What a screen reader says of a column, in words for its pictures. Its station: the name,
// whether it is the rider's boarding or get-off station, and its buses ("文溪医院，上车站点，2辆到达").
// Its road, whose tap marks the get-off station: "03 文溪医院 下车提醒", then "，已设置" once marked.
QString stationWords(const Column& column);
QString roadWords(const Column& column);

struct ScrollTarget {
    double offset = 0;
    double scrollToX = 0;  // what the strip keeps as the requested column's edge afterwards
};
// Centres the requested column in a strip `viewWidth` wide, never past either end.
ScrollTarget scrollOffset(double scrollToX, double viewWidth, double contentWidth);

// The station's index along the line (first visit), 0 when it is not on it.
int indexOfStation(const QList<StationTypePos>& stations, int stationId);

// The get-off station (index `offIndex`) must come after the boarding one (`onIndex`).
enum class Order { Allowed, BoardingAfterGetOff, SameStation };
Order orderOf(int offIndex, int onIndex);
// The dialog text of a refused order; empty when allowed.
QString orderMessage(Order order);

// A tapped road's station becomes the get-off station, or disarms it when it already is.
int toggledGetOff(int tappedStationId, int currentOffStaId);

}  // namespace StationStrip

#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "Classes/Data/Model/LineInSta.h"
#include "Platform/UI/Color.h"

struct WalkingRouteLine;

// The rules of the station map: which lines show and in which direction, what a row's count
// label says, what the walk labels say, when a map move asks for the nearby stations and when
// it offers the offline map.
namespace StationMapRules {

// Installs rows: each direction's favourite flag from `isFavourite(lid)`, lines with a favourite
// direction first, a line whose second direction is a favourite shown in that direction, and
// the rider's flips (`userDirects`, by row position) applied again. A null `userDirects`
// (none yet for this station) becomes one false per row.
QList<LineInSta> putDataSource(QList<LineInSta> lines, const std::function<bool(int lid)>& isFavourite,
                               std::optional<QList<bool>>& userDirects);

// The count label of a row by `latest`.
struct LatestLabel {
    QString text;
    Color background;
    bool bold = false;
    double fontSize = 0;
    double lastCharacterSize = 0;  // the unit after a count, in plain type of this size (0: none)
    bool operator==(const LatestLabel&) const = default;
};
LatestLabel latestLabel(qint64 latest);
// The same in words for a screen reader: "距离2站", "已到站", "暂无信息".
QString latestWords(qint64 latest);

// The walk labels for a route: (distance, time); beyond 2000 m "大于2km" and "暂无信息".
std::pair<QString, QString> walkLabels(int distanceMetres, int hours, int minutes);
bool drawsWalk(int distanceMetres);

// A map move asks again when its centre is more than 1500 m from the last asked-for centre
// (which starts at 0, 0, so the first move always asks).
bool movesFarEnough(double lastLat, double lastLon, double lat, double lon);

// A map move offers the city's offline map once per run of the app, only on Wi-Fi (network
// status 2) and only while the map is not on the phone (`isDownloaded` is asked last).
bool offersOfflineMap(bool alreadyAsked, int networkStatus, const std::function<bool()>& isDownloaded);

}  // namespace StationMapRules

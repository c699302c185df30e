#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QtGlobal>

namespace citysim {

class City;
struct Journey;

// The result objects of the city real-time server, computed for one simulated time.
namespace RealtimeReplies {

// A line direction in full, seen from one of its stops (`requestStop`: a stop index on it, or
// -1): its stations, its buses, its opposite direction and the other lines at that stop.
QJsonObject lineFull(const City& city, qint64 now, int line, int requestStop);
// The choice of lines a name did not settle: one entry per line name.
QJsonObject lineChoice(const City& city, qint64 now, const QList<int>& lines);

// A station and every line through a station of its name, each direction with its nearest bus.
QJsonObject stationDetail(const City& city, qint64 now, int stop);
// The choice of stations: one per name.
QJsonObject stationChoice(const City& city, const QList<int>& groups);

// The stations within `rangeMetres` of a position, one per name, nearest first.
QJsonArray nearby(const City& city, double lon, double lat, int rangeMetres, int limit);

// A journey as a plan with id `id`; and the station and line extras the detail adds.
QJsonObject plan(const City& city, qint64 now, const Journey& journey, int id);
QJsonObject planDetail(const City& city, qint64 now, const Journey& journey, int id);

// The stop of `line` nearest to a position; -1 for none.
int nearestStopOn(const City& city, int line, double lon, double lat);

}  // namespace RealtimeReplies
}  // namespace citysim

/*
 * Builds the realtime JSON bodies for lines, stations, nearby stops and journey plans from the
 * city's tables and the buses at time `now`. A line direction lists stop indices, each stop
 * belongs to a station group, and the JSON ids come from the stops and lines. Arrival data comes
 * from busesOnLine and nearestApproach, and is added only when a bus is found. plan and planDetail
 * share the per-ride record built by ride().
 */
#include "tools/citysim/RealtimeReplies.h"

#include <QSet>
#include <algorithm>

#include "tools/citysim/BusMotion.h"
#include "tools/citysim/City.h"
#include "tools/citysim/JourneyPlanner.h"

namespace citysim::RealtimeReplies {
namespace {

// A stop is shown with its own id and position but with its group's name and type, so the stops of
// one station read alike.
QJsonObject stationJson(const City& city, int stop)
{
    const Stop& s = city.stops[stop];
    const StopGroup& g = city.groups[s.group];
    return QJsonObject{{QStringLiteral("id"), s.id},
                       {QStringLiteral("name"), g.name},
                       {QStringLiteral("type"), g.type},
                       {QStringLiteral("pos"), QJsonArray{s.lon, s.lat}}};
}

// The vehicle list holds this one bus.
QJsonObject statusJson(const BusState& bus)
{
    return QJsonObject{
        {QStringLiteral("sno"), bus.sno},
        {QStringLiteral("stop"), bus.stop ? 1 : 0},
        {QStringLiteral("vehicle"),
         QJsonArray{QJsonObject{{QStringLiteral("dis"), bus.metresToNext},
                                {QStringLiteral("pos"), QJsonArray{bus.lon, bus.lat}}}}},
    };
}

QString runText(const LineDirection& line, qint64 now)
{
    return inService(line, now) ? QStringLiteral("运营中") : QStringLiteral("已收班");
}

// The stop of `line` in station group `group`; -1 when the line does not stop there.
int positionInGroup(const City& city, const LineDirection& line, int group)
{
    // Returns a position within the line, not a city stop index; if the line visits the group
    // twice, the first visit wins.
    for (int i = 0; i < line.stops.size(); ++i) {
        if (city.stops[line.stops[i]].group == group)
            return i;
    }
    return -1;
}

QJsonObject ride(const City& city, qint64 now, const Ride& r)
{
    const LineDirection& line = city.lines[r.line];
    const Stop& on = city.stops[line.stops[r.on]];
    const Stop& off = city.stops[line.stops[r.off]];
    double metres = 0;
    // A straight-line sum between consecutive stops from boarding to alighting, not along the
    // streets. `dis` is in kilometres to two decimals: 1234 m becomes qRound(123.4) / 100 = 1.23.
    for (int i = r.on; i < r.off; ++i) {
        const Stop& a = city.stops[line.stops[i]];
        const Stop& b = city.stops[line.stops[i + 1]];
        metres += distanceMetres(a.lon, a.lat, b.lon, b.lat);
    }
    QJsonObject out{
        {QStringLiteral("id"), line.realtimeId},  {QStringLiteral("sid"), on.id},
        {QStringLiteral("name"), line.name},      {QStringLiteral("interval"), r.off - r.on},
        {QStringLiteral("lid"), line.realtimeId}, {QStringLiteral("on_id"), on.id},
        {QStringLiteral("off_id"), off.id},       {QStringLiteral("dis"), qRound(metres / 10.0) / 100.0},
    };
    // The boarding position plus one goes to nearestApproach, as in stationDetail. latest and
    // status appear only when it reports latest ≥ 0.
    const Approach next = nearestApproach(busesOnLine(city, line, now), r.on + 1);
    if (next.latest >= 0) {
        out.insert(QStringLiteral("latest"), next.latest);
        out.insert(QStringLiteral("status"), statusJson(next.bus));
    }
    return out;
}

QJsonArray rides(const City& city, qint64 now, const QList<Ride>& list)
{
    QJsonArray out;
    for (const Ride& r : list)
        out.append(ride(city, now, r));
    return out;
}

}  // namespace

// Returns a city stop index, not a position in the line. A line with no stops gives −1, and on a
// tie the earlier stop wins.
int nearestStopOn(const City& city, int line, double lon, double lat)
{
    int best = -1;
    double bestMetres = 0;
    const LineDirection& l = city.lines[line];
    for (int i = 0; i < l.stops.size(); ++i) {
        const Stop& s = city.stops[l.stops[i]];
        const double m = distanceMetres(lon, lat, s.lon, s.lat);
        if (best < 0 || m < bestMetres) {
            best = l.stops[i];
            bestMetres = m;
        }
    }
    return best;
}

QJsonObject lineFull(const City& city, qint64 now, int lineIndex, int requestStop)
{
    const LineDirection& line = city.lines[lineIndex];
    const QList<BusState> buses = busesOnLine(city, line, now);
    QJsonArray statuses;
    for (const BusState& bus : buses)
        statuses.append(statusJson(bus));
    QJsonArray stations;
    for (int stop : line.stops)
        stations.append(stationJson(city, stop));

    // A requestStop of −1 means no stop was asked for; req_sta_id and the opposite sid are then 0.
    const int requestId = requestStop >= 0 ? city.stops[requestStop].id : 0;
    QJsonObject opposite{{QStringLiteral("lid"), 0}, {QStringLiteral("sid"), 0}};
    QJsonArray passing;
    // With no opposite direction, the opposite lid stays 0. Otherwise its sid is the opposite
    // direction's stop in the same station group, or 0 if it does not stop there.
    if (line.opposite >= 0) {
        const LineDirection& back = city.lines[line.opposite];
        opposite.insert(QStringLiteral("lid"), back.realtimeId);
        if (requestStop >= 0) {
            const int at = positionInGroup(city, back, city.stops[requestStop].group);
            opposite.insert(QStringLiteral("sid"), at >= 0 ? city.stops[back.stops[at]].id : 0);
        }
    }
    if (requestStop >= 0) {
        const int group = city.stops[requestStop].group;
        for (int other : city.linesThroughGroup(group)) {
            const LineDirection& o = city.lines[other];
            // Skipping by name drops both directions of this line, so line_pass lists only the
            // other lines through the stop.
            if (o.name == line.name)
                continue;
            const int at = positionInGroup(city, o, group);
            passing.append(QJsonObject{{QStringLiteral("id"), o.realtimeId},
                                       {QStringLiteral("sid"), city.stops[o.stops[at]].id},
                                       {QStringLiteral("name"), o.name}});
        }
    }
    // Inside the header, `type` is the plain kind, unlike the outer object's type.
    const QJsonObject header{
        {QStringLiteral("id"), line.realtimeId},
        {QStringLiteral("sid"), requestId},
        {QStringLiteral("name"), line.name},
        {QStringLiteral("next_time"), nextDeparture(line, now)},
        {QStringLiteral("run"), runText(line, now)},
        {QStringLiteral("sta_count"), int(line.stops.size())},
        {QStringLiteral("type"), int(line.kind)},
        {QStringLiteral("first_time"), line.firstTime()},
        {QStringLiteral("last_time"), line.lastTime()},
        {QStringLiteral("ticketprice"), line.price},
    };
    return QJsonObject{
        // Present only in a full answer; never 0, so that no reader takes it for absent.
        {QStringLiteral("type"), int(line.kind) + 1},
        {QStringLiteral("req_sta_id"), requestId},
        {QStringLiteral("opposite_dire"), opposite},
        {QStringLiteral("status"), statuses},
        {QStringLiteral("line_home"), QJsonObject{{QStringLiteral("line"), header}, {QStringLiteral("sta"), stations}}},
        {QStringLiteral("line_pass"), passing},
    };
}

QJsonObject lineChoice(const City& city, qint64 now, const QList<int>& lines)
{
    QJsonArray out;
    QSet<QString> names;
    for (int index : lines) {
        const LineDirection& line = city.lines[index];
        // One entry per line name. The first direction in `lines` stands for it, with its first
        // stop's id, or 0 for a direction without stops.
        if (names.contains(line.name))
            continue;
        names.insert(line.name);
        out.append(QJsonObject{{QStringLiteral("id"), line.realtimeId},
                               {QStringLiteral("sid"), line.stops.isEmpty() ? 0 : city.stops[line.stops.first()].id},
                               {QStringLiteral("name"), line.name},
                               {QStringLiteral("type"), int(line.kind)},
                               {QStringLiteral("run"), runText(line, now)}});
    }
    return QJsonObject{{QStringLiteral("line"), out}};
}

QJsonObject stationDetail(const City& city, qint64 now, int stop)
{
    const int group = city.stops[stop].group;
    QJsonArray lines;
    // QHash keeps no order, so `order` records line names as they first appear. The directions of
    // one name are grouped under it in the order linesThroughGroup gives them.
    QList<QString> order;
    QHash<QString, QJsonArray> dires;
    QHash<QString, int> kinds;
    for (int index : city.linesThroughGroup(group)) {
        const LineDirection& line = city.lines[index];
        const int at = positionInGroup(city, line, group);
        QJsonObject dire{
            {QStringLiteral("lid"), line.realtimeId},
            {QStringLiteral("sid"), city.stops[line.stops[at]].id},
            {QStringLiteral("from"), city.groups[city.stops[line.stops.first()].group].name},
            {QStringLiteral("to"), city.groups[city.stops[line.stops.last()].group].name},
            {QStringLiteral("first_time"), line.firstTime()},
            {QStringLiteral("last_time"), line.lastTime()},
            {QStringLiteral("run"), runText(line, now)},
        };
        // The same arrival rule as ride(): the stop's position plus one, with latest and status
        // only when a bus is found.
        const Approach next = nearestApproach(busesOnLine(city, line, now), at + 1);
        if (next.latest >= 0) {
            dire.insert(QStringLiteral("latest"), next.latest);
            dire.insert(QStringLiteral("status"), statusJson(next.bus));
        }
        if (!dires.contains(line.name))
            order.append(line.name);
        dires[line.name].append(dire);
        // A later direction of the same name overwrites the kind.
        kinds.insert(line.name, int(line.kind));
    }
    for (const QString& name : order) {
        lines.append(QJsonObject{{QStringLiteral("name"), name},
                                 {QStringLiteral("type"), kinds.value(name)},
                                 {QStringLiteral("dire"), dires.value(name)}});
    }
    return QJsonObject{{QStringLiteral("sta"), stationJson(city, stop)}, {QStringLiteral("line"), lines}};
}

QJsonObject stationChoice(const City& city, const QList<int>& groups)
{
    QJsonArray stas;
    // Each group is represented by its first stop; row_count is the number of groups asked for.
    for (int group : groups)
        stas.append(stationJson(city, city.groups[group].stops.first()));
    return QJsonObject{{QStringLiteral("row_count"), int(groups.size())}, {QStringLiteral("stas"), stas}};
}

QJsonArray nearby(const City& city, double lon, double lat, int rangeMetres, int limit)
{
    // Keeps only each station group's nearest stop within range, so a station appears once.
    QHash<int, std::pair<double, int>> nearestOfGroup;  // group -> (metres, stop)
    for (int i = 0; i < city.stops.size(); ++i) {
        const Stop& s = city.stops[i];
        const double m = distanceMetres(lon, lat, s.lon, s.lat);
        if (m > rangeMetres)
            continue;
        auto it = nearestOfGroup.find(s.group);
        if (it == nearestOfGroup.end() || m < it->first)
            nearestOfGroup.insert(s.group, {m, i});
    }
    QList<std::pair<double, int>> found = nearestOfGroup.values();
    // Pairs sort by distance, and by stop index on a tie.
    std::sort(found.begin(), found.end());
    QJsonArray out;
    for (const auto& [metres, stop] : found) {
        // A limit of zero or less gives an empty array.
        if (out.size() >= limit)
            break;
        QJsonObject item = stationJson(city, stop);
        item.remove(QStringLiteral("type"));
        item.insert(QStringLiteral("category"), QStringLiteral("公交站"));
        // Rounded to the metre first: 1234.6 m gives 1.235.
        item.insert(QStringLiteral("distance"), qRound(metres) / 1000.0);  // kilometres
        out.append(item);
    }
    return out;
}

QJsonObject plan(const City& city, qint64 now, const Journey& journey, int id)
{
    // The plan id is sent as a string. Type 1 is a direct journey and type 2 a journey with one
    // change.
    QJsonObject out{{QStringLiteral("id"), QString::number(id)}, {QStringLiteral("type"), journey.direct ? 1 : 2}};
    if (journey.direct) {
        out.insert(QStringLiteral("line"), rides(city, now, journey.rides));
        return out;
    }
    const Ride& first = journey.firstLeg.first();
    const LineDirection& line = city.lines[first.line];
    // The change stop is where the first ride of the first leg gets off; its name comes from
    // journey.switchGroup.
    out.insert(QStringLiteral("switch_id"), city.stops[line.stops[first.off]].id);
    out.insert(QStringLiteral("switch_name"), city.groups[journey.switchGroup].name);
    out.insert(QStringLiteral("section1"), rides(city, now, journey.firstLeg));
    out.insert(QStringLiteral("section2"), rides(city, now, journey.secondLeg));
    return out;
}

QJsonObject planDetail(const City& city, qint64 now, const Journey& journey, int id)
{
    // For a direct journey, boarding and alighting are the same list; otherwise they are the two
    // legs.
    const QList<Ride> all = journey.direct ? journey.rides : journey.firstLeg + journey.secondLeg;
    const QList<Ride>& boarding = journey.direct ? journey.rides : journey.firstLeg;
    const QList<Ride>& alighting = journey.direct ? journey.rides : journey.secondLeg;
    QJsonArray lines;
    QJsonArray stations;
    QSet<int> seenStops;
    // Each station is listed once, the boarding stop then the alighting stop of each ride, in ride
    // order.
    auto addStop = [&](int stop) {
        if (!seenStops.contains(stop)) {
            seenStops.insert(stop);
            stations.append(stationJson(city, stop));
        }
    };
    for (const Ride& r : all) {
        const LineDirection& line = city.lines[r.line];
        lines.append(QJsonObject{
            {QStringLiteral("id"), line.realtimeId},
            {QStringLiteral("sid"), city.stops[line.stops[r.on]].id},
            {QStringLiteral("name"), line.name},
            {QStringLiteral("type"), int(line.kind)},
            {QStringLiteral("run"), runText(line, now)},
            {QStringLiteral("from"), city.groups[city.stops[line.stops.first()].group].name},
            {QStringLiteral("to"), city.groups[city.stops[line.stops.last()].group].name},
            {QStringLiteral("first_time"), line.firstTime()},
            {QStringLiteral("last_time"), line.lastTime()},
        });
        addStop(line.stops[r.on]);
        addStop(line.stops[r.off]);
    }
    // from_id is the boarding stop of the first boarding ride. to_id is the alighting stop of the
    // first ride in the alighting list, which for a direct journey is that same ride.
    const Ride& first = boarding.first();
    const Ride& last = alighting.first();
    // solution holds the single plan() object for this journey, under the same id.
    return QJsonObject{
        {QStringLiteral("from_id"), city.stops[city.lines[first.line].stops[first.on]].id},
        {QStringLiteral("to_id"), city.stops[city.lines[last.line].stops[last.off]].id},
        {QStringLiteral("solution"), QJsonArray{plan(city, now, journey, id)}},
        {QStringLiteral("extend"), QJsonObject{{QStringLiteral("line"), lines}, {QStringLiteral("station"), stations}}},
    };
}

}  // namespace citysim::RealtimeReplies

/*
 * Places the buses of one line direction at a simulated time from its timetable. Buses depart
 * every headwayMinutes from firstMinute to lastMinute, and arriveAt gives the seconds each takes
 * to reach each stop. busesOnLine turns the time into the elapsed seconds of every bus under way,
 * and stateAt places each one at a stop or between two. nearestApproach and nextDeparture answer
 * for a rider at a stop, and inService tells whether any bus can be running. Times wrap at a day,
 * and yesterday's departures also count.
 */
#include "tools/citysim/BusMotion.h"

#include <algorithm>
#include <cmath>

#include "tools/citysim/City.h"

namespace citysim {
namespace {

constexpr int kDwellSeconds = 20;
constexpr qint64 kDay = 86400;

qint64 timeOfDay(qint64 t)
{
    // Adding kDay before the second modulo keeps negative times within 0..86399: -60 gives 86340.
    return ((t % kDay) + kDay) % kDay;
}

BusState stateAt(const City& city, const LineDirection& line, int elapsed)
{
    BusState bus;
    const auto it = std::upper_bound(line.arriveAt.cbegin(), line.arriveAt.cend(), elapsed);
    // i is the last stop reached: with arriveAt {0, 120, 300} and elapsed 130, upper_bound points
    // at 300 and i is 1.
    const int i = std::max(0, int(it - line.arriveAt.cbegin()) - 1);
    const Stop& here = city.stops[line.stops[i]];
    bus.sno = i + 1;
    const bool last = i + 1 >= line.stops.size();
    if (last || elapsed < line.arriveAt[i] + kDwellSeconds) {
        bus.stop = true;
        bus.lon = here.lon;
        bus.lat = here.lat;
        return bus;
    }
    const Stop& next = city.stops[line.stops[i + 1]];
    // After a dwell of kDwellSeconds the bus moves linearly. With the arrivals above and elapsed
    // 200, span is 160 and f is 60/160 = 0.375. The floor of 1 second keeps the division defined.
    const double span = std::max(1, line.arriveAt[i + 1] - line.arriveAt[i] - kDwellSeconds);
    const double f = std::clamp((elapsed - line.arriveAt[i] - kDwellSeconds) / span, 0.0, 1.0);
    bus.lon = here.lon + (next.lon - here.lon) * f;
    bus.lat = here.lat + (next.lat - here.lat) * f;
    bus.metresToNext = int(distanceMetres(bus.lon, bus.lat, next.lon, next.lat));
    return bus;
}

}  // namespace

QList<BusState> busesOnLine(const City& city, const LineDirection& line, qint64 simSeconds)
{
    QList<BusState> buses;
    if (line.stops.size() < 2 || line.headwayMinutes <= 0)
        return buses;
    const qint64 total = line.arriveAt.last();
    const qint64 tod = timeOfDay(simSeconds);
    const qint64 lastIndex = (line.lastMinute - line.firstMinute) / line.headwayMinutes;
    QList<qint64> elapsed;
    // Departures of today, and of yesterday for lines that run past midnight.
    for (qint64 k : {1, 0}) {
        // Departures between tod - total and tod, in minutes of the departure day; k = 1 shifts
        // into yesterday's clock. With firstMinute 360, headway 10, total 1800 and tod 08:00, k =
        // 0 gives j from 9 to 12, that is departures from 06:30 to 08:00.
        const double lo = double(tod - total + k * kDay) / 60.0;
        const double hi = double(tod + k * kDay) / 60.0;
        const qint64 jmin = std::max<qint64>(0, qint64(std::ceil((lo - line.firstMinute) / line.headwayMinutes)));
        const qint64 jmax = std::min(lastIndex, qint64(std::floor((hi - line.firstMinute) / line.headwayMinutes)));
        for (qint64 j = jmin; j <= jmax; ++j) {
            const qint64 departure = (line.firstMinute + j * line.headwayMinutes) * 60 - k * kDay;
            elapsed.append(tod - departure);
        }
    }
    // Largest elapsed first, so the bus farthest along the line comes first.
    std::sort(elapsed.begin(), elapsed.end(), std::greater<>());
    for (qint64 e : elapsed) {
        if (e >= 0 && e <= total)
            buses.append(stateAt(city, line, int(e)));
    }
    return buses;
}

Approach nearestApproach(const QList<BusState>& buses, int stopNumber)
{
    Approach best;
    for (const BusState& bus : buses) {
        const int gap = stopNumber - bus.sno;
        // Buses past the stop are skipped, as is one with this stop number that has already left
        // it. A negative latest means none has been chosen yet, and ties keep the first.
        if (gap < 0 || (gap == 0 && !bus.stop))
            continue;
        if (best.latest < 0 || gap < best.latest) {
            best.latest = gap;
            best.bus = bus;
        }
    }
    return best;
}

QString nextDeparture(const LineDirection& line, qint64 simSeconds)
{
    if (line.headwayMinutes <= 0)
        return {};
    const qint64 tod = timeOfDay(simSeconds);
    for (qint64 k : {1, 0}) {
        const qint64 want = tod + k * kDay;  // in seconds of the departure day
        // Rounds up to whole minutes, so 08:00:30 asks for minute 481; on a 10-minute line from
        // 06:00 that ends before midnight this gives "08:10".
        const qint64 wantMinute = (want + 59) / 60;
        const qint64 j
            = std::max<qint64>(0, qint64(std::ceil(double(wantMinute - line.firstMinute) / line.headwayMinutes)));
        const qint64 minute = line.firstMinute + j * line.headwayMinutes;
        if (minute <= line.lastMinute) {
            // Departures past midnight wrap: minute 1450 prints as "00:10".
            const qint64 m = minute % 1440;
            return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        }
    }
    return {};
}

bool inService(const LineDirection& line, qint64 simSeconds)
{
    const qint64 tod = timeOfDay(simSeconds);
    const qint64 total = line.arriveAt.isEmpty() ? 0 : line.arriveAt.last();
    for (qint64 k : {1, 0}) {
        const qint64 t = tod + k * kDay;
        // Running from the first departure until the last departure's trip ends, in today's frame
        // or yesterday's.
        if (t >= qint64(line.firstMinute) * 60 && t <= qint64(line.lastMinute) * 60 + total)
            return true;
    }
    return false;
}

}  // namespace citysim

/*
 * Turns the first line of a city into an NMEA position log with one fix per second. driveLegs
 * picks a polyline for each stop-to-stop leg, and pointAlong samples a leg by distance.
 * fixSentences formats each sample as a GGA and an RMC sentence, each sealed with nmeaSentence's
 * checksum. nmeaDrive strings the samples together on a clock that moves one second per fix.
 */
#include "tools/citysim/NmeaDrive.h"

#include <QStringList>
#include <QTimeZone>
#include <cmath>

#include "tools/citysim/City.h"
#include "tools/citysim/Geography.h"

namespace citysim {

namespace {

constexpr double kEarthRadius = 6378137.0;

// Flat-earth distance, adequate over the short spans between stops: the longitude difference is
// shrunk by the cosine of the mean latitude. Example: 0.001° of latitude gives 6378137 × 0.001 ×
// π/180 ≈ 111.3 m.
double metresBetween(const GeoPoint& a, const GeoPoint& b)
{
    const double toRad = M_PI / 180.0;
    const double dLat = (b.lat - a.lat) * toRad;
    const double dLon = (b.lon - a.lon) * toRad * std::cos((a.lat + b.lat) / 2 * toRad);
    return kEarthRadius * std::sqrt(dLat * dLat + dLon * dLon);
}

// ddmm.mmmm for latitudes, dddmm.mmmm for longitudes.
QByteArray degreesMinutes(double degrees, int degreeDigits)
{
    // The sign is dropped here, and the caller adds the hemisphere letter. Example: 24.4879 gives
    // 24 degrees and 29.274 minutes, written "2429.2740"; longitude 118.0894 gives "11805.3640",
    // with the minutes padded to seven characters.
    const double a = std::fabs(degrees);
    const int whole = int(a);
    const double minutes = (a - whole) * 60.0;
    return QByteArray::number(whole).rightJustified(degreeDigits, '0')
        + QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
}

QByteArray fixSentences(const QDateTime& when, double lat, double lon, double speedMs, double course)
{
    const QByteArray time = when.toString(QStringLiteral("HHmmss.00")).toLatin1();
    const QByteArray date = when.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray latText = degreesMinutes(lat, 2) + (lat >= 0 ? ",N" : ",S");
    const QByteArray lonText = degreesMinutes(lon, 3) + (lon >= 0 ? ",E" : ",W");
    const QByteArray knots = QByteArray::number(speedMs * 1.943844, 'f', 1);
    // Fix quality, satellite count, dilution and heights are fixed text, and only time, position,
    // speed and course vary. Speed is converted at 1.943844 knots per metre a second, so 8 m/s is
    // written 15.6.
    return nmeaSentence("GPGGA," + time + ',' + latText + ',' + lonText + ",1,08,0.9,12.0,M,7.0,M,,") + "\r\n"
        + nmeaSentence("GPRMC," + time + ",A," + latText + ',' + lonText + ',' + knots + ','
                       + QByteArray::number(course, 'f', 1) + ',' + date + ",,,A")
        + "\r\n";
}

GeoPoint positionOf(const Stop& stop)
{
    return GeoPoint{stop.lon, stop.lat};
}

bool samePlace(const GeoPoint& a, const GeoPoint& b)
{
    return std::fabs(a.lon - b.lon) < 1e-9 && std::fabs(a.lat - b.lat) < 1e-9;
}

// The first line's legs, stop to stop: along the streets the map draws for it (through the
// crossings at the station groups), pulling in to each stop; straight from stop to stop when
// the map has no path for the line.
QList<QList<GeoPoint>> driveLegs(const City& city)
{
    const LineDirection& line = city.lines.first();
    QList<QList<GeoPoint>> legs;
    if (line.stops.isEmpty())
        return legs;
    auto stopAt = [&](int i) { return city.stops.at(line.stops.at(i)); };
    auto stationOf = [&](int i) { return city.geography().stations.value(stopAt(i).group).pos; };

    const Geography& geo = city.geography();
    const LinePath* path = nullptr;
    // Only the direction with dire 1 looks for a drawn path. A path qualifies only if it starts
    // and ends exactly at the station positions of the line's first and last stops.
    if (line.dire == 1) {
        for (const LinePath& candidate : geo.linePaths) {
            if (candidate.kind == line.kind && samePlace(candidate.points.first(), stationOf(0))
                && samePlace(candidate.points.last(), stationOf(int(line.stops.size()) - 1))) {
                path = &candidate;
                break;
            }
        }
    }
    if (path) {
        QList<GeoPoint> leg{positionOf(stopAt(0))};
        int next = 1;
        // Point 0 is the first station itself and is skipped. Whenever the path reaches the next
        // stop's station, the leg ends at the stop's own position and the next leg starts there,
        // so every stop becomes a leg boundary.
        for (int k = 1; k < path->points.size() && next < line.stops.size(); ++k) {
            const GeoPoint& p = path->points.at(k);
            leg.append(p);
            if (samePlace(p, stationOf(next))) {
                leg.append(positionOf(stopAt(next)));
                legs.append(leg);
                leg = QList<GeoPoint>{positionOf(stopAt(next))};
                ++next;
            }
        }
        if (next == line.stops.size())
            return legs;
        legs.clear();  // the path and the stops disagree: ride straight instead
    }
    // One leg per pair of consecutive stops. A line with a single stop gets one one-point leg, so
    // the drive still stands at that stop.
    for (int i = 0; i + 1 < line.stops.size(); ++i)
        legs.append({positionOf(stopAt(i)), positionOf(stopAt(i + 1))});
    if (legs.isEmpty())
        legs.append({positionOf(stopAt(0))});
    return legs;
}

// The point `metres` along a polyline, and the course there.
GeoPoint pointAlong(const QList<GeoPoint>& leg, double metres, double& course)
{
    for (int i = 0; i + 1 < leg.size(); ++i) {
        const GeoPoint& a = leg.at(i);
        const GeoPoint& b = leg.at(i + 1);
        const double d = metresBetween(a, b);
        // On the last segment the point is taken even when `metres` runs past its end, and t is
        // capped at 1, so an overshoot stops at the final point. Example: with segments of 100 m
        // and 50 m, metres 130 lands 30 m into the second, at t = 0.6.
        if (metres <= d || i + 2 == leg.size()) {
            course = bearingDegrees(a, b);
            const double t = d > 0 ? std::min(1.0, metres / d) : 0.0;
            return GeoPoint{a.lon + (b.lon - a.lon) * t, a.lat + (b.lat - a.lat) * t};
        }
        metres -= d;
    }
    // Reached only for a leg of fewer than two points.
    course = 0;
    return leg.first();
}

}  // namespace

QByteArray nmeaSentence(const QByteArray& body)
{
    // Example: the body "A" is the single byte 0x41, so the sentence is "$A*41".
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

QByteArray nmeaDrive(const City& city, const QDateTime& start, double metresPerSecond, int leadInSeconds)
{
    QByteArray out;
    if (city.lines.isEmpty() || metresPerSecond <= 0)
        return out;
    const QList<QList<GeoPoint>> legs = driveLegs(city);
    if (legs.isEmpty())
        return out;
    // Times are converted to UTC before formatting, whatever zone `start` carries.
    QDateTime when = start.toTimeZone(QTimeZone::utc());
    const GeoPoint first = legs.first().first();
    for (int s = 0; s < leadInSeconds; ++s) {
        out += fixSentences(when, first.lat, first.lon, 0.0, 0.0);
        when = when.addSecs(1);
    }
    // One fix a second along each leg, the first exactly at its stop.
    for (const QList<GeoPoint>& leg : legs) {
        double length = 0;
        for (int i = 0; i + 1 < leg.size(); ++i)
            length += metresBetween(leg.at(i), leg.at(i + 1));
        // There is at least one step, even for a zero-length leg. Fix s lies s/steps of the way
        // along, so a leg's end is never sampled; it is the next leg's first fix instead. Example:
        // 100 m at 8 m/s takes 13 steps of about 7.7 m.
        const int steps = std::max(1, int(std::ceil(length / metresPerSecond)));
        for (int s = 0; s < steps; ++s) {
            double course = 0;
            const GeoPoint p = pointAlong(leg, length * s / steps, course);
            out += fixSentences(when, p.lat, p.lon, metresPerSecond, course);
            when = when.addSecs(1);
        }
    }
    // This closing fix stands still at the last stop, which the loop never reaches.
    const GeoPoint last = legs.last().last();
    out += fixSentences(when, last.lat, last.lon, 0.0, 0.0);
    return out;
}

QString nmeaDriveDescription(const City& city)
{
    if (city.lines.isEmpty())
        return QString();
    const LineDirection& line = city.lines.first();
    QStringList names;
    for (const int index : line.stops)
        names.append(city.groups.at(city.stops.at(index).group).name);
    return line.name + QStringLiteral(": ") + names.join(QStringLiteral(" → "));
}

}  // namespace citysim

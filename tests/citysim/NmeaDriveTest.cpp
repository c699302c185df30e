/*
 * Checks the NMEA output that nmeaDrive produces for a generated city. Every sentence must carry
 * the checksum nmeaSentence computes. The RMC fixes must come once a second from the first stop of
 * the city's first line to its last, touch every stop of that line, and stay near the street path
 * the geography draws for it. Fixes are read back by splitting sentences on commas and turning the
 * ddmm.mmmm latitude and dddmm.mmmm longitude fields into decimal degrees.
 */
#include <gtest/gtest.h>

#include <QList>
#include <algorithm>
#include <cmath>
#include <QTimeZone>

#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/Geography.h"
#include "tools/citysim/NmeaDrive.h"

using namespace citysim;

namespace {

TEST(NmeaDrive, SentenceChecksumAsReceiversComputeIt)
{
    // nmeaSentence takes the body without the leading $ and must add the $ and the *XX checksum,
    // which is the exclusive-or of every byte between them written as two hex digits, as the NMEA
    // standard defines it.
    EXPECT_EQ(nmeaSentence("GPGGA,080000.00,3016.4460,N,12009.3060,E,1,08,0.9,12.0,M,7.0,M,,"),
              QByteArray("$GPGGA,080000.00,3016.4460,N,12009.3060,E,1,08,0.9,12.0,M,7.0,M,,*6C"));
    EXPECT_EQ(nmeaSentence("GPRMC,080000.00,A,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A"),
              QByteArray("$GPRMC,080000.00,A,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A*5E"));
}

TEST(NmeaDrive, RidesTheFirstLineFromFirstToLastStopOneFixPerSecond)
{
    const City city = generateCity(1, 10, 80);
    const QDateTime start(QDate(2015, 3, 2), QTime(8, 0), QTimeZone::utc());
    const QList<QByteArray> lines = nmeaDrive(city, start).split('\n');
    ASSERT_GT(lines.size(), 4);

    auto coordinate = [](const QByteArray& value, const QByteArray& hemisphere, int degreeDigits) {
        // Degrees are the first degreeDigits characters and the rest is minutes: "3016.4460" with
        // 2 digits gives 30 + 16.4460 / 60 = 30.2741, and "12009.3060" with 3 digits gives 120 +
        // 9.3060 / 60 = 120.1551.
        const double d = value.left(degreeDigits).toDouble() + value.mid(degreeDigits).toDouble() / 60.0;
        return hemisphere == "S" || hemisphere == "W" ? -d : d;
    };
    QList<QList<QByteArray>> rmc;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype star = line.indexOf('*');
        ASSERT_GT(star, 0) << line.constData();
        // Stripping the $ and everything from * on, then passing the rest back through
        // nmeaSentence, must rebuild the exact line, so a wrong checksum on any sentence fails
        // here.
        EXPECT_EQ(nmeaSentence(line.mid(1, star - 1)), line);
        if (line.startsWith("$GPRMC"))
            rmc.append(line.split(','));
    }
    ASSERT_GE(rmc.size(), 2);
    // RMC field 1 is the UTC time: the first fix is at the start time and the next one is a second
    // later.
    EXPECT_EQ(rmc.first().at(1), QByteArray("080000.00"));
    EXPECT_EQ(rmc.at(1).at(1), QByteArray("080001.00"));
    // Field 9 is the start day in ddmmyy form.
    EXPECT_EQ(rmc.first().at(9), QByteArray("020315"));

    const Stop& first = city.stops.at(city.lines.first().stops.first());
    const Stop& last = city.stops.at(city.lines.first().stops.last());
    // Fields 3 and 4 are latitude and its hemisphere, and 5 and 6 are longitude and its
    // hemisphere; 1e-5 degrees is about a metre.
    EXPECT_NEAR(coordinate(rmc.first().at(3), rmc.first().at(4), 2), first.lat, 1e-5);
    EXPECT_NEAR(coordinate(rmc.first().at(5), rmc.first().at(6), 3), first.lon, 1e-5);
    EXPECT_NEAR(coordinate(rmc.last().at(3), rmc.last().at(4), 2), last.lat, 1e-5);
    EXPECT_NEAR(coordinate(rmc.last().at(5), rmc.last().at(6), 3), last.lon, 1e-5);
}

TEST(NmeaDrive, WaitsAtTheFirstStopThenPassesEveryStopOfTheLineExactly)
{
    const City city = generateCity(1, 10, 80);
    const QDateTime start(QDate(2015, 3, 2), QTime(8, 0), QTimeZone::utc());
    QList<std::pair<double, double>> fixes;
    for (const QByteArray& raw : nmeaDrive(city, start, 8.0, 5).split('\n')) {
        const QList<QByteArray> f = raw.trimmed().split(',');
        if (f.first() != "$GPRMC")
            continue;
        // This is the same reading as the coordinate lambda above, without the hemisphere sign.
        fixes.append({f.at(3).left(2).toDouble() + f.at(3).mid(2).toDouble() / 60.0,
                      f.at(5).left(3).toDouble() + f.at(5).mid(3).toDouble() / 60.0});
    }
    const QList<int>& stops = city.lines.first().stops;
    const Stop& first = city.stops.at(stops.first());
    ASSERT_GT(fixes.size(), 6);
    for (int i = 0; i < 6; ++i) {  // five seconds of waiting, then the departure from there
        EXPECT_NEAR(fixes.at(i).first, first.lat, 1e-5);
        EXPECT_NEAR(fixes.at(i).second, first.lon, 1e-5);
    }
    // Each stop of the line must match at least one fix within 1e-5 degrees, so a drive that cuts
    // past a stop fails even when it ends in the right place.
    for (const int index : stops) {
        const Stop& stop = city.stops.at(index);
        const bool passed = std::any_of(fixes.cbegin(), fixes.cend(), [&](const auto& p) {
            return std::fabs(p.first - stop.lat) < 1e-5 && std::fabs(p.second - stop.lon) < 1e-5;
        });
        EXPECT_TRUE(passed) << "stop " << stop.id;
    }
    EXPECT_TRUE(nmeaDriveDescription(city).startsWith(city.lines.first().name + QStringLiteral(": ")));
    // The description puts one arrow between neighbouring stops, so a line of 10 stops has 9
    // arrows.
    EXPECT_EQ(nmeaDriveDescription(city).count(QStringLiteral(" → ")), stops.size() - 1);
}

TEST(NmeaDrive, FollowsTheStreetsTheMapDrawsForTheLine)
{
    const City city = generateCity(7, 12, 80);
    const LineDirection& line = city.lines.first();
    const Geography& geo = city.geography();
    const GeoPoint from = geo.stations.at(city.stops.at(line.stops.first()).group).pos;
    const LinePath* path = nullptr;
    // Picks the path that starts at the station of the line's first stop; the loop does not break
    // on a match, so the last such path wins.
    for (const LinePath& candidate : geo.linePaths)
        if (std::fabs(candidate.points.first().lon - from.lon) < 1e-9
            && std::fabs(candidate.points.first().lat - from.lat) < 1e-9)
            path = &candidate;
    ASSERT_NE(path, nullptr);
    ASSERT_GT(path->points.size(), line.stops.size());  // it turns corners between stations

    // Every fix lies on the line's streets, give or take the pull-in to a stop.
    auto metresToPath = [&](const GeoPoint& p) {
        double best = 1e12;
        for (int i = 0; i + 1 < path->points.size(); ++i) {
            const GeoPoint& a = path->points.at(i);
            const GeoPoint& b = path->points.at(i + 1);
            const double bx = eastMetres(a, b), by = northMetres(a, b);
            const double px = eastMetres(a, p), py = northMetres(a, p);
            const double len2 = bx * bx + by * by;
            // For each segment the point is projected in local east/north metres from a, and t is
            // clamped to the segment. For a segment 100 m east and a point 150 m east and 0 m
            // north, t clamps to 1 and the distance is 50 m, not 0. A zero-length segment measures
            // from a.
            const double t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(px - t * bx, py - t * by));
        }
        return best;
    };
    double worst = 0;
    for (const QByteArray& raw : nmeaDrive(city, QDateTime(QDate(2015, 3, 2), QTime(8, 0), QTimeZone::utc())).split('\n')) {
        const QList<QByteArray> f = raw.trimmed().split(',');
        if (f.first() != "$GPRMC")
            continue;
        // GeoPoint is filled longitude first, then latitude.
        const GeoPoint p{f.at(5).left(3).toDouble() + f.at(5).mid(3).toDouble() / 60.0,
                         f.at(3).left(2).toDouble() + f.at(3).mid(2).toDouble() / 60.0};
        worst = std::max(worst, metresToPath(p));
    }
    // worst holds the largest distance over all fixes, and it must stay under 60 m.
    EXPECT_LT(worst, 60.0);
}

}  // namespace

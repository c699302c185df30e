/*
 * Checks the simulated city that the citysim tools generate, along with the motion and journey
 * logic built on it. generateCity takes a seed, a count of line directions and a count of
 * stations, and the tests check that it is deterministic and that it scales. Other tests take the
 * shared default city from SimClient and check that its lines, stations, station groups, area list
 * and hubs refer to each other consistently, and that its static JSON document lists the same
 * network. busesOnLine, inService, nearestApproach and nextDeparture are checked at chosen seconds
 * of the day, including times past midnight. planJourneys is checked for direct trips and for
 * one-change trips whose legs really meet.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include "Platform/Crypto/Crypto.h"
#include "SimClient.h"
#include "tools/citysim/BusMotion.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/JourneyPlanner.h"

using namespace citysim;

namespace {

TEST(CityData, SameSeedSameCityOtherSeedOtherCity)
{
    // The arguments are the seed, the number of line directions and the number of stations, as the
    // scale test below confirms.
    const City a = generateCity(3, 40, 200);
    const City b = generateCity(3, 40, 200);
    const City c = generateCity(4, 40, 200);
    EXPECT_EQ(a.staticDocument(), b.staticDocument());
    // A different seed must change the document enough that its digest differs.
    EXPECT_NE(a.staticDocumentMd5(), c.staticDocumentMd5());
    EXPECT_EQ(a.staticDocumentMd5(), Crypto::md5Hex(a.staticDocument()));
    // The digest is 32 upper-case hex digits, so its equality with Crypto::md5Hex above also fixes
    // the case that function uses.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(a.staticDocumentMd5()).hasMatch());
}

TEST(CityData, NetworkIsConsistent)
{
    const City& city = *SimClient::sharedCity();
    EXPECT_EQ(city.lines.size(), kDefaultLineDirections);
    EXPECT_EQ(city.stops.size(), kDefaultStations);
    EXPECT_EQ(city.code, QStringLiteral("rongzhou"));
    EXPECT_EQ(city.name, QStringLiteral("嵘洲"));

    QSet<QString> groupNames;
    for (const StopGroup& g : city.groups) {
        EXPECT_FALSE(g.name.isEmpty());
        // Pinyin keys hold lower-case letters and digits only.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9]+$")).match(g.pinyin).hasMatch())
            << g.pinyin.toStdString();
        // Group names must be unique, because requests such as search/switch.json name stations by
        // group name.
        EXPECT_FALSE(groupNames.contains(g.name)) << g.name.toStdString();
        groupNames.insert(g.name);
    }
    QSet<int> ids;
    for (int i = 0; i < city.lines.size(); ++i) {
        const LineDirection& line = city.lines[i];
        // At least two stops per direction, so each has a start and an end; the server test also
        // reads the second stop.
        ASSERT_GE(line.stops.size(), 2) << line.name.toStdString();
        for (int stop : line.stops)
            ASSERT_TRUE(stop >= 0 && stop < city.stops.size());
        // One arrival entry per stop, indexed like stops.
        EXPECT_EQ(line.arriveAt.size(), line.stops.size());
        // Both numberings identify the direction; they differ but end in the same digit.
        EXPECT_NE(line.staticId, line.realtimeId);
        EXPECT_EQ(line.staticId % 10, line.realtimeId % 10);
        // Both numberings share one set, so no static id may equal any direction's real-time id
        // either.
        EXPECT_FALSE(ids.contains(line.staticId) || ids.contains(line.realtimeId));
        ids << line.staticId << line.realtimeId;
        // The pair: outbound has direction 1 and the smaller static id; the opposite is +1.
        const LineDirection& back = city.lines[line.opposite];
        EXPECT_EQ(back.opposite, i);
        EXPECT_EQ(back.name, line.name);
        // Only the outbound side is checked here, since from the return side the relation reads
        // the other way.
        if (line.dire == 1) {
            EXPECT_EQ(back.staticId, line.staticId + 1);
        }
        // The way back passes the same stations in reverse.
        for (int s = 0; s < line.stops.size(); ++s)
            EXPECT_EQ(city.stops[line.stops[s]].group, city.stops[back.stops[back.stops.size() - 1 - s]].group);
    }
    QStringList kinds;
    for (const LineDirection& line : city.lines)
        kinds << line.name;
    // Each of the four name patterns must match at least one line.
    for (const char* pattern : {"^\\d+路$", "^K\\d+路$", "^夜\\d+路$", "^BRT\\d+$"})
        EXPECT_FALSE(kinds.filter(QRegularExpression(QString::fromUtf8(pattern))).isEmpty()) << pattern;

    // Enough cities for every kind of row of the city chooser: hot ones, ones under
    // construction (1) and in public test (2), letters with several cities.
    bool rongzhouListed = false;
    int cities = 0;
    int hot = 0;
    QSet<int> statuses;
    QSet<QString> codes;
    for (const AreaProvince& p : city.provinces) {
        for (const AreaCity& c : p.cities) {
            ++cities;
            hot += c.hot > 0 ? 1 : 0;
            statuses.insert(c.status);
            codes.insert(c.code);
            rongzhouListed = rongzhouListed || c.name.contains(QStringLiteral("嵘洲"));
        }
    }
    EXPECT_TRUE(rongzhouListed);
    EXPECT_GE(cities, 40);
    // As many distinct codes as cities, so no code repeats across provinces.
    EXPECT_EQ(codes.size(), cities);
    // More than six cities count as hot, meaning they have a positive hot value.
    EXPECT_GT(hot, 6);
    EXPECT_TRUE(statuses.contains(1) && statuses.contains(2));
    EXPECT_EQ(city.hubs.size(), 3);
    for (const HubPoint& hub : city.hubs)
        EXPECT_TRUE(groupNames.contains(hub.stations.value(0)));
}

TEST(CityData, StaticDocumentHoldsEveryLineAndStation)
{
    const City& city = *SimClient::sharedCity();
    // The document has the form success plus result, where result.station holds groups of stops
    // and result.line holds groups of directions.
    const QJsonObject doc = QJsonDocument::fromJson(city.staticDocument()).object();
    EXPECT_EQ(doc.value(QStringLiteral("success")).toInt(), 1);
    const QJsonObject result = doc.value(QStringLiteral("result")).toObject();

    QHash<QString, QString> nameOfStop;
    for (const QJsonValue& g : result.value(QStringLiteral("station")).toArray()) {
        for (const QJsonValue& s : g[QStringLiteral("stas")].toArray()) {
            // Maps each stop id to its group's name, the name a line's stop must show below.
            nameOfStop.insert(s[QStringLiteral("id")].toString(), g[QStringLiteral("n")].toString());
            EXPECT_EQ(s[QStringLiteral("gps")].toArray().size(), 2);
        }
    }
    // This equals the stop count only if every stop appears and no id repeats, since the hash
    // keeps one entry per id.
    EXPECT_EQ(nameOfStop.size(), city.stops.size());

    int directions = 0;
    for (const QJsonValue& group : result.value(QStringLiteral("line")).toArray()) {
        for (const QJsonValue& d : group[QStringLiteral("dires")].toArray()) {
            ++directions;
            // The id is a string in the document, parsed to a number for lineIndexById; a negative
            // index means unknown, and the assert refuses it.
            const int index = city.lineIndexById(d[QStringLiteral("id")].toString().toInt());
            ASSERT_GE(index, 0);
            const LineDirection& line = city.lines[index];
            EXPECT_EQ(group[QStringLiteral("n")].toString(), line.name);
            // time holds exactly two entries; the server test compares the first with a line's
            // first_time.
            EXPECT_EQ(d[QStringLiteral("time")].toArray().size(), 2);
            const QJsonArray stas = d[QStringLiteral("stas")].toArray();
            ASSERT_EQ(stas.size(), line.stops.size());
            for (int i = 0; i < stas.size(); ++i) {
                const QString id = stas[i][QStringLiteral("id")].toString();
                ASSERT_TRUE(nameOfStop.contains(id))
                    << "line " << line.name.toStdString() << " stops at unknown " << id.toStdString();
                // Stops are listed in travel order, which is checked group name by group name.
                EXPECT_EQ(nameOfStop.value(id), city.groups[city.stops[line.stops[i]].group].name);
            }
        }
    }
    // One document entry per direction of the city.
    EXPECT_EQ(directions, city.lines.size());
}

TEST(CityData, ScalesToBenchmarkSize)
{
    // Seed 11 with 2000 directions and 20000 stations; only the counts and the digest length are
    // checked.
    const City big = generateCity(11, 2000, 20000);
    EXPECT_EQ(big.lines.size(), 2000);
    EXPECT_EQ(big.stops.size(), 20000);
    EXPECT_EQ(big.staticDocumentMd5().size(), 32);
}

TEST(BusMotionTest, BusesRunInServiceOnlyAndMove)
{
    const City& city = *SimClient::sharedCity();
    const LineDirection& line = city.lines[0];
    // Times are seconds from midnight of the service day, so 9 * 3600 is 09:00.
    const qint64 morning = 9 * 3600;
    const QList<BusState> now = busesOnLine(city, line, morning);
    ASSERT_FALSE(now.isEmpty());
    for (const BusState& bus : now)
        EXPECT_TRUE(bus.sno >= 1 && bus.sno <= line.stops.size());
    // 40 s later the first bus has a different longitude, so buses move between calls rather than
    // sitting at fixed points.
    EXPECT_NE(busesOnLine(city, line, morning + 40).first().lon, now.first().lon);
    EXPECT_TRUE(busesOnLine(city, line, 3 * 3600).isEmpty());
    EXPECT_TRUE(inService(line, morning));
    EXPECT_FALSE(inService(line, 3 * 3600));

    for (const LineDirection& l : city.lines) {
        if (l.kind != LineKind::Night)
            continue;
        // Night lines run across midnight: buses at 01:00 of the next day.
        EXPECT_FALSE(busesOnLine(city, l, 86400 + 3600).isEmpty()) << l.name.toStdString();
        EXPECT_TRUE(busesOnLine(city, l, 12 * 3600).isEmpty());
    }
}

TEST(BusMotionTest, NearestApproachAndNextDeparture)
{
    auto bus = [](int sno, bool stop) {
        BusState b;
        b.sno = sno;
        b.stop = stop;
        return b;
    };
    struct Case {
        QList<BusState> buses;
        int stop;
        int latest;
    } cases[] = {
        {{bus(4, true)}, 4, 0},    // standing at the stop
        {{bus(4, false)}, 4, -1},  // just left it
        {{bus(3, false)}, 4, 1},
        {{bus(1, false), bus(2, true)}, 5, 3},  // the nearer bus wins whatever the order
        {{bus(6, true)}, 4, -1},                // beyond the stop
        {{}, 4, -1},
    };
    // latest counts stops still to come. A bus at sno 3 is 1 away from stop 4. A bus standing at
    // sno 2 is 5 - 2 = 3 away from stop 5, which beats the bus at sno 1 that is 4 away. A bus past
    // the stop, a bus that has just left it, and no bus at all each give -1.
    for (const Case& c : cases)
        EXPECT_EQ(nearestApproach(c.buses, c.stop).latest, c.latest) << c.stop;

    LineDirection line;
    // First and last departures are minutes of the day, with a 10-minute headway.
    line.firstMinute = 6 * 60;
    line.lastMinute = 22 * 60;
    line.headwayMinutes = 10;
    EXPECT_EQ(nextDeparture(line, 5 * 3600), QStringLiteral("06:00"));
    // One second after 06:00 that departure has gone, so the next one is 06:10.
    EXPECT_EQ(nextDeparture(line, 6 * 3600 + 1), QStringLiteral("06:10"));
    // After the last departure at 22:00, the answer is an empty string.
    EXPECT_EQ(nextDeparture(line, 23 * 3600), QString());
    line.firstMinute = 22 * 60;
    // 24 * 60 + 300 minutes puts the last departure at 05:00 on the next day.
    line.lastMinute = 24 * 60 + 300;
    line.headwayMinutes = 30;
    // The query is 01:01 on the next day. Departures run at 22:00 plus 30-minute steps, and 01:00
    // is 22:00 + 6 * 30, gone by 60 s. So 01:30 follows, printed with the hour wrapped past 24.
    EXPECT_EQ(nextDeparture(line, 86400 + 3600 + 60), QStringLiteral("01:30"));
}

TEST(JourneyPlannerTest, DirectAndOneChange)
{
    const City& city = *SimClient::sharedCity();
    const LineDirection& line = city.lines[0];
    const int from = city.stops[line.stops[0]].group;
    const int to = city.stops[line.stops[3]].group;
    const QList<Journey> direct = planJourneys(city, from, to, 50);
    ASSERT_FALSE(direct.isEmpty());
    EXPECT_TRUE(direct.first().direct);
    bool found = false;
    for (const Ride& r : direct.first().rides)
        found = found || (r.line == 0 && r.on == 0 && r.off == 3);
    EXPECT_TRUE(found);

    // Some pair of stations needs a change; every such plan really connects.
    int changes = 0;
    // Group pairs are sampled in strides of 7 and 5 until one plan with a change turns up, which
    // keeps the search short.
    for (int a = 0; a < city.groups.size() && changes == 0; a += 7) {
        for (int b = 1; b < city.groups.size() && changes == 0; b += 5) {
            for (const Journey& j : planJourneys(city, a, b, 10)) {
                if (j.direct)
                    continue;
                ++changes;
                for (const Ride& r : j.firstLeg) {
                    EXPECT_EQ(city.stops[city.lines[r.line].stops[r.on]].group, a);
                    // Every first-leg ride boards at the origin group and alights at the change
                    // group.
                    EXPECT_EQ(city.stops[city.lines[r.line].stops[r.off]].group, j.switchGroup);
                }
                for (const Ride& r : j.secondLeg) {
                    EXPECT_EQ(city.stops[city.lines[r.line].stops[r.on]].group, j.switchGroup);
                    EXPECT_EQ(city.stops[city.lines[r.line].stops[r.off]].group, b);
                    // Boarding comes before alighting along the direction of travel.
                    EXPECT_LT(r.on, r.off);
                }
            }
        }
    }
    EXPECT_GT(changes, 0);
    // A trip from a group to itself gives no plans.
    EXPECT_TRUE(planJourneys(city, from, from, 10).isEmpty());
}

}  // namespace

/*
 * Tests the realtime line records. It covers reading a full line reply and a fuzzy reply into
 * their models, building a full record from known stations alone, and turning full and light
 * replies into display texts. Each display text falls back to the localized NoInfo string when its
 * data is missing. The table test at the end pins how nextBusWithStatus picks the bus nearest to
 * the requested station from a list of per-stop states.
 */
#include <gtest/gtest.h>

#include "Classes/Data/Model/EStationFuzzy.h"
#include "Classes/Data/Model/EstationDisplay.h"
#include "Classes/Data/Model/EstationFull.h"
#include "Platform/Core/AppResources.h"
#include "tests/Data/FixtureJson.h"

namespace {

TEST(RealtimeRecordsTest, FullReplyReadsEveryPart)
{
    // Fields absent from the fixture, such as offSid, read as 0.
    const EstationFull full = EstationFull::initWithDictionary(fixtureObject("line_full.json"));
    EXPECT_EQ(full.type, QStringLiteral("1"));
    EXPECT_EQ(full.reqStaId, 40);
    EXPECT_EQ(full.oppsite.lid, 1202);
    EXPECT_EQ(full.oppsite.sid, 41);
    EXPECT_EQ(full.offSid, 0);
    ASSERT_EQ(full.statusArray.size(), 2);
    EXPECT_EQ(full.statusArray[0].sno, 2);
    ASSERT_EQ(full.statusArray[0].Vehicles.size(), 1);
    EXPECT_EQ(full.statusArray[0].Vehicles[0].dis, 350);
    EXPECT_EQ(full.statusArray[1].sno, 3);
    EXPECT_EQ(full.statusArray[1].stop, 1);
    EXPECT_TRUE(full.statusArray[1].Vehicles.isEmpty());

    const LineInLineHomeFull& line = full.lineHome.lineInLineHomeFull;
    EXPECT_EQ(line.lineId, 1201);
    EXPECT_EQ(line.sid, 40);
    EXPECT_EQ(line.name, QStringLiteral("12路"));
    EXPECT_EQ(line.nextTime, QStringLiteral("07:30"));
    EXPECT_EQ(line.run, QStringLiteral("1"));
    EXPECT_EQ(line.staCount, QStringLiteral("5"));
    EXPECT_EQ(line.type, QStringLiteral("0"));
    EXPECT_EQ(line.fistTime, QStringLiteral("06:00"));
    EXPECT_EQ(line.lastTime, QStringLiteral("22:00"));
    EXPECT_EQ(line.ticketprice, QStringLiteral("2"));
    ASSERT_EQ(full.lineHome.staInLineHome.size(), 5);
    EXPECT_EQ(full.lineHome.staInLineHome[2].stationId, 30);
    // Station positions are longitude then latitude.
    EXPECT_EQ(full.lineHome.staInLineHome[0].pos, (QList<double>{121.40, 31.20}));

    ASSERT_EQ(full.linePassArray.size(), 2);
    EXPECT_EQ(full.linePassArray[0].name, QStringLiteral("45路"));
    EXPECT_EQ(full.linePassArray[1].lineId, 88);
    EXPECT_EQ(full.linePassArray[1].sid, 0);

    // The first and last times are joined with "--", and the next time gets the localized
    // NearestTime note in parentheses. Station 40 is the fourth of five stops, so n = 4. The bus
    // standing at sno 3 is one stop away.
    const EstationDisplay display = EstationDisplay::initWithEstationFull(full);
    EXPECT_EQ(display.firstAndLastTime, QStringLiteral("06:00--22:00"));
    EXPECT_EQ(display.nextTime, QStringLiteral("07:30(%1)").arg(AppResources::localizedString("NearestTime")));
    EXPECT_EQ(display.nearestBus, QStringLiteral("距离1站"));  // n = 4; the bus at sno 3 stands there
    EXPECT_EQ(display.price, QStringLiteral("2"));
}

TEST(RealtimeRecordsTest, RefillingFromAThinnerReplyLeavesNothingBehind)
{
    EstationFull shown = EstationFull::initWithDictionary(fixtureObject("line_full.json"));
    // Assigning a fresh parse replaces the whole record. Every part the partial reply lacks comes
    // back as 0, empty or null, and nothing remains from the full reply.
    shown = EstationFull::initWithDictionary(fixtureObject("line_partial.json"));
    EXPECT_EQ(shown.reqStaId, 0);
    EXPECT_EQ(shown.oppsite.lid, 0);  // no "opposite_dire": still an Opposite, all 0
    EXPECT_EQ(shown.oppsite.sid, 0);
    EXPECT_TRUE(shown.statusArray.isEmpty());
    EXPECT_TRUE(shown.linePassArray.isEmpty());
    EXPECT_TRUE(shown.lineHome.staInLineHome.isEmpty());
    EXPECT_TRUE(shown.lineHome.lineInLineHomeFull.nextTime.isNull());
    EXPECT_TRUE(shown.lineHome.lineInLineHomeFull.ticketprice.isNull());

    const QString noInfo = AppResources::localizedString("NoInfo");
    EXPECT_EQ(noInfo, QStringLiteral("暂无信息"));
    const EstationDisplay display = EstationDisplay::initWithEstationFull(shown);
    // The pair shows NoInfo as soon as either time is empty; a first time alone is not enough.
    EXPECT_EQ(display.firstAndLastTime, noInfo);  // a first time but an empty last time
    EXPECT_EQ(display.nextTime, noInfo);
    EXPECT_EQ(display.nearestBus, noInfo);
    EXPECT_EQ(display.price, noInfo);
}

TEST(RealtimeRecordsTest, FuzzyReplyAndLinesKnownBeforeAnyReply)
{
    const QJsonObject reply = fixtureObject("line_fuzzy.json");
    // The fuzzy fixture carries no top-level type, and the model is still read from its line list.
    EXPECT_FALSE(reply.contains(QLatin1String("type")));
    const EStationFuzzy fuzzy = EStationFuzzy::initWithDictionary(reply);
    ASSERT_EQ(fuzzy.lineTypeRuns.size(), 2);
    EXPECT_EQ(fuzzy.lineTypeRuns[0].type, QStringLiteral("0"));
    EXPECT_EQ(fuzzy.lineTypeRuns[0].run, QStringLiteral("1"));
    EXPECT_EQ(fuzzy.lineTypeRuns[1].lineId, 1202);
    // A line without run keeps a null QString, not an empty one.
    EXPECT_TRUE(fuzzy.lineTypeRuns[1].run.isNull());

    StationTypePos a;
    a.stationId = 10;
    StationTypePos b;
    b.stationId = 20;
    // Only the station list is filled. Every other part keeps its default, as the following checks
    // show.
    const EstationFull known = EstationFull::initWithLineHomeFullWithStations({a, b});
    ASSERT_EQ(known.lineHome.staInLineHome.size(), 2);
    EXPECT_EQ(known.lineHome.staInLineHome[1].stationId, 20);
    EXPECT_TRUE(known.type.isNull());
    EXPECT_EQ(known.reqStaId, 0);
    EXPECT_EQ(known.oppsite.lid, 0);
    EXPECT_TRUE(known.statusArray.isEmpty());
    EXPECT_TRUE(known.linePassArray.isEmpty());
    EXPECT_TRUE(known.lineHome.lineInLineHomeFull.name.isNull());
}

TEST(RealtimeRecordsTest, LightReplyNextDeparture)
{
    EstationFull full = EstationFull::initWithDictionary(fixtureObject("line_full.json"));
    // The light reply has a bus standing at sno 4. In the full record's station list the requested
    // 40 is stop 4, so the text is 已到站. Its next time 07:45 is shown as it is.
    const EstationSimple simple = EstationSimple::initWithDictionary(jsonObject(
        R"({"req_sta_id": 40, "status": [{"sno": 4, "stop": 1}], "line_home": {"line": {"next_time": "07:45"}}})"));
    EstationDisplay display = EstationDisplay::initWithEstationSimple(simple, full);
    EXPECT_EQ(display.nearestBus, QStringLiteral("已到站"));
    EXPECT_EQ(display.nextTime, QStringLiteral("07:45"));
    // With the full record's next time cleared, the text becomes 未发车 even though the light reply
    // still carries 07:45.
    full.lineHome.lineInLineHomeFull.nextTime = QString();
    EXPECT_EQ(EstationDisplay::initWithEstationSimple(simple, full).nextTime, QStringLiteral("未发车"));
}

// Builds stations that carry only an id, since the nearest-bus logic looks up stops by station id
// and position in the list.
QList<StationTypePos> stationsWithIds(const QList<int>& ids)
{
    QList<StationTypePos> stations;
    for (int id : ids) {
        StationTypePos s;
        s.stationId = id;
        stations.append(s);
    }
    return stations;
}

// Each sno is a 1-based position in the station list, and stop 1 means standing there. A bus
// standing at the requested stop n gives 已到站, and one running from n−1 gives 即将到站. A bus standing
// at an earlier stop k gives 距离(n−k)站. The nearer bus wins in either list order, and when two
// states share an sno the first listed wins. Buses at or past the station that are already
// running, an unknown station, no stations or no states all give NoInfo.
TEST(RealtimeRecordsTest, NearestBusText)
{
    struct Bus {
        int sno, stop;
    };
    struct Case {
        const char* what;
        QList<int> stationIds;
        int requested;
        QList<Bus> buses;
        QString expected;
    };
    // A repeated station id is measured against the occurrence the bus has not yet passed. With
    // ids 10, 40, 20, 30, 40, a bus at 3 counts to stop 5 (2 stops), while a bus at 1 counts to
    // stop 2 (1 stop).
    const QList<int> line{10, 20, 30, 40, 50};  // the requested 40 is stop 4, 50 is stop 5
    const Case cases[] = {
        {"standing at the station", line, 40, {{4, 1}}, "已到站"},
        {"running from the stop before", line, 40, {{3, 0}}, "即将到站"},
        {"standing at the stop before", line, 40, {{3, 1}}, "距离1站"},
        {"standing then running before", line, 40, {{3, 1}, {3, 0}}, "距离1站"},
        {"running then standing before", line, 40, {{3, 0}, {3, 1}}, "即将到站"},
        {"nearer bus wins, far first", line, 50, {{1, 0}, {2, 1}}, "距离3站"},
        {"nearer bus wins, near first", line, 50, {{2, 1}, {1, 0}}, "距离3站"},
        {"a bus at the station after a counted one", line, 40, {{2, 0}, {4, 1}}, "已到站"},
        {"only buses past or just gone", line, 40, {{5, 0}, {4, 0}}, "暂无信息"},
        {"station twice, bus before the second", {10, 40, 20, 30, 40}, 40, {{3, 1}}, "距离2站"},
        {"station twice, the first visit decides", {10, 40, 20, 30, 40}, 40, {{1, 1}}, "距离1站"},
        {"requested station not on the line", line, 99, {{3, 0}}, "暂无信息"},
        {"no stations", {}, 40, {{3, 0}}, "暂无信息"},
        {"no states", line, 40, {}, AppResources::localizedString("NoInfo")},
    };
    for (const Case& c : cases) {
        QList<Status> statuses;
        for (const Bus& bus : c.buses) {
            Status s;
            s.sno = bus.sno;
            s.stop = bus.stop;
            statuses.append(s);
        }
        EXPECT_EQ(EstationDisplay::nextBusWithStatus(statuses, stationsWithIds(c.stationIds), c.requested), c.expected)
            << c.what;
    }
}

}  // namespace

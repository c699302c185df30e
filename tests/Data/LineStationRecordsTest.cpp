/*
 * Checks how a station reply becomes a StationDetail with its lines (LineInSta) and each line's
 * directions (Dire). It covers what survives when fields are null, missing or of the wrong kind,
 * and reads the several-stations reply as a StationFuzzy instead. It also covers a station from
 * static data, whose gps array gives longitude and latitude. Finally it tests the line's own
 * state: which direction is shown, how toggling moves between two, and how lines with a favourite
 * direction sort first. Fixtures come through fixtureObject, which takes the reply's "result" when
 * there is one.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Data/Model/StationDetail.h"
#include "Classes/Data/Model/StationFuzzy.h"
#include "Classes/Data/Model/StationTypePosWithLineMsg.h"
#include "tests/Data/FixtureJson.h"

namespace {

TEST(LineStationRecordsTest, StationReplyReadsStationLinesAndDirections)
{
    const StationDetail detail = StationDetail::initWithDictionary(fixtureObject("station_detail.json"));
    EXPECT_EQ(detail.stationId, 301);
    EXPECT_EQ(detail.name, QStringLiteral("人民广场"));
    EXPECT_EQ(detail.type, QStringLiteral("1"));
    EXPECT_EQ(detail.pos, (QList<double>{121.47, 31.23}));
    ASSERT_EQ(detail.lines.size(), 3);

    const LineInSta& twelve = detail.lines[0];
    EXPECT_EQ(twelve.name, QStringLiteral("12路"));
    EXPECT_EQ(twelve.type, QStringLiteral("0"));
    // A line starts on its first direction.
    EXPECT_EQ(twelve.curDirect, 0);
    ASSERT_EQ(twelve.dire.size(), 2);
    const Dire& east = twelve.dire[0];
    EXPECT_EQ(east.lid, 1201);
    EXPECT_EQ(east.sid, 301);
    EXPECT_EQ(east.from, QStringLiteral("东站"));
    EXPECT_EQ(east.to, QStringLiteral("西站"));
    EXPECT_EQ(east.firstTime, QStringLiteral("06:00"));
    EXPECT_EQ(east.lastTime, QStringLiteral("22:00"));
    EXPECT_EQ(east.run, QStringLiteral("1"));
    EXPECT_EQ(east.latest, 3);
    EXPECT_FALSE(east.isFav);
    ASSERT_TRUE(east.status.has_value());
    EXPECT_EQ(east.status->sno, 5);
    EXPECT_EQ(east.status->stop, 0);
    ASSERT_EQ(east.status->Vehicles.size(), 1);
    EXPECT_EQ(east.status->Vehicles[0].dis, 120);
    EXPECT_EQ(east.status->Vehicles[0].pos, (QList<double>{121.4, 31.2}));

    const Dire& west = twelve.dire[1];
    EXPECT_EQ(west.sid, 302);
    EXPECT_EQ(west.latest, 0);  // a bus at the station, not "unknown"
    EXPECT_FALSE(west.status.has_value());
    EXPECT_TRUE(west.firstTime.isNull());

    // null reads as absent: no latest is -1, no status is none
    ASSERT_EQ(detail.lines[1].dire.size(), 1);
    EXPECT_EQ(detail.lines[1].dire[0].latest, -1);
    EXPECT_FALSE(detail.lines[1].dire[0].status.has_value());
    EXPECT_TRUE(detail.lines[1].type.isNull());

    // A line with no directions still reads, and getShowDire gives null instead of indexing an
    // empty list.
    EXPECT_TRUE(detail.lines[2].dire.isEmpty());
    EXPECT_EQ(detail.lines[2].getShowDire(), nullptr);
}

// A direction opens its line by id: one whose id is not a positive whole number is dropped, and
// its line stays with the directions that have one.
TEST(LineStationRecordsTest, DirectionsWithoutALineIdAreDropped)
{
    // Of nine directions, only the digit text "12" and the number 13 are positive whole ids. A
    // word, a truth value, a fraction, a negative, zero, a missing id and an array are dropped.
    const QByteArray reply = R"({"line":[{"name":"1路","dire":[
        {"lid":"abc","to":"a"},{"lid":true,"to":"b"},{"lid":1.5,"to":"c"},{"lid":-1,"to":"d"},
        {"lid":0,"to":"e"},{"to":"f"},{"lid":[7],"to":"g"},{"lid":"12","to":"h"},{"lid":13,"to":"i"}]}]})";
    const StationDetail detail = StationDetail::initWithDictionary(QJsonDocument::fromJson(reply).object());
    ASSERT_EQ(detail.lines.size(), 1);
    QStringList kept;
    for (const Dire& dire : detail.lines[0].dire)
        kept << dire.to + QLatin1Char('=') + QString::number(dire.lid);
    EXPECT_EQ(kept, (QStringList{"h=12", "i=13"}));
}

TEST(LineStationRecordsTest, StationReplyWithoutLinesOrSingleStation)
{
    // A single station without lines or position reads with empty lists and a null type.
    const StationDetail alone = StationDetail::initWithDictionary(fixtureObject("station_detail_no_line.json"));
    EXPECT_EQ(alone.name, QStringLiteral("北门"));
    EXPECT_EQ(alone.stationId, 7);
    EXPECT_TRUE(alone.lines.isEmpty());
    EXPECT_TRUE(alone.pos.isEmpty());
    EXPECT_TRUE(alone.type.isNull());

    // The several-stations answer has no "sta": the detail comes out nameless and the caller
    // reads the same object as the fuzzy list.
    const QJsonObject several = fixtureObject("station_fuzzy.json");
    EXPECT_TRUE(StationDetail::initWithDictionary(several).name.isEmpty());
    const StationFuzzy fuzzy = StationFuzzy::initWithDictionary(several);
    EXPECT_EQ(fuzzy.row_count, 2);
    ASSERT_EQ(fuzzy.stas.size(), 2);
    EXPECT_EQ(fuzzy.stas[0].name, QStringLiteral("人民广场东"));
    EXPECT_EQ(fuzzy.stas[0].pos, (QList<double>{121.1, 31.1}));
    EXPECT_EQ(fuzzy.stas[1].stationId, 2);
    // A station without position has an empty pos.
    EXPECT_TRUE(fuzzy.stas[1].pos.isEmpty());

    // An empty object gives no stations.
    EXPECT_TRUE(StationFuzzy::initWithDictionary(QJsonObject()).stas.isEmpty());
}

TEST(LineStationRecordsTest, StaticStationTakesLongitudeFirstAndLatitudeLast)
{
    struct Case {
        const char* item;
        QString lon, lat;
    };
    // gps needs at least two items: the first is the longitude and the last the latitude, both as
    // texts, so a middle item is skipped. With fewer than two items, both stay null.
    const Case cases[] = {
        {R"({"id": 9, "gps": [121.5]})", QString(), QString()},
        {R"({"id": 9, "gps": []})", QString(), QString()},
        {R"({"id": 9})", QString(), QString()},
        {R"({"id": 9, "gps": [121.5, 31.25]})", QStringLiteral("121.5"), QStringLiteral("31.25")},
        {R"({"id": 9, "gps": ["121.5", 0, "31.25"]})", QStringLiteral("121.5"), QStringLiteral("31.25")},
    };
    for (const Case& c : cases) {
        // From the item, only the id (as text) and gps are read; stationId and pos stay empty.
        const StationTypePos s = StationTypePos::initWithName(QStringLiteral("北门"), QStringLiteral("1"),
                                                              QStringLiteral("beimen"), jsonObject(c.item));
        EXPECT_EQ(s.lon, c.lon) << c.item;
        EXPECT_EQ(s.lat, c.lat) << c.item;
        EXPECT_EQ(s.lon.isNull(), c.lon.isNull()) << c.item;
        EXPECT_EQ(s._id, QStringLiteral("9"));
        EXPECT_EQ(s.name, QStringLiteral("北门"));
        EXPECT_EQ(s.pinyin, QStringLiteral("beimen"));
        EXPECT_EQ(s.stationId, 0);
        EXPECT_TRUE(s.pos.isEmpty());
    }
}

// Directions get lids 1, 2 and so on. favourites marks them in order, and any direction past its
// end is not a favourite.
LineInSta lineWith(int directions, const QList<bool>& favourites = {})
{
    LineInSta line;
    for (int i = 0; i < directions; ++i) {
        Dire d;
        d.lid = i + 1;
        d.isFav = i < favourites.size() && favourites[i];
        line.dire.append(d);
    }
    return line;
}

TEST(LineStationRecordsTest, ToggleAndShownDirection)
{
    // Toggling needs exactly two directions. With none, one or three it returns false, and
    // curDirect stays 0.
    for (int count : {0, 1, 3}) {
        LineInSta line = lineWith(count);
        EXPECT_FALSE(line.toggleDirect()) << count;
        EXPECT_EQ(line.curDirect, 0) << count;
    }
    LineInSta twoWay = lineWith(2);
    QList<int> shown;
    // Reading before each toggle, three toggles from 0 show lids 1, 2, 1.
    for (int i = 0; i < 3; ++i) {
        shown.append(twoWay.getShowDire()->lid);
        EXPECT_TRUE(twoWay.toggleDirect());
    }
    EXPECT_EQ(shown, (QList<int>{1, 2, 1}));

    // A curDirect out of range, above or below, shows nothing.
    twoWay.curDirect = 2;
    EXPECT_EQ(twoWay.getShowDire(), nullptr);
    twoWay.curDirect = -1;
    // std::as_const reaches the const overload of getShowDire, which must refuse the index as
    // well.
    EXPECT_EQ(std::as_const(twoWay).getShowDire(), nullptr);
    EXPECT_TRUE(twoWay.toggleDirect());  // any other value toggles back to the first
    EXPECT_EQ(twoWay.curDirect, 0);
}

TEST(LineStationRecordsTest, LinesWithAFavouriteDirectionSortFirstInTheirOrder)
{
    const LineInSta plainA = lineWith(2);
    const LineInSta plainB = lineWith(1);
    // Lines without a favourite compare equal whatever their number of directions.
    EXPECT_EQ(plainA.compare(plainB), 0);
    EXPECT_EQ(plainB.compare(plainA), 0);
    const LineInSta fav = lineWith(2, {false, true});
    // A favourite in the second direction is enough to sort first: -1 against a plain line, 1 the
    // other way round.
    EXPECT_EQ(fav.compare(plainA), -1);
    EXPECT_EQ(plainA.compare(fav), 1);
    EXPECT_FALSE(LineInSta::isFav({}));

    QList<LineInSta> lines;
    const QList<bool> favourite = {false, true, false, true, false};
    for (int i = 0; i < favourite.size(); ++i) {
        LineInSta line = lineWith(1, {favourite[i]});
        line.name = QString::number(i);
        lines.append(line);
    }
    LineInSta::sortByFavourite(lines);
    QStringList order;
    for (const LineInSta& line : lines)
        order.append(line.name);
    EXPECT_EQ(order, (QStringList{"1", "3", "0", "2", "4"}));
}

TEST(LineStationRecordsTest, StaticLineCollectsItsStationsInOrder)
{
    StationTypePosWithLineMsg line;
    EXPECT_TRUE(line.stations.isEmpty());
    StationTypePos a;
    a.name = QStringLiteral("东站");
    StationTypePos b;
    b.name = QStringLiteral("西站");
    // Each call appends, so the stations stand in call order.
    line.initWithStationTypePos(a);
    line.initWithStationTypePos(b);
    ASSERT_EQ(line.stations.size(), 2);
    EXPECT_EQ(line.stations[1].name, QStringLiteral("西站"));
}

}  // namespace

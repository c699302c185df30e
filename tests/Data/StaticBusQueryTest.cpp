/*
 * Checks the query methods of FMDBCityStaticBusData against fixture data imported before each
 * test: line search by typed text, station search by name or pinyin, a line and its stops by id,
 * opposite lines and stations, lines through a station, and nearby stations. The helpers ids,
 * describe and countStatements turn results into ordered strings or a statement count, so each
 * expectation checks both content and order. The last test checks the nearby search against a
 * plain SQL scan of randomly generated stations.
 */
#include <sqlcipher/sqlite3.h>

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include "tests/Data/StaticBusFixture.h"

namespace {

class QueryTest : public StaticBusFixture {
protected:
    // The base setup runs first, then the fixture import, and db is created only after the import,
    // so every test queries the same freshly imported data.
    void SetUp() override
    {
        StaticBusFixture::SetUp();
        importFixture();
        db = std::make_unique<FMDBCityStaticBusData>();
    }
    std::unique_ptr<FMDBCityStaticBusData> db;
};

// Keeps the result order, so comparing these lists checks which lines came back and also their
// order.
QStringList ids(const QList<BaseCityBusLine>& lines)
{
    QStringList out;
    for (const BaseCityBusLine& l : lines)
        out.append(l._id);
    return out;
}

TEST_F(QueryTest, LineSearchMatchesTheTypedTextOrderedByLineNumber)
{
    const QList<BaseCityBusLine> twelve = db->selectLineWithLineName(QStringLiteral("12"));
    EXPECT_EQ(ids(twelve), (QStringList{"101", "102", "201", "202", "301"}));
    ASSERT_EQ(twelve.size(), 5);
    EXPECT_EQ(twelve[0].name, QStringLiteral("12路"));
    EXPECT_EQ(twelve[0].lastStationName, QStringLiteral("市政府"));
    EXPECT_TRUE(twelve[4].lastStationName.isNull());  // one stop: no last station

    struct Case {
        QString typed;
        QStringList ids;
    };
    // The typed text acts as a LIKE pattern, so % and _ are wildcards; for example "5%6" matches
    // only "5路,6路" because % spans "路,". Empty text matches all eight lines, and text containing
    // quotes matches nothing rather than every line.
    const Case cases[] = {
        {QStringLiteral("路"), {"401", "101", "102", "301"}},
        {QStringLiteral(""), {"501", "601", "401", "101", "102", "201", "202", "301"}},
        {QStringLiteral("_"), {"601", "401", "101", "102", "201", "202", "301"}},  // any one character
        {QStringLiteral("5%6"), {"401"}},
        {QStringLiteral("k1"), {"201", "202"}},  // LIKE ignores ASCII case
        {QStringLiteral("'"), {}},
        {QStringLiteral("') or 1=1 --"), {}},
    };
    // Streaming the typed text names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(ids(db->selectLineWithLineName(c.typed)), c.ids) << c.typed.toStdString();
}

TEST_F(QueryTest, StationSearchGivesOneRowPerName)
{
    // "zhan" matches by pinyin; the two stops named 火车站 collapse into one row, so three names come
    // back.
    const QList<StationTypePos> byPinyin = db->selectStationWithStationName(QStringLiteral("zhan"));
    QStringList names;
    for (const StationTypePos& s : byPinyin)
        names.append(s.name);
    EXPECT_EQ(names, (QStringList{"东站", "火车站", "远郊站"}));
    // Two stops are called 火车站: one row, the one stored first.
    EXPECT_EQ(byPinyin[1].stationId, 1001);
    EXPECT_EQ(byPinyin[1].pinyin, QStringLiteral("huochezhan"));
    EXPECT_EQ(byPinyin[1].lon, QStringLiteral("120.1"));
    EXPECT_EQ(byPinyin[1].lat, QStringLiteral("30.2"));

    // With 0, "广场" finds a station by part of its name; with 1, the same text finds nothing
    // because the whole name must match.
    EXPECT_EQ(db->selectStationWithStationName(QStringLiteral("广场"), 0).size(), 1);
    EXPECT_TRUE(db->selectStationWithStationName(QStringLiteral("广场"), 1).isEmpty());  // exact name only
    // A quote inside the name must be matched as text.
    const QList<StationTypePos> quoted = db->selectStationWithStationName(QStringLiteral("李家'桥"), 1);
    ASSERT_EQ(quoted.size(), 1);
    EXPECT_EQ(quoted[0].stationId, 1005);
    // A station stored without a position comes back with an empty lon.
    const QList<StationTypePos> noPosition = db->selectStationWithStationName(QStringLiteral("西湖"), 1);
    ASSERT_EQ(noPosition.size(), 1);
    EXPECT_TRUE(noPosition[0].lon.isEmpty());
}

TEST_F(QueryTest, LineByIdGivesItsStopsInOrder)
{
    const StationTypePosWithLineMsg line = db->selectLineWithLineID(QStringLiteral("102"));
    EXPECT_EQ(line.LineID, QStringLiteral("102"));
    EXPECT_EQ(line.LineName, QStringLiteral("12路"));
    EXPECT_EQ(line.LineFirstTime, QStringLiteral("06:10"));
    EXPECT_EQ(line.LineLastTime, QStringLiteral("22:10"));
    EXPECT_EQ(line.LinePrice, QStringLiteral("2元"));
    QStringList stops;
    for (const StationTypePos& s : line.stations)
        stops.append(QStringLiteral("%1 %2 %3,%4").arg(s.stationId).arg(s.name, s.lon, s.lat));
    EXPECT_EQ(stops,
              (QStringList{"1004 市政府 120.105,30.202", "1003 人民广场 120.103,30.201", "1001 火车站 120.1,30.2"}));

    const StationTypePosWithLineMsg oneTime = db->selectLineWithLineID(QStringLiteral("201"));
    EXPECT_EQ(oneTime.LineFirstTime, QStringLiteral("07:00"));
    EXPECT_TRUE(oneTime.LineLastTime.isEmpty());
    EXPECT_EQ(oneTime.LinePrice, QStringLiteral("3"));

    // Unknown, empty and quote-injected ids all yield an empty result with no id and no stops.
    for (const char* unknown : {"999", "", "101' or '1'='1"}) {
        const StationTypePosWithLineMsg none = db->selectLineWithLineID(QString::fromLatin1(unknown));
        EXPECT_TRUE(none.stations.isEmpty()) << unknown;
        EXPECT_TRUE(none.LineID.isEmpty()) << unknown;
    }
}

TEST_F(QueryTest, OppositeDirectionAndStation)
{
    struct Line {
        const char* id;
        const char* opposite;
    };
    // 101/102 and 201/202 are pairs in both directions; 301, unknown ids and non-numeric ids yield
    // a null string, because fromLatin1(nullptr) is null.
    const Line lines[] = {{"101", "102"},   {"102", "101"},   {"201", "202"}, {"202", "201"},       {"301", nullptr},
                          {"999", nullptr}, {"abc", nullptr}, {"", nullptr},  {"101 or 1", nullptr}};
    for (const Line& l : lines)
        EXPECT_EQ(db->selectOppositeLineIDWithLineID(QString::fromLatin1(l.id)), QString::fromLatin1(l.opposite))
            << l.id;
    // A line absent from the file: its opposite is the id minus one.
    EXPECT_EQ(db->selectOppositeLineIDWithLineID(QStringLiteral("302")), QStringLiteral("301"));

    struct Station {
        const char* lineId;
        const char* lineName;
        const char* station;
        const char* opposite;
    };
    const Station stations[] = {
        {"101", "12路", "人民广场", "1003"},    {"202", "K12", "李家'桥", "1005"}, {"102", "12路", "火车站", "1001"},
        {"301", "夜12路", "人民广场", nullptr}, {"101", "12路", "东站", nullptr},
    };
    for (const Station& s : stations)
        EXPECT_EQ(db->selectOppositeStationIDWithLineID(QString::fromLatin1(s.lineId), QString::fromUtf8(s.lineName),
                                                        QString::fromUtf8(s.station)),
                  QString::fromLatin1(s.opposite))
            << s.lineId << s.station;
}

// Formats each line as "name: lid@sid from-to first-last latest" per direction. An empty last time
// shows as "07:00-".
QString describe(const QList<LineInSta>& lines)
{
    QStringList out;
    for (const LineInSta& line : lines) {
        QStringList dires;
        for (const Dire& d : line.dire)
            dires.append(QStringLiteral("%1@%2 %3-%4 %5-%6 %7")
                             .arg(d.lid)
                             .arg(d.sid)
                             .arg(d.from, d.to, d.firstTime, d.lastTime)
                             .arg(d.latest));
        // Sorting the directions within a line lets the expected text ignore their order, while
        // the order of the lines themselves is still checked.
        dires.sort();
        out.append(line.name + QStringLiteral(": ") + dires.join(QStringLiteral("; ")));
    }
    return out.join(QLatin1Char('\n'));
}

TEST_F(QueryTest, LinesThroughAStationAreGroupedPerLine)
{
    EXPECT_EQ(describe(db->searchLinepassWithStationName(QStringLiteral("火车站"))),
              QStringLiteral("5路,6路: 401@1002 火车站-市政府 06:30-20:30 -1\n"
                             "12路: 101@1001 火车站-市政府 06:00-22:00 -1; 102@1001 市政府-火车站 06:10-22:10 -1\n"
                             "K12: 201@1001 火车站-东站 07:00- -1; 202@1001 东站-火车站 07:00-21:00 -1"));
    // The night line stops here with a single stop and is left out; the nameless line sorts first.
    EXPECT_EQ(describe(db->searchLinepassWithStationName(QStringLiteral("人民广场"))),
              QStringLiteral(": 501@1003 人民广场-东站 08:00-18:00 -1\n"
                             "12路: 101@1003 火车站-市政府 06:00-22:00 -1; 102@1003 市政府-火车站 06:10-22:10 -1"));
    EXPECT_EQ(describe(db->searchLinepassWithStationName(QStringLiteral("李家'桥"))),
              QStringLiteral("观光线: 601@1005 李家'桥-西湖 09:00-17:00 -1\n"
                             "K12: 201@1005 火车站-东站 07:00- -1; 202@1005 东站-火车站 07:00-21:00 -1"));
    EXPECT_TRUE(db->searchLinepassWithStationName(QStringLiteral("无此站")).isEmpty());
}

TEST_F(QueryTest, LinesThroughAStationWithTheirEnds)
{
    // Station 1005 lies on 201, 202 and 601; the first row carries that line's end stations,
    // direction, pinyin, empty last time and price.
    const QList<BaseCityBusLine> byId = db->selectLineWithStationID(QStringLiteral("1005"));
    EXPECT_EQ(ids(byId), (QStringList{"201", "202", "601"}));
    ASSERT_EQ(byId.size(), 3);
    EXPECT_EQ(byId[0].firstStationName, QStringLiteral("火车站"));
    EXPECT_EQ(byId[0].lastStationName, QStringLiteral("东站"));
    EXPECT_EQ(byId[0].direType, 1);
    EXPECT_EQ(byId[0].pinyin, QStringLiteral("K12"));
    EXPECT_TRUE(byId[0].lastTime.isEmpty());
    EXPECT_EQ(byId[1].price, QStringLiteral("3"));

    EXPECT_EQ(ids(db->selectLineWithStationName(QStringLiteral("火车站"))),
              (QStringList{"101", "102", "201", "202", "401"}));
    const FMDBCityStaticBusData::FirstAndLastStation night
        = db->selectFirstStationAndLastStationWithLineID(QStringLiteral("301"));
    EXPECT_EQ(night.firstStationName, QStringLiteral("人民广场"));
    EXPECT_EQ(night.lastStationName, QStringLiteral("人民广场"));
    EXPECT_TRUE(db->selectLineWithStationID(QStringLiteral("4242")).isEmpty());
}

// Installs a SQLite trace that increments count each time a statement starts, runs the callback,
// then removes the trace with mask 0. Removing it before returning matters because the callback
// writes through a pointer to this stack variable.
int countStatements(FMDBCityStaticBusData& data, const std::function<void()>& run)
{
    int count = 0;
    sqlite3_trace_v2(
        data.dbFile().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* c, void*, void*) {
            ++*static_cast<int*>(c);
            return 0;
        },
        &count);
    run();
    sqlite3_trace_v2(data.dbFile().handle(), 0, nullptr, nullptr);
    return count;
}

TEST_F(QueryTest, NearbyStationsOnePerNameNearestFirst)
{
    QList<PoiListItem> near;
    // The nearby search must answer with a single statement.
    EXPECT_EQ(countStatements(*db, [&] { near = db->searchNearByStationWithLat(30.2, 120.1); }), 1);
    QStringList found;
    for (const PoiListItem& item : near)
        found.append(QStringLiteral("%1 %2").arg(item._id, item.name));
    // 东站 is 0.015° east, 西湖 has no position, 远郊站 is far away.
    EXPECT_EQ(found, (QStringList{"1001 火车站", "1003 人民广场", "1004 市政府", "1005 李家'桥"}));
    ASSERT_FALSE(near.isEmpty());
    EXPECT_EQ(near[0].pos, (QList<double>{120.1, 30.2}));

    // A zero latitude or longitude returns empty without running any statement.
    for (const auto& [lat, lon] : {std::pair{0.0, 120.1}, std::pair{30.2, 0.0}, std::pair{0.0, 0.0}})
        EXPECT_EQ(countStatements(*db, [&] { EXPECT_TRUE(db->searchNearByStationWithLat(lat, lon).isEmpty()); }), 0);
}

// The nearby query must answer exactly what a plain statement (a scan of every station, each
// name's nearest stop picked by a subquery) answers, including which stop of a name is chosen
// and the order of equal distances.
TEST_F(QueryTest, NearbyAnswersWhatThePlainScanAnswers)
{
    // Seed 7 makes the data repeatable: 120 names, each with one to three stops. Ids are 5000 +
    // n*4 + k with k below 3, so they never collide; for example n=2, k=1 gives 5009.
    QJsonArray groups;
    QRandomGenerator random(7);
    for (int n = 0; n < 120; ++n) {
        QJsonArray stops;
        for (int k = 0; k < 1 + int(random.bounded(3)); ++k) {
            QJsonArray gps;
            gps.append(120.1 + random.bounded(40) * 0.001);  // a coarse grid: many equal distances
            // About one stop in ten gets only a longitude, so stops without a position are
            // covered.
            if (random.bounded(10) != 0)
                gps.append(30.2 + random.bounded(40) * 0.001);
            stops.append(QJsonObject{{"id", QString::number(5000 + n * 4 + k)}, {"gps", gps}});
        }
        groups.append(QJsonObject{{"n", QStringLiteral("站%1").arg(n)}, {"py", "z"}, {"stas", stops}});
    }
    FMDBCityStaticBusData importer;
    ASSERT_TRUE(importer.insertAllStationData(groups));

    Database plain = raw();
    int compared = 0;
    // Walks a grid of about 14 × 13 query points in steps of 0.0037 and 0.0041 degrees, covering
    // the generated stations.
    for (double lat = 30.195; lat < 30.245; lat += 0.0037) {
        for (double lon = 120.095; lon < 120.145; lon += 0.0041) {
            // Keeps stations within 0.01° in both axes. For each name, the subquery keeps the stop
            // with the smallest |Δlat|+|Δlon|, ties broken by rowid. Results are ordered by that
            // distance and then by name, capped at 20.
            const QString sql
                = QStringLiteral("select * from t_station s where abs(lat - %1) < 0.01 and abs(lon - %2) < 0.01 "
                                 "and rowid = (select rowid from t_station t where t.name = s.name "
                                 "and abs(t.lat - %1) < 0.01 and abs(t.lon - %2) < 0.01 "
                                 "order by abs(t.lat - %1) + abs(t.lon - %2), rowid limit 1) "
                                 "order by abs(lat - %1) + abs(lon - %2), name limit 20")
                      .arg(QString::number(lat, 'f', 6), QString::number(lon, 'f', 6));
            Statement st = plain.prepare(sql);
            QStringList expected;
            while (st.next())
                expected.append(st.text(QStringLiteral("id")));
            QStringList got;
            for (const PoiListItem& item : db->searchNearByStationWithLat(lat, lon))
                got.append(item._id);
            EXPECT_EQ(got, expected) << lat << "," << lon;
            EXPECT_LE(got.size(), 20);
            // Counts the points that reach the limit of 20, so the check below proves that the cap
            // and the tie order at the cut were both exercised.
            compared += expected.size() == 20 ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 10);  // the limit of 20 was reached at many of the points
}

}  // namespace

// Which stop of a name, and which order, the static database answers where several rows could:
// the answers must not depend on how the engine happens to walk its indexes.
#include <QJsonDocument>

#include "tests/Data/StaticBusFixture.h"

namespace {

// The rider stands at 30.2 N, 120.1 E. Distances are the sum of both differences.
//   甲站: 11 without a position, 12 at 0.008, 13 at 0.002, 14 at 0.005 (stored in that order)
//   乙站: 21 at 0.004
//   丙站: 31 without a position, its only stop
//   丁站: 41 and 42 at the same place, 0.003
// Lines: two directions of 1路 that pass 丁站 at its two stops (the one stored first passes
// the stop with the higher id), and the loop 环线 that starts and ends at 甲站.
const char* const kDocument = R"({"success": 1, "result": {
  "line": [
    {"n": "1路", "t": 1, "py": "1lu", "dires": [
      {"dire": 1, "id": "701", "time": ["06:00", "22:00"], "stas": [{"id": "42"}, {"id": "21"}]},
      {"dire": 2, "id": "702", "time": ["06:30", "22:30"], "stas": [{"id": "21"}, {"id": "41"}]}]},
    {"n": "环线", "t": 1, "py": "huanxian", "dires": [
      {"dire": 1, "id": "801", "time": ["07:00", "19:00"], "stas": [{"id": "11"}, {"id": "21"}, {"id": "14"}]}]}
  ],
  "station": [
    {"n": "甲站", "t": 0, "py": "jiazhan", "stas": [{"id": "11", "gps": [120.1]}, {"id": "12", "gps": [120.108, 30.2]},
      {"id": "13", "gps": [120.1, 30.202]}, {"id": "14", "gps": [120.105, 30.2]}]},
    {"n": "乙站", "t": 0, "py": "yizhan", "stas": [{"id": "21", "gps": [120.104, 30.2]}]},
    {"n": "丙站", "t": 0, "py": "bingzhan", "stas": [{"id": "31", "gps": []}]},
    {"n": "丁站", "t": 0, "py": "dingzhan", "stas": [{"id": "41", "gps": [120.103, 30.2]},
      {"id": "42", "gps": [120.103, 30.2]}]}
  ]}})";

class StopChoiceTest : public StaticBusFixture {
protected:
    void SetUp() override
    {
        StaticBusFixture::SetUp();
        const QJsonObject result
            = QJsonDocument::fromJson(kDocument).object().value(QLatin1String("result")).toObject();
        FMDBCityStaticBusData importer;
        ASSERT_TRUE(importer.insertAllLineStationData(result.value(QLatin1String("line")).toArray()));
        ASSERT_TRUE(importer.insertAllStationData(result.value(QLatin1String("station")).toArray()));
        reader = std::make_unique<FMDBCityStaticBusData>();
    }

    std::unique_ptr<FMDBCityStaticBusData> reader;
};

QStringList stationRows(const QList<StationTypePos>& found)
{
    QStringList out;
    for (const StationTypePos& s : found)
        out.append(QStringLiteral("%1 %2").arg(s.name).arg(s.stationId));
    return out;
}

TEST_F(StopChoiceTest, StationSearchTakesTheFirstStoredStopWithAPosition)
{
    struct Case {
        const char* typed;
        int options;
        QStringList expected;
    };
    const Case cases[] = {
        {"站", 0, {"丁站 41", "丙站 31", "乙站 21", "甲站 12"}},
        {"zhan", 0, {"丁站 41", "丙站 31", "乙站 21", "甲站 12"}},
        {"甲站", 1, {"甲站 12"}},
        {"丙站", 1, {"丙站 31"}},  // no stop has a position: the first stored
    };
    for (const Case& c : cases)
        EXPECT_EQ(stationRows(reader->selectStationWithStationName(QString::fromUtf8(c.typed), c.options)), c.expected)
            << c.typed;
    const QList<StationTypePos> jia = reader->selectStationWithStationName(QStringLiteral("甲站"), 1);
    ASSERT_EQ(jia.size(), 1);
    EXPECT_EQ(jia[0].lon, QStringLiteral("120.108"));
    EXPECT_EQ(jia[0].lat, QStringLiteral("30.2"));
}

TEST_F(StopChoiceTest, NearbySearchTakesEachNamesNearestStopOrderedByItsDistance)
{
    QStringList found;
    for (const PoiListItem& item : reader->searchNearByStationWithLat(30.2, 120.1))
        found.append(QStringLiteral("%1 %2").arg(item.name, item._id));
    // 丁站's two stops are equally near: the first stored. 丙站 has no position.
    EXPECT_EQ(found, (QStringList{"甲站 13", "丁站 41", "乙站 21"}));
}

QStringList directions(const QList<LineInSta>& lines)
{
    QStringList out;
    for (const LineInSta& line : lines) {
        for (const Dire& d : line.dire)
            out.append(QStringLiteral("%1 %2@%3 %4-%5").arg(line.name).arg(d.lid).arg(d.sid).arg(d.from, d.to));
    }
    return out;
}

TEST_F(StopChoiceTest, LinesThroughAStationInStoredOrderOncePerDirection)
{
    EXPECT_EQ(directions(reader->searchLinepassWithStationName(QStringLiteral("丁站"))),
              (QStringList{"1路 701@42 丁站-乙站", "1路 702@41 乙站-丁站"}));
    // The loop starts and ends at 甲站: listed once, at its first stop there.
    EXPECT_EQ(directions(reader->searchLinepassWithStationName(QStringLiteral("甲站"))),
              (QStringList{"环线 801@11 甲站-甲站"}));
    EXPECT_EQ(directions(reader->searchLinepassWithStationName(QStringLiteral("乙站"))),
              (QStringList{"环线 801@21 甲站-甲站", "1路 701@21 丁站-乙站", "1路 702@21 乙站-丁站"}));
}

}  // namespace

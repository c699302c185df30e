/*
 * Tests the place records: the app's sphere distance, reading a nearby reply into Poi items, how a
 * PoiListItem measures its distance from the rider's fix, the nearest-first ordering and name
 * ordering of InputDisplayItem, and reading a single place with its live parts. RiderAt writes the
 * rider's position into DataContext's shared state for one scope and writes 0 back when it ends.
 * This makes each distance test depend on the order in which those scopes open and close.
 */
#include <gtest/gtest.h>

#include "Classes/Data/DataContext.h"
#include "Classes/Data/GeoDistance.h"
#include "Classes/Data/Model/InputDisplayItem.h"
#include "Classes/Data/Model/Poi.h"
#include "Classes/Data/Model/SinglePoi.h"
#include "tests/Data/FixtureJson.h"

namespace {

// Puts the rider somewhere for one test and takes the fix away again.
class RiderAt {
public:
    RiderAt(double lat, double lon)
    {
        DataContext::setCurrentLat(lat);
        DataContext::setCurrentLon(lon);
    }
    ~RiderAt()
    {
        DataContext::setCurrentLat(0);
        DataContext::setCurrentLon(0);
    }
};

// With 0.01° of latitude at 1113.19 m, the sphere has about 111319 m per degree, which is a radius
// of roughly 6378 km. The same 0.01° of longitude at latitude 31° shrinks by cos 31° ≈ 0.857,
// giving 954.19 m. Swapping the two points gives the same distance.
TEST(PlaceRecordsTest, DistanceOnTheAppsSphere)
{
    struct Case {
        double lat1, lon1, lat2, lon2, metres;
    };
    const Case cases[] = {
        {31.0, 121.0, 31.0, 121.0, 0.0},
        {31.0, 121.0, 31.0, 121.01, 954.19},
        {31.0, 121.0, 31.01, 121.0, 1113.19},
        {31.01, 121.0, 31.0, 121.0, 1113.19},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GeoDistance::getDisFromLat1(c.lat1, c.lon1, c.lat2, c.lon2), c.metres, 0.01) << c.lat2;
}

TEST(PlaceRecordsTest, NearbyReplyBecomesPlaces)
{
    // Positions are read as longitude then latitude. The second entry lacks category, position and
    // distance, so these come back as a null string, an empty list and 0.
    const Poi poi = Poi::initWithDictionary(fixtureResult("nearby_stations.json").toArray());
    ASSERT_EQ(poi.list.size(), 2);
    EXPECT_EQ(poi.list[0].category, QStringLiteral("bus"));
    EXPECT_EQ(poi.list[0]._id, QStringLiteral("11"));
    EXPECT_EQ(poi.list[0].name, QStringLiteral("人民广场"));
    EXPECT_EQ(poi.list[0].pos, (QList<double>{121.0, 31.0}));
    EXPECT_DOUBLE_EQ(poi.list[0].distance, 0.35);
    EXPECT_TRUE(poi.list[1].category.isNull());
    EXPECT_TRUE(poi.list[1].pos.isEmpty());
    EXPECT_EQ(poi.list[1].distance, 0.0);
    EXPECT_TRUE(poi.category.isEmpty());

    EXPECT_TRUE(Poi::initWithDictionary(QJsonArray()).list.isEmpty());
    // Wrapping an existing item list back into a Poi keeps both items.
    EXPECT_EQ(Poi::initWithArrayPoiListItemArray(poi.list).list.size(), 2);
}

TEST(PlaceRecordsTest, LocalPlaceMeasuresItsDistanceOnlyWithBothPositions)
{
    // Longitude 121.01, latitude 31.0. From the rider at 31.0, 121.0 this is 954.19 m, which the
    // item stores in kilometres as 0.95419.
    const QList<double> place{121.01, 31.0};
    {
        const RiderAt rider(31.0, 121.0);
        const PoiListItem item = PoiListItem::initWithWithId(QStringLiteral("5"), QStringLiteral("东站"), place);
        EXPECT_EQ(item._id, QStringLiteral("5"));
        EXPECT_EQ(item.name, QStringLiteral("东站"));
        EXPECT_NEAR(item.distance, 0.95419, 1e-5);
        EXPECT_EQ(PoiListItem::initWithWithId({}, {}, {121.0, 1.0}).distance, 0.0);  // place without a fix
        EXPECT_EQ(PoiListItem::initWithWithId({}, {}, {121.0}).distance, 0.0);       // no position at all
    }
    {
        const RiderAt rider(1.0, 121.0);
        EXPECT_EQ(PoiListItem::initWithWithId({}, {}, place).distance, 0.0);
    }
    // Never located: the stored 0 reads as "no fix"
    EXPECT_EQ(DataContext::currentLat(), 1.0);
    EXPECT_EQ(PoiListItem::initWithWithId({}, {}, place).distance, 0.0);
}

// Builds a display row that carries only a name and a distance, so that these two fields alone
// decide each comparison.
InputDisplayItem item(const char* name, double distance)
{
    InputDisplayItem i;
    i.itemName = QString::fromUtf8(name);
    i.distance = distance;
    return i;
}

// Rows sort by rising distance, and a distance of 0 counts as unmeasured and goes last. Rows with
// equal distances keep their input order, so a stays before c and z1 before z2.
TEST(PlaceRecordsTest, NearbyRowsSortNearestFirstAndUnmeasuredLast)
{
    QList<InputDisplayItem> rows{item("a", 3.0), item("z1", 0.0), item("b", 1.0), item("c", 3.0), item("z2", 0.0)};
    InputDisplayItem::sortWithDistance(rows);
    QStringList order;
    for (const InputDisplayItem& row : rows)
        order.append(row.itemName);
    EXPECT_EQ(order, (QStringList{"b", "a", "c", "z1", "z2"}));

    struct Case {
        double mine, theirs;
        int expected;
    };
    // The answers never say "same"; the sort above keeps its own strict order.
    const Case cases[] = {{1, 2, -1}, {2, 1, 1}, {2, 2, 1}, {0, 2, -1}, {2, 0, -1}, {0, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(item("", c.mine).compareWithDistance(item("", c.theirs)), c.expected) << c.mine << " vs " << c.theirs;
    }
}

// Names compare by their leading number: 2路 comes before 12路. Equal numbers, as in 12 and 12路,
// answer 1. A name with no leading digit answers -1 in both directions, as the 夜1 and 3 pair
// shows. A leading space or minus sign does not stop " 7" from sorting after "-3".
TEST(PlaceRecordsTest, NameOrderByLeadingNumber)
{
    struct Case {
        const char* mine;
        const char* theirs;
        int expected;
    };
    const Case cases[] = {
        {"2路", "12路", -1}, {"12路", "2", 1}, {"12", "12路", 1}, {"夜1", "3", -1},
        {"3", "夜1", -1},    {"x", "y", -1},   {" 7", "-3", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item(c.mine, 0).compare(item(c.theirs, 0)), c.expected) << c.mine << " vs " << c.theirs;
}

}  // namespace

namespace {

// souceid is read from a text of digits in the fixture. A dynamic part holding only web still
// exists, with its bicycle counts at 0.
TEST(PlaceRecordsTest, SinglePlaceWithItsLiveParts)
{
    const SinglePoi poi = SinglePoi::initWithDictionary(fixtureObject(QStringLiteral("single_poi.json")));
    EXPECT_EQ(poi.category, QStringLiteral("bike"));
    EXPECT_EQ(poi._id, QStringLiteral("305"));
    EXPECT_EQ(poi.name, QStringLiteral("东湖公共自行车站"));
    EXPECT_EQ(poi.pos, (QList<double>{121.4821, 31.2355}));
    EXPECT_EQ(poi.area, QStringLiteral("东湖区"));
    EXPECT_EQ(poi.souceid, 12);  // a text of digits
    EXPECT_EQ(poi.addr, QStringLiteral("东湖路18号"));
    EXPECT_EQ(poi.tel, (QStringList{QStringLiteral("021-5555 0101"), QStringLiteral("021-5555 0102")}));
    EXPECT_EQ(poi.summary, QStringLiteral("全天开放"));
    // "dynamic" with only "web": the bicycle part is there with no docks.
    ASSERT_TRUE(poi.dynamic.has_value());
    EXPECT_EQ(poi.dynamic->bicycle.all_seat, 0);
    EXPECT_EQ(poi.dynamic->bicycle.in_seat, 0);
    EXPECT_EQ(poi.dynamic->web.title, QStringLiteral("租还指南"));
    EXPECT_EQ(poi.dynamic->web.url, QStringLiteral("http://example.invalid/bike.html"));

    const SinglePoi bare = SinglePoi::initWithDictionary(
        jsonObject(R"({"id": 9, "name": "x", "tel": [], "dynamic": null,
                       "summary": null})"));
    // A dynamic of null means no dynamic part at all. A missing souceid reads as 0, and a null
    // summary reads as empty.
    EXPECT_FALSE(bare.dynamic.has_value());
    EXPECT_EQ(bare.souceid, 0);
    EXPECT_TRUE(bare.tel.isEmpty());
    EXPECT_TRUE(bare.summary.isEmpty());

    const PoiDynamicInfo bikes = PoiDynamicInfo::initWithDictionary(
        jsonObject(R"({"bicycle": {"all_seat": "30", "in_seat": 12}})"));
    // all_seat arrives as the text "30" and in_seat as a number; both read as integers. A missing
    // web part leaves an empty url.
    EXPECT_EQ(bikes.bicycle.all_seat, 30);
    EXPECT_EQ(bikes.bicycle.in_seat, 12);
    EXPECT_TRUE(bikes.web.url.isEmpty());
}

}  // namespace

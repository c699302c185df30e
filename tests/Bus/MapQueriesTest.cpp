/*
 * Tests the place search and the walking-distance query twice. The first pass uses in-process
 * fakes that record each search's option and let the test answer it by request number. The second
 * pass runs over HTTP against a city simulator. The place query must ask for one page of ten and
 * hand its block both found places and error codes. The walking query must pass each answered
 * distance with the caller's flag to its delegate, and stay silent on errors, on answers with no
 * route and for a starting point the test names as without a fix. Answers arrive asynchronously,
 * so every check waits with TestSupport::waitUntil before asserting.
 */
#include <gtest/gtest.h>

#include "Classes/Bus/GetBaiduPoi.h"
#include "Classes/Bus/GetWalkDistance.h"
#include "tests/Services/MapScreensSupport.h"
#include "Platform/Core/Config.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "tests/support/TestSupport.h"

namespace {

// Records every (metres, isUp) pair the query hands its delegate, in arrival order, so a test can
// compare the whole sequence at once.
class Distances : public QObject, public CallBackDelegate {
public:
    QList<std::pair<double, bool>> heard;
    void callBackWithDistance(double metres, bool isUp) override { heard.append({metres, isUp}); }
};

// Builds a walking result holding one route line of the given length; the test's answers of 250
// and 1234 come back to the delegate as 250.0 and 1234.0.
WalkingRouteResult routeOf(int metres)
{
    WalkingRouteLine line;
    line.distance = metres;
    WalkingRouteResult result;
    result.routes.append(line);
    return result;
}

TEST(GetBaiduPoi, AsksOnePageOfTenAndHandsEveryAnswerToTheBlock)
{
    FakeMapSearchesInstall fakes;
    GetBaiduPoi query;
    QList<std::pair<int, int>> heard;  // places, error
    query.onClickOKWithCityName("嵘洲市", "公园", 0, [&](const QList<PoiInfo>& places, int error) {
        heard.append({int(places.size()), error});
    });
    // One search object exists after the first call; the second call below reuses it, which is why
    // its answer is sent to asked.last().
    ASSERT_EQ(fakes.placeSearches.size(), 1);
    auto* search = fakes.placeSearches.first();
    ASSERT_EQ(search->asked.size(), 1);
    const CitySearchOption& asked = search->asked.first().option;
    EXPECT_EQ(asked.city, "嵘洲市");
    EXPECT_EQ(asked.keyword, "公园");
    EXPECT_EQ(asked.pageIndex, 0);
    EXPECT_EQ(asked.pageCapacity, 10);

    PoiResult page;
    page.poiInfoList = {PoiInfo{"p1", "滨江公园", "", "", "公园", {30.1, 120.2}}};
    // The fake matches an answer to its request by the number it gave that request, so the pending
    // call is the one that completes.
    search->respond(search->asked.first().number, page);
    TestSupport::waitUntil([&] { return !heard.isEmpty(); });
    ASSERT_EQ(heard.size(), 1);
    // A success reaches the block as one place with error 0.
    EXPECT_EQ(heard.first(), std::make_pair(1, 0));

    // A failure reaches the block too, with the kit's code.
    query.onClickOKWithCityName("嵘洲市", "无此地", 0, [&](const QList<PoiInfo>& places, int error) {
        heard.append({int(places.size()), error});
    });
    // An empty result with MapSearchResultNotFound reaches the block as zero places and that code
    // as an int.
    search->respond(search->asked.last().number, {}, MapSearchResultNotFound);
    TestSupport::waitUntil([&] { return heard.size() == 2; });
    EXPECT_EQ(heard.last(), std::make_pair(0, int(MapSearchResultNotFound)));
}

TEST(GetWalkDistance, TwoQueriesReportTheirOwnFlagsAndFailuresStaySilent)
{
    FakeMapSearchesInstall fakes;
    Distances listener;
    // Each query object gets its own route search, created in call order, so routeSearches[i]
    // belongs to the i-th query below.
    GetWalkDistance up, down, failing, empty;
    for (GetWalkDistance* q : {&up, &down, &failing, &empty})
        q->setDelegate(&listener);
    up.getDistanceWithFromLat(30.10, 120.10, 30.11, 120.11, true);
    down.getDistanceWithFromLat(30.20, 120.20, 30.21, 120.21, false);
    failing.getDistanceWithFromLat(30.30, 120.30, 30.31, 120.31, true);
    empty.getDistanceWithFromLat(30.40, 120.40, 30.41, 120.41, true);
    ASSERT_EQ(fakes.routeSearches.size(), 4);
    EXPECT_EQ(fakes.routeSearches[0]->asked.first().from, GeoCoordinate(30.10, 120.10));
    EXPECT_EQ(fakes.routeSearches[0]->asked.first().to, GeoCoordinate(30.11, 120.11));

    // The second query is answered before the first; the expected list shows the delegate hears
    // them in answer order, each keeping its own flag.
    fakes.routeSearches[1]->respond(1, routeOf(250));
    fakes.routeSearches[0]->respond(1, routeOf(1234));
    fakes.routeSearches[2]->respond(1, {}, MapSearchResultNotFound);
    fakes.routeSearches[3]->respond(1, {});  // no routes, no error
    // After two answers arrive, one more processEvents gives any stray call from the failing or
    // empty search a chance to land before the exact comparison.
    TestSupport::waitUntil([&] { return listener.heard.size() >= 2; });
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.heard, (QList<std::pair<double, bool>>{{250.0, false}, {1234.0, true}}));
}

TEST(GetWalkDistance, NoSearchFromAPointWithoutAFix)
{
    FakeMapSearchesInstall fakes;
    GetWalkDistance query;
    // An origin at (1, 1) still creates a route search object, but nothing is asked of it.
    query.getDistanceWithFromLat(1, 1, 30.1, 120.1, true);
    ASSERT_EQ(fakes.routeSearches.size(), 1);
    EXPECT_TRUE(fakes.routeSearches.last()->asked.isEmpty());
    // Each query makes a new search (the one before is gone).
    query.getDistanceWithFromLat(0, 120.1, 30.1, 120.1, true);
    ASSERT_EQ(fakes.routeSearches.size(), 2);
    EXPECT_TRUE(fakes.routeSearches.last()->asked.isEmpty());
}

// The same two queries over HTTP against the simulator's map service.
class MapQueriesOverSimulator : public ::testing::Test {
protected:
    // The shared Config is swapped for the simulator's so both queries reach its map service;
    // TearDown restores the saved copy before stopping the simulator, so later tests see the
    // original.
    void SetUp() override
    {
        citysim::SimOptions options;
        options.control = false;
        sim = std::make_unique<CitySim>(options);
        sim->city().geography();
        ASSERT_TRUE(sim->start());
        saved = Config::shared();
        Config::setShared(sim->appConfig());
    }
    void TearDown() override
    {
        Config::setShared(saved);
        sim->stop();
    }
    std::unique_ptr<CitySim> sim;
    Config saved;
};

TEST_F(MapQueriesOverSimulator, PlacesAndWalkingDistance)
{
    const Geography& geo = sim->city().geography();
    GetBaiduPoi places;
    QList<PoiInfo> found;
    int error = -1;
    places.onClickOKWithCityName(geo.cityName, "公园", 0, [&](const QList<PoiInfo>& list, int code) {
        found = list;
        error = code;
    });
    // Error starts at -1 so that any code, including success's 0, ends the wait; the 10 s limit
    // covers the HTTP round trip.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return error >= 0; }, 10000));
    EXPECT_EQ(error, 0);
    ASSERT_FALSE(found.isEmpty());
    // At most ten places come back, the page capacity the query asks for.
    EXPECT_LE(found.size(), 10);
    EXPECT_TRUE(found.first().name.contains("公园"));
    EXPECT_TRUE(found.first().pt.hasFix());

    Distances listener;
    GetWalkDistance walk;
    walk.setDelegate(&listener);
    const GeoCoordinate from{geo.centre.lat, geo.centre.lon};
    walk.getDistanceWithFromLat(from.latitude, from.longitude, found.first().pt.latitude,
                                found.first().pt.longitude, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listener.heard.isEmpty(); }, 10000));
    // A walk along streets is at least as long as the straight line.
    EXPECT_GE(listener.heard.first().first, Mercator::distanceMetres(from, found.first().pt) * 0.95);
    EXPECT_FALSE(listener.heard.first().second);

    // Off the map: no route, and no word to the delegate.
    GetWalkDistance off;
    off.setDelegate(&listener);
    // The target lies one degree north and east of the centre, where the simulator has no route.
    off.getDistanceWithFromLat(from.latitude, from.longitude, from.latitude + 1, from.longitude + 1, true);
    // The second "walking" log entry proves the simulator received this request; the 300 ms settle
    // then gives any reply time to reach the delegate, whose count must stay at one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sim->log().entriesFor("walking").size() >= 2; }, 10000));
    QElapsedTimer settle;
    settle.start();
    TestSupport::waitUntil([&] { return settle.elapsed() > 300; });
    EXPECT_EQ(listener.heard.size(), 1);
}

}  // namespace

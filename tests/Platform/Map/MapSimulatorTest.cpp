/*
 * These tests run the map kit's HTTP clients against a CitySim started on a temporary folder: the
 * reverse geocoder and walking route search, the tile loader, and the offline map manager. A final
 * test draws a MapView over the simulator's tiles into a screenshot. Each test starts its own
 * simulator and reads the base URL, stops and groups from it. Faults set through sim.faults()
 * under a path name change how the server answers that path. Delegate callbacks are appended to
 * plain lists, and TestSupport::waitUntil polls their sizes to wait for them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "Platform/Map/HttpMapSearches.h"
#include "Platform/Map/HttpOfflineMapManager.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/TileLoader.h"
#include "Platform/Map/TileSources.h"
#include "Platform/UI/UI.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/CitySim.h"
#include "tools/citysim/Geography.h"

namespace {

// The simulator with its map files in `folder` and a small offline range, quick to make.
citysim::SimOptions mapOptions(const QString& folder)
{
    citysim::SimOptions options;
    options.mapFolder = folder;
    options.offlineMinZoom = 12;
    options.offlineMaxZoom = 13;
    return options;
}

// Keeps every callback in arrival order with its error code, so one instance can serve both the
// geocoder and the route search, and the tests can wait on the list sizes.
struct Answers : public QObject, public ReverseGeocoderDelegate, public WalkingRouteSearchDelegate {
    QList<std::pair<ReverseGeoCodeResult, int>> addresses;
    QList<std::pair<WalkingRouteResult, int>> routes;
    void onGetReverseGeoCodeResult(ReverseGeocoder*, const ReverseGeoCodeResult& r, int e) override
    {
        addresses.append({r, e});
    }
    void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& r, int e) override
    {
        routes.append({r, e});
    }
};

// The kit's clients against the simulator's map service: an address for a station, a walk
// between two stations, and "nothing" far from the city.
TEST(MapSimulatorTest, GeocodingAndWalkingAgainstTheSimulator)
{
    QTemporaryDir dir;
    citysim::CitySim sim(mapOptions(dir.path()));
    ASSERT_TRUE(sim.start());
    sim.city().geography();
    const QUrl base(sim.baseUrl(citysim::SimServer::Map));
    const auto& stops = sim.city().stops;
    ASSERT_GT(stops.size(), 10);
    const GeoCoordinate a{stops[0].lat, stops[0].lon}, b{stops[5].lat, stops[5].lon};

    Answers answers;
    HttpReverseGeocoder geocoder(base);
    geocoder.setDelegate(&answers);
    // One at a time: of two questions in flight only the later one's answer may count.
    ASSERT_TRUE(geocoder.reverseGeocode(a));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.addresses.size() == 1; }, 20000));
    // The point (10, 10) lies far from the simulated city, so its answer is expected to be
    // MapSearchResultNotFound rather than an error.
    ASSERT_TRUE(geocoder.reverseGeocode({10, 10}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.addresses.size() == 2; }, 20000));
    EXPECT_EQ(answers.addresses[0].second, MapSearchNoError);
    EXPECT_FALSE(answers.addresses[0].first.address.isEmpty());
    EXPECT_FALSE(answers.addresses[0].first.addressDetail.streetName.isEmpty());
    EXPECT_EQ(answers.addresses[1].second, MapSearchResultNotFound);

    HttpWalkingRouteSearch walk(base);
    walk.setDelegate(&answers);
    ASSERT_TRUE(walk.walkingSearch(a, b));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.routes.size() == 1; }, 20000));
    ASSERT_EQ(answers.routes[0].second, MapSearchNoError);
    const WalkingRouteLine& line = answers.routes[0].first.routes.first();
    EXPECT_GT(line.distance, 0);
    ASSERT_FALSE(line.steps.isEmpty());
    // Step lengths are summed and compared with the line's total, with a tolerance of one metre
    // per step plus one; five steps, for example, may differ by up to 6 metres.
    int metres = 0;
    for (const WalkingStep& step : line.steps) {
        EXPECT_GE(step.direction, 0);
        // Only the twelve values 0 to 11 are accepted as a step direction.
        EXPECT_LE(step.direction, 11);
        EXPECT_GE(step.points.size(), 2);
        metres += step.distance;
    }
    EXPECT_NEAR(metres, line.distance, line.steps.size() + 1.0);
    // Walking at 1.25 m/s, as the service reckons.
    const int seconds = line.duration.hours * 3600 + line.duration.minutes * 60 + line.duration.seconds;
    EXPECT_NEAR(seconds, line.distance / 1.25, 1.0);
}

// Tiles that the map server holds without an answer take every place the map kit's client
// gives them: the rider's address and walk still go out and are answered while they wait.
TEST(MapSimulatorTest, TheRidersSearchesAreAnsweredWhileTheTilesHoldTheirPlaces)
{
    QTemporaryDir dir;
    citysim::CitySim sim(mapOptions(dir.path()));
    ASSERT_TRUE(sim.start());
    sim.city().geography();
    // The fault is set before any loader exists, so every tile request from the loader below is
    // held open by the server.
    citysim::Fault held;
    held.kind = citysim::FaultKind::NoAnswer;
    sim.faults().set("tiles", held);
    const QUrl base(sim.baseUrl(citysim::SimServer::Map));
    const auto& stops = sim.city().stops;
    const GeoCoordinate a{stops[0].lat, stops[0].lon}, b{stops[5].lat, stops[5].lon};

    // The disk cache starts empty in the temporary folder, so each wanted tile has to go to the
    // network.
    TileLoader tiles(std::make_shared<TileSources>(base, std::make_shared<DiskTileCache>(dir.filePath("cache"))));
    const TileId first = Mercator::tileFor(a, 15);
    QList<TileId> wanted;
    // Eight neighbouring tiles along x at zoom 15. The wait below passes only once exactly
    // kMaxInFlight of them have gone out.
    for (int x = 0; x < 8; ++x)
        wanted.append(TileId{15, first.x + x, first.y});
    tiles.setWantedTiles(wanted);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return tiles.counters().networkRequests == TileLoader::kMaxInFlight; }, 10000));

    Answers answers;
    HttpReverseGeocoder geocoder(base);
    geocoder.setDelegate(&answers);
    HttpWalkingRouteSearch walk(base);
    walk.setDelegate(&answers);
    ASSERT_TRUE(geocoder.reverseGeocode(a));
    ASSERT_TRUE(walk.walkingSearch(a, b));
    // Both searches are sent while the tile requests are still held, and the test waits for both
    // answers together.
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return answers.addresses.size() == 1 && answers.routes.size() == 1; }, 30000));
    EXPECT_EQ(answers.addresses[0].second, MapSearchNoError);
    EXPECT_EQ(answers.routes[0].second, MapSearchNoError);
    // Answered while every tile sent was still out: none had ended, not even by its time-out.
    EXPECT_EQ(tiles.counters().failures, 0);
    // The count has not grown, so no further tile request left the loader while the held ones were
    // outstanding.
    EXPECT_EQ(tiles.counters().networkRequests, TileLoader::kMaxInFlight);
}

// Records each offline report as a (type, city) pair, in order, for the waits below to search.
struct OfflineHeard : public QObject, public OfflineMapDelegate {
    QList<std::pair<int, int>> reports;
    void onGetOfflineMapState(int type, int city) override { reports.append({type, city}); }
};

// The city's package from the simulator, cut part-way by its fault, resumed with Range, and
// then the same bytes as the simulator's own file.
TEST(MapSimulatorTest, TheCitysPackageResumesAfterACutAndMatchesTheSimulatorsFile)
{
    QTemporaryDir dir;
    const citysim::SimOptions options = mapOptions(dir.filePath("sim"));
    citysim::CitySim sim(options);
    ASSERT_TRUE(sim.start());
    sim.city().geography();
    citysim::Fault cut;
    cut.kind = citysim::FaultKind::Cut;
    // With remaining set to 1, only one download of the package is cut, which lets the second
    // start run to the end.
    cut.remaining = 1;
    sim.faults().set("offline/package", cut);

    // The sources start with no server and no package. The manager adds the finished package to
    // them, which the check on packages().size() confirms.
    auto sources = std::make_shared<TileSources>();
    HttpOfflineMapManager manager(QUrl(sim.baseUrl(citysim::SimServer::Map)), dir.filePath("app"), sources);
    OfflineHeard heard;
    manager.setDelegate(&heard);
    // The catalogue arrives asynchronously; searchCity returns an empty list until it has loaded,
    // hence the long wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !manager.searchCity("嵘洲").isEmpty(); }, 60000));
    const int id = manager.searchCity("嵘洲").first().cityID;
    ASSERT_TRUE(manager.start(id));
    // The cut shows up as an OfflineReportError for this city. The city is then left suspended
    // with a non-zero size already stored, which the next start resumes from.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.reports.contains({OfflineReportError, id}); }, 30000));
    EXPECT_EQ(manager.getUpdateInfo(id).status, OfflineStatusSuspended);
    EXPECT_GT(manager.getUpdateInfo(id).size, 0);
    ASSERT_TRUE(manager.start(id));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return manager.getUpdateInfo(id).status == OfflineStatusFinished; }, 30000));
    EXPECT_EQ(sources->packages().size(), 1);
    QFile mine(manager.packagePath(id));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    const QByteArray bytes = mine.readAll();
    // The stored file must be exactly as long as the size the server advertised for the package.
    EXPECT_EQ(bytes.size(), manager.getUpdateInfo(id).serversize);
    // The simulator keeps its packages in its map folder: one of them is byte-equal to ours.
    bool same = false;
    // Every package in the simulator's folder is compared, and order does not matter, so NoSort is
    // used.
    for (const QFileInfo& f : QDir(options.mapFolder).entryInfoList({"*.mbtiles"}, QDir::Files, QDir::NoSort)) {
        QFile theirs(f.filePath());
        if (theirs.open(QIODevice::ReadOnly) && theirs.readAll() == bytes)
            same = true;
    }
    EXPECT_TRUE(same);
}

// The map of 嵘洲 as the simulator draws it, with station pins, a callout and a walk between two
// stations that the simulator's routing found.
TEST(GalleryMapCity, Picture)
{
    TestSupport::ScopedAppHome home;
    QTemporaryDir dir;
    // The options are built directly rather than through mapOptions, so the simulator keeps its
    // own offline zoom range.
    citysim::SimOptions options;
    options.mapFolder = dir.filePath("sim");
    citysim::CitySim sim(options);
    ASSERT_TRUE(sim.start());
    sim.city().geography();
    const QUrl base(sim.baseUrl(citysim::SimServer::Map));
    const auto& city = sim.city();
    const citysim::Stop& from = city.stops[0];
    // The nearest other station a few hundred metres away.
    int to = -1;
    // Takes the first stop, from index 1 on, that lies 300 to 700 metres from stops[0] and belongs
    // to another group. The ASSERT_GE below fails the test if no stop qualifies.
    for (int i = 1; i < city.stops.size(); ++i) {
        const double d = Mercator::distanceMetres({from.lat, from.lon}, {city.stops[i].lat, city.stops[i].lon});
        if (d > 300 && d < 700 && city.stops[i].group != from.group) {
            to = i;
            break;
        }
    }
    ASSERT_GE(to, 0);
    const GeoCoordinate a{from.lat, from.lon}, b{city.stops[to].lat, city.stops[to].lon};

    Answers answers;
    HttpWalkingRouteSearch walk(base);
    walk.setDelegate(&answers);
    ASSERT_TRUE(walk.walkingSearch(a, b));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.routes.size() == 1; }, 20000));
    ASSERT_EQ(answers.routes[0].second, MapSearchNoError);
    // The points of all steps are joined in order into the single line drawn on the map.
    QList<GeoCoordinate> points;
    for (const WalkingStep& step : answers.routes[0].first.routes.first().steps)
        points += step.points;

    auto sources = std::make_shared<TileSources>(base, std::make_shared<DiskTileCache>(dir.filePath("cache")));
    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    window.setBackgroundColor(Color::whiteColor());
    auto* map = new MapView(QRectF(0, 20, 320, 548), sources);
    window.addSubview(map);
    map->setZoomLevel(15.6);
    // The map is centred halfway between the two stations at zoom 15.6.
    map->setCenterCoordinate({(a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2});
    map->addOverlay(Polyline::polylineWithCoordinates(points));
    std::shared_ptr<PointAnnotation> first;
    QSet<int> groups;
    for (const citysim::Stop& stop : city.stops) {
        const QPointF p = map->convertCoordinateToPoint({stop.lat, stop.lon});
        // Stops whose point falls outside the bounds inset by 20 points (60 at the top) are
        // skipped, and each group gets one pin. A point at y = 50, for example, is dropped.
        if (!map->bounds().adjusted(20, 60, -20, -20).contains(p) || groups.contains(stop.group))
            continue;
        groups.insert(stop.group);
        auto pin = std::make_shared<PointAnnotation>();
        pin->coordinate = {stop.lat, stop.lon};
        pin->title = city.groups[stop.group].name;
        map->addAnnotation(pin);
        if (stop.group == from.group)
            first = pin;
    }
    ASSERT_TRUE(first);
    AnnotationView* view = map->viewForAnnotation(first.get());
    view->setCanShowCallout(true);
    // The subtitle is set before selection, so the callout shows the route's distance from the
    // search answer.
    first->subtitle = QStringLiteral("步行%1米").arg(answers.routes[0].first.routes.first().distance);
    map->selectAnnotation(first, false);
    // Pumps until the tile loader is idle, then another 50 ms so the loaded tiles are painted
    // before the screenshot.
    ASSERT_TRUE(ui.pumpUntil([&] { return map->tileLoader().isIdle(); }, 20000));
    ui.pump(50);
    EXPECT_EQ(map->tileLoader().counters().failures, 0);
    EXPECT_FALSE(ui.saveScreenshot("map_city").isEmpty());
}

}  // namespace

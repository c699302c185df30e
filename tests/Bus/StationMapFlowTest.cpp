#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Services/AppScreens.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/DiskTileCache.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/Map/TileLoader.h"
#include "Platform/Map/TileSources.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/App/LaunchFixture.h"
#include "tools/citysim/FaultPlan.h"
#include "tools/citysim/RealtimeReplies.h"

namespace {

constexpr int kWaitMs = 20000;

// The launched app with its static data in, the rider located in the city: the station map
// opened from the home screen.
class StationMapFlowTest : public LaunchFixture {
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        AppScreens::install();
    }
    void TearDown() override
    {
        ui.reset();
        SplashViewController::setHomeScreenMaker({});
        LaunchFixture::TearDown();
    }

    MapStationSearchViewController* openMapAt(double lat, double lon)
    {
        kavriAppDelegate& app = launch();
        ui = std::make_unique<UIDriver>(app.window());
        if (!reachesHome() || !TestSupport::waitUntil([&] { return app.isNewDB(); }, 10000))
            return nullptr;
        app.setCurrentLocationCity(app.currenSelectedCityName());
        app.viewDidGetLocatingUser(lat, lon);
        if (!ui->tap(ui->findByText(QStringLiteral("站点查询"))))
            return nullptr;
        MapStationSearchViewController* map = nullptr;
        ui->pumpUntil(
            [&] {
                map = dynamic_cast<MapStationSearchViewController*>(topScreen());
                return map && !map->dataSource().isEmpty();
            },
            kWaitMs);
        return map && !map->dataSource().isEmpty() ? map : nullptr;
    }

    // The name of the station nearest to a point, as the nearby query ranks them.
    QString nearestStation(double lat, double lon) const
    {
        const citysim::City& city = sim->city();
        const citysim::Stop* best = nullptr;
        for (const citysim::Stop& s : city.stops)
            if (!best
                || std::abs(s.lat - lat) + std::abs(s.lon - lon)
                    < std::abs(best->lat - lat) + std::abs(best->lon - lon))
                best = &s;
        return best ? city.groups[best->group].name : QString();
    }

    Button* locateButton() const
    {
        return ui->find<Button>(
            [](Button* b) { return UIDriver::imageNameOf(b) == QLatin1String("icon_map_location"); });
    }

    // The list header's "从这里出发", once the journey buttons have followed it into place.
    Button* fromHereButton() const
    {
        Button* button = nullptr;
        ui->pumpUntil(
            [&] {
                button = ui->find<Button>(
                    [](Button* b) { return UIDriver::imageNameOf(b) == QLatin1String("icon_map_go_n"); });
                return button != nullptr;
            },
            kWaitMs);
        return button;
    }

    // A place north of the town, past where the city's own data looks for stations (0.01°) but
    // within the server's 1.5 km of some: the map asks the server for the stations there.
    struct Place {
        double lat = 0;
        double lon = 0;
        QStringList names;  // the server's stations there
        QString nearest;
    };
    // `count` such places, each with another nearest station.
    QList<Place> placesOnlyTheServerKnows(int count) const
    {
        const citysim::City& city = sim->city();
        double north = -90;
        for (const citysim::Stop& s : city.stops)
            north = std::max(north, s.lat);
        QList<Place> places;
        for (const citysim::Stop& s : city.stops) {
            Place place{north + 0.0105, s.lon, {}, {}};
            for (const QJsonValue& station : citysim::RealtimeReplies::nearby(city, place.lon, place.lat, 1500, 50))
                place.names.append(station.toObject().value(QStringLiteral("name")).toString());
            if (place.names.isEmpty() || std::any_of(places.cbegin(), places.cend(), [&](const Place& p) {
                    return p.nearest == place.names.first();
                }))
                continue;
            place.nearest = place.names.first();
            place.names.sort();
            places.append(place);
            if (places.size() == count)
                break;
        }
        return places;
    }

    std::unique_ptr<UIDriver> ui;
};

// The names on the map's pins and on the rows, each sorted.
QStringList pinNames(MapStationSearchViewController* map)
{
    QStringList names;
    for (const std::shared_ptr<PointAnnotation>& pin : map->mapView()->annotations())
        names.append(pin->title);
    names.sort();
    return names;
}

QString chosenName(MapStationSearchViewController* map)
{
    return map->curStation() ? map->curStation()->name : QString();
}

// The centre of a pin's marker, in the window: where a rider taps to choose its station.
QPointF markerOf(const AnnotationView* pin)
{
    return UIDriver::frameInWindow(pin).topLeft() + pin->markRect().center();
}

QStringList rowNames(MapStationSearchViewController* map)
{
    QStringList names;
    for (const LineInSta& row : map->dataSource())
        names.append(row.name);
    names.sort();
    return names;
}

TEST_F(StationMapFlowTest, TheLocateButtonLeavesTheNearestStationsPinInSight)
{
    // A rider about 190 m north of the nearest station: centred on the rider, the station would
    // lie under the list.
    const citysim::City& city = sim->city();
    double lat = 0;
    double lon = 0;
    QString station;
    for (int i = 0; i < city.stops.size() && station.isEmpty(); ++i) {
        const citysim::Stop& s = city.stops[i];
        if (nearestStation(s.lat + 0.0017, s.lon) == city.groups[s.group].name) {
            lat = s.lat + 0.0017;
            lon = s.lon;
            station = city.groups[s.group].name;
        }
    }
    ASSERT_FALSE(station.isEmpty());
    MapStationSearchViewController* map = openMapAt(lat, lon);
    ASSERT_NE(map, nullptr);
    // Looking elsewhere first, then back to the rider.
    map->mapView()->setCenterCoordinate(GeoCoordinate{lat + 0.004, lon}, false);
    ui->pump(300);
    ASSERT_TRUE(ui->tap(locateButton()));
    ASSERT_TRUE(ui->pumpUntil([&] { return map->curStation() && map->curStation()->name == station; }, kWaitMs));
    ui->pump(300);
    ASSERT_TRUE(map->curStation().has_value());
    // In the window.
    const QPointF tip = map->mapView()->convertPointToView(
        map->mapView()->convertCoordinateToPoint(GeoCoordinate{map->curStation()->pos[1], map->curStation()->pos[0]}),
        nullptr);
    const QRectF list = UIDriver::frameInWindow(map->tableView()->headerViewForSection(0));
    const QRectF mapShown = UIDriver::frameInWindow(map->view());
    // Marker and title above the tip, all above the list's header and below the bar.
    EXPECT_LE(tip.y(), list.top());
    EXPECT_GE(tip.y() - 80, mapShown.top());
}

// Two wheel notches out the pins crowd, and a picture reaches far beyond its marker and name: a
// tap on a station's marker chooses that station, never one whose name or empty picture lies
// over it.
TEST_F(StationMapFlowTest, TwoNotchesOutATapOnAMarkerChoosesItsStation)
{
    const citysim::City& city = sim->city();
    const citysim::Stop& stop = city.stops[city.lines[0].stops[2]];
    MapStationSearchViewController* map = openMapAt(stop.lat, stop.lon);
    ASSERT_NE(map, nullptr);
    ui->pump(1500);
    for (int notch = 0; notch < 2; ++notch) {
        ui->wheel(map->mapView(), QPointF(0, -120));
        ui->pump(400);
    }
    QStringList tapped;
    int covered = 0;  // markers that another pin's picture lies over
    for (int round = 0; round < 8; ++round) {
        const AnnotationView* target = nullptr;
        QList<const AnnotationView*> pins;
        for (const std::shared_ptr<PointAnnotation>& a : map->mapView()->annotations())
            pins.append(map->mapView()->viewForAnnotation(a.get()));
        for (const AnnotationView* pin : pins) {
            View* hit = ui->window()->hitTest(markerOf(pin));
            if (!target && !tapped.contains(pin->annotation()->title) && hit && hit->isDescendantOfView(map->mapView()))
                target = pin;
        }
        if (!target)
            break;
        const QString name = target->annotation()->title;
        const QPointF at = markerOf(target);
        for (const AnnotationView* pin : pins)
            covered += pin != target && UIDriver::frameInWindow(pin).contains(at);
        tapped.append(name);
        ASSERT_TRUE(ui->tapAt(at));
        EXPECT_EQ(chosenName(map).toStdString(), name.toStdString());
        ui->pump(300);
    }
    EXPECT_GE(tapped.size(), 5);
    EXPECT_GT(covered, 0);
}

TEST_F(StationMapFlowTest, TheWalkStartsAgainWhereTheRiderMovedTo)
{
    const citysim::Stop& stop = sim->city().stops[sim->city().lines[0].stops[2]];
    MapStationSearchViewController* map = openMapAt(stop.lat + 0.0004, stop.lon);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return !map->mapView()->overlays().isEmpty(); }, kWaitMs));
    ui->pump(1500);  // the map's first move and its nearby answer
    ASSERT_TRUE(map->curStation().has_value());
    const QString chosen = map->curStation()->name;
    const GeoCoordinate from = map->mapView()->overlays().first()->points().first();

    // The rider walks on 150 m; the route is drawn again from there, to the same station.
    const GeoCoordinate moved{stop.lat + 0.0004, stop.lon + 0.0015};
    locations.last()->deliverFix(moved.latitude, moved.longitude);
    EXPECT_TRUE(ui->pumpUntil(
        [&] {
            const auto lines = map->mapView()->overlays();
            return !lines.isEmpty()
                && Mercator::distanceMetres(lines.first()->points().first(), moved)
                < Mercator::distanceMetres(from, moved) - 50;
        },
        kWaitMs));
    ASSERT_TRUE(map->curStation().has_value());
    EXPECT_EQ(map->curStation()->name, chosen);
}

// The map service down while the station map opens, then back: the map left where it is fills
// in by itself, without the rider moving it.
TEST_F(StationMapFlowTest, TilesMissedWhileTheNetworkWasDownComeInOnceItIsBack)
{
    QTemporaryDir cacheDir;
    TileSources::setShared(std::make_shared<TileSources>(QUrl(sim->baseUrl(citysim::SimServer::Map)),
                                                         std::make_shared<DiskTileCache>(cacheDir.path())));
    TileLoader::setRetryAfterMs(400);
    struct Restore {
        ~Restore()
        {
            TileLoader::setRetryAfterMs(TileLoader::kRetryAfterMs);
            TileSources::setShared(nullptr);
        }
    } restore;
    citysim::Fault down;
    down.kind = citysim::FaultKind::Http500;
    sim->faults().set(QStringLiteral("tiles"), down);

    const citysim::Stop& stop = sim->city().stops[sim->city().lines[0].stops[2]];
    MapStationSearchViewController* map = openMapAt(stop.lat + 0.0004, stop.lon);
    ASSERT_NE(map, nullptr);
    TileLoader& tiles = map->mapView()->tileLoader();
    ASSERT_TRUE(ui->pumpUntil([&] { return tiles.counters().failures > 0 && tiles.isIdle(); }, kWaitMs));
    ui->pump(300);  // the map settles where it opened
    const QList<TileId> shown = map->mapView()->visibleTiles();
    ASSERT_FALSE(shown.isEmpty());

    sim->faults().clear(QStringLiteral("tiles"));
    EXPECT_TRUE(ui->pumpUntil(
        [&] {
            return std::all_of(shown.begin(), shown.end(), [&](const TileId& t) { return tiles.image(t) != nullptr; });
        },
        kWaitMs));
    EXPECT_EQ(map->mapView()->visibleTiles(), shown);
}

// A rider at the town's northern edge, past where the city's own data looks for stations: the
// map asks the server. It fails for a while, once with an error status and once with a page that
// is not JSON, while the rider walks on and asks for the stations there: the pins, the chosen
// station and its rows stay, the question is asked again on the next tick, and once the server
// is back its answer is drawn.
TEST_F(StationMapFlowTest, AServerErrorLeavesThePinsAndTheQuestionIsAskedAgainOnTheNextTick)
{
    const QList<Place> places = placesOnlyTheServerKnows(2);
    ASSERT_EQ(places.size(), 2);

    MapStationSearchViewController* map = openMapAt(places[0].lat, places[0].lon);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return pinNames(map) == places[0].names; }, kWaitMs));
    ui->pump(1500);  // the map's first move and its nearby answer
    ASSERT_GT(requests("extend/station.json").size(), 0);

    const struct {
        citysim::FaultKind kind;
        int to;
    } rounds[] = {{citysim::FaultKind::Http500, 1}, {citysim::FaultKind::NotJson, 0}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(citysim::FaultPlan::kindName(round.kind).toStdString());
        const Place& to = places[round.to];
        const QStringList pins = pinNames(map);
        const QString chosen = chosenName(map);
        const QStringList rows = rowNames(map);
        ASSERT_FALSE(rows.isEmpty());
        citysim::Fault fault;
        fault.kind = round.kind;
        sim->faults().set(QStringLiteral("extend/station.json"), fault);

        // The rider walks on and asks for the stations around.
        const int asked = int(requests("extend/station.json").size());
        delegate->viewDidGetLocatingUser(to.lat, to.lon);
        ASSERT_TRUE(ui->tap(locateButton()));
        ASSERT_TRUE(ui->pumpUntil([&] { return requests("extend/station.json").size() > asked; }, kWaitMs));
        ui->pump(500);
        EXPECT_EQ(pinNames(map), pins);
        EXPECT_EQ(chosenName(map), chosen);
        EXPECT_EQ(rowNames(map), rows);
        EXPECT_NE(ui->find<Label>([&](Label* l) { return l->text() == chosen; }), nullptr);

        // The next tick asks the same again; failed again, all stays.
        const int failed = int(requests("extend/station.json").size());
        ASSERT_TRUE(ui->pumpUntil([&] { return requests("extend/station.json").size() > failed; }, kWaitMs));
        ui->pump(500);
        const QList<citysim::LogEntry> nearby = requests("extend/station.json");
        EXPECT_EQ(nearby.last().query, nearby[asked].query);
        EXPECT_EQ(pinNames(map), pins);
        EXPECT_EQ(chosenName(map), chosen);
        EXPECT_EQ(rowNames(map), rows);

        // Back: a tick asks again and its answer is drawn.
        sim->faults().clear(QStringLiteral("extend/station.json"));
        EXPECT_TRUE(ui->pumpUntil([&] { return pinNames(map) == to.names; }, kWaitMs));
        EXPECT_TRUE(
            ui->pumpUntil([&] { return chosenName(map) == to.nearest && !map->dataSource().isEmpty(); }, kWaitMs));
        EXPECT_EQ(requests("extend/station.json").last().query, nearby[asked].query);
    }
}

// A slow walk answer still out when the rider leaves for a journey from the station and comes
// back: the covered map lets it go at once, and asks it again on the way back, so its distance
// and time show.
TEST_F(StationMapFlowTest, AWalkStillOutWhenTheRiderLeftIsAskedAgainOnReturn)
{
    citysim::Fault slow;
    slow.delayMs = 3000;
    sim->faults().set(QStringLiteral("walking"), slow);
    const citysim::Stop& stop = sim->city().stops[sim->city().lines[0].stops[2]];
    MapStationSearchViewController* map = openMapAt(stop.lat + 0.0004, stop.lon);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->walkDisLabel(), nullptr);
    ASSERT_TRUE(map->walkDisLabel()->text().isEmpty());

    ASSERT_TRUE(ui->tap(fromHereButton()));
    ASSERT_TRUE(ui->pumpUntil([&] { return topScreen() != map; }, kWaitMs));
    ui->pump(slow.delayMs + 500);  // when the walk's answer would have come
    // The server saw the walk cancelled, not answered to a map nobody looks at.
    const QList<citysim::LogEntry> walks = requests("walking");
    ASSERT_FALSE(walks.isEmpty());
    for (const citysim::LogEntry& walk : walks)
        EXPECT_EQ(walk.verdict.toStdString(), "cancelled");
    ui->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(ui->pumpUntil([&] { return topScreen() == map; }, kWaitMs));
    EXPECT_TRUE(ui->pumpUntil([&] { return !map->walkDisLabel()->text().isEmpty(); }, kWaitMs));
    EXPECT_FALSE(map->walkTimeLabel()->text().isEmpty());
}

// The rider moves to another place and taps the locate button, then at once "从这里出发": the
// stations there come (slowly, from the server) while the map is covered by the journey screen,
// and the nearest becomes the chosen one. The covered map asks no walk to it, as nobody would
// hear the answer; back on the map the walk to that station is asked and drawn.
TEST_F(StationMapFlowTest, AStationChosenWhileTheMapWasCoveredGetsItsWalkWhenTheMapIsBack)
{
    const QList<Place> places = placesOnlyTheServerKnows(2);
    ASSERT_EQ(places.size(), 2);
    const Place& a = places[0];
    const Place& b = places[1];
    MapStationSearchViewController* map = openMapAt(a.lat, a.lon);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return chosenName(map) == a.nearest; }, kWaitMs));
    ASSERT_TRUE(ui->pumpUntil([&] { return !map->mapView()->overlays().isEmpty(); }, kWaitMs));
    ui->pump(1500);  // the map's first move and its nearby answer
    citysim::Fault slow;
    slow.delayMs = 3000;
    sim->faults().set(QStringLiteral("extend/station.json"), slow);

    delegate->viewDidGetLocatingUser(b.lat, b.lon);
    ASSERT_TRUE(ui->tap(locateButton()));
    ASSERT_TRUE(ui->tap(fromHereButton()));
    ASSERT_TRUE(ui->pumpUntil([&] { return topScreen() != map; }, kWaitMs));
    ui->pump(500);  // a walk from the rider's new place to the old station, asked before the tap, ends
    const qsizetype walksBefore = requests("walking").size();
    ASSERT_TRUE(ui->pumpUntil([&] { return chosenName(map) == b.nearest; }, kWaitMs));
    ASSERT_NE(topScreen(), map) << "the map was not covered when the stations came";
    ui->pump(1000);
    EXPECT_EQ(requests("walking").size(), walksBefore) << "the covered map asked a walk";

    ui->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(ui->pumpUntil([&] { return topScreen() == map; }, kWaitMs));
    ASSERT_TRUE(map->curStation().has_value());
    const GeoCoordinate station{map->curStation()->pos[1], map->curStation()->pos[0]};
    EXPECT_TRUE(ui->pumpUntil(
        [&] {
            const QList<citysim::LogEntry> walks = requests("walking");
            return walks.size() > walksBefore
                && Mercator::distanceMetres(GeoCoordinate{walks.last().param(QStringLiteral("to_lat")).toDouble(),
                                                          walks.last().param(QStringLiteral("to_lon")).toDouble()},
                                            station)
                < 1;
        },
        kWaitMs))
        << "no walk to the chosen station was asked";
    EXPECT_TRUE(ui->pumpUntil(
        [&] {
            const auto lines = map->mapView()->overlays();
            return !lines.isEmpty() && !lines.first()->points().isEmpty()
                && Mercator::distanceMetres(lines.first()->points().last(), station) < 100;
        },
        kWaitMs))
        << "no walk to the chosen station is drawn";
    EXPECT_FALSE(map->walkDisLabel()->text().isEmpty());
    EXPECT_FALSE(map->walkTimeLabel()->text().isEmpty());
}

// The rider goes back from the map while the stations around and the walk are still on their
// way: both go as the map starts sliding out, not when it is gone.
TEST_F(StationMapFlowTest, WhatTheMapStillAsksGoesAsItLeaves)
{
    const QList<Place> places = placesOnlyTheServerKnows(2);
    ASSERT_EQ(places.size(), 2);
    QPointer<MapStationSearchViewController> map = openMapAt(places[0].lat, places[0].lon);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return chosenName(map) == places[0].nearest; }, kWaitMs));
    ui->pump(1500);  // the map's first move and its nearby answer
    citysim::Fault slow;
    slow.delayMs = 5000;
    slow.remaining = 1;
    sim->faults().set(QStringLiteral("extend/station.json"), slow);
    sim->faults().set(QStringLiteral("walking"), slow);

    // A step on: the walk is asked from there, and the locate button asks for the stations there.
    delegate->viewDidGetLocatingUser(places[1].lat, places[1].lon);
    ASSERT_TRUE(ui->tap(locateButton()));
    ASSERT_TRUE(ui->pumpUntil([&] { return sim->faults().activeSettings().isEmpty(); }, kWaitMs))
        << "the walk and the stations were not both asked";

    ManualAnimationClock clock;
    ASSERT_TRUE(ui->tap(map->navigationItem()->leftBarButtonItem()->customView()));
    clock.advance(0.1);
    // Only the slowed requests can be cancelled at the server.
    const auto cancelled = [&](const char* endpoint) {
        const QList<citysim::LogEntry> asked = requests(endpoint);
        return std::any_of(asked.begin(), asked.end(),
                           [](const citysim::LogEntry& e) { return e.verdict == QLatin1String("cancelled"); });
    };
    EXPECT_TRUE(ui->pumpUntil([&] { return cancelled("walking") && cancelled("extend/station.json"); }, 3000));
    EXPECT_TRUE(map) << "gone before the check";
    clock.advance(0.5);
    EXPECT_TRUE(ui->pumpUntil([&] { return topScreen() != map; }, kWaitMs));
}

// A walk that got no answer is asked again at the rider's next fix, without a step taken.
TEST_F(StationMapFlowTest, AWalkThatFailedIsAskedAgainWhereTheRiderStands)
{
    citysim::Fault down;
    down.kind = citysim::FaultKind::Http500;
    down.remaining = 1;
    sim->faults().set(QStringLiteral("walking"), down);
    const citysim::Stop& stop = sim->city().stops[sim->city().lines[0].stops[2]];
    const GeoCoordinate rider{stop.lat + 0.0004, stop.lon};
    MapStationSearchViewController* map = openMapAt(rider.latitude, rider.longitude);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return !requests("walking").isEmpty(); }, kWaitMs));
    ui->pump(1500);  // the map's first move and its nearby answer
    ASSERT_EQ(requests("walking").first().status, 500);

    locations.last()->deliverFix(rider.latitude, rider.longitude);
    EXPECT_TRUE(ui->pumpUntil([&] { return !map->walkDisLabel()->text().isEmpty(); }, kWaitMs));
    EXPECT_FALSE(map->mapView()->overlays().isEmpty());
}

// On a slow network the nearest station is named again (the locate button where the rider
// stands) while its lines are on their way: the question is waited for, not cancelled and asked
// anew, so the lines come one answer time after it was asked.
TEST_F(StationMapFlowTest, TheSameStationChosenAgainWaitsForItsLinesOnTheirWay)
{
    const citysim::Stop& stop = sim->city().stops[sim->city().lines[0].stops[2]];
    MapStationSearchViewController* map = openMapAt(stop.lat + 0.0004, stop.lon);
    ASSERT_NE(map, nullptr);
    ui->pump(1500);  // the map's first move and its nearby answer
    ASSERT_TRUE(map->curStation().has_value());
    const QString chosen = map->curStation()->name;
    constexpr int kAnswerMs = 6500;
    citysim::Fault slow;
    slow.delayMs = kAnswerMs;
    sim->faults().set(QStringLiteral("station.json"), slow);

    // The refresh chain's next question goes out; two seconds on, the rider taps locate.
    ASSERT_TRUE(ui->pumpUntil([&] { return map->hasPendingRefresh(); }, kWaitMs));
    ASSERT_TRUE(ui->pumpUntil([&] { return !map->hasPendingRefresh(); }, kWaitMs));
    QElapsedTimer clock;
    clock.start();
    const auto answers = [&] {
        const QList<citysim::LogEntry> asked = requests("station.json");
        return std::count_if(asked.begin(), asked.end(),
                             [](const citysim::LogEntry& e) { return e.verdict == QLatin1String("ok"); });
    };
    const qsizetype answered = answers();
    ui->pump(2000);
    ASSERT_TRUE(ui->tap(locateButton()));
    ASSERT_TRUE(ui->pumpUntil([&] { return answers() > answered; }, kWaitMs));
    EXPECT_LT(clock.elapsed(), kAnswerMs + 1000);
    for (const citysim::LogEntry& entry : requests("station.json"))
        EXPECT_NE(entry.verdict.toStdString(), "cancelled");
    ASSERT_TRUE(map->curStation().has_value());
    EXPECT_EQ(map->curStation()->name, chosen);
}

// Every server answers after 6.5 s, longer than the 5 s refresh, while the rider walks along a
// street with a fix every second. The walk labels and the drawn walk never show the way to a
// station no longer chosen; the chosen station's lines come one answer time and 5 s apart; and a
// row's line at the station shows its answer one answer time after the tap. None of it waits
// behind the map's tiles and walks.
TEST_F(StationMapFlowTest, OnASlowNetworkWithTheRiderWalkingTheRidersQuestionsComeFirst)
{
    // The map's tiles from the simulator's map service, as in use.
    QTemporaryDir cacheDir;
    TileSources::setShared(std::make_shared<TileSources>(QUrl(sim->baseUrl(citysim::SimServer::Map)),
                                                         std::make_shared<DiskTileCache>(cacheDir.path())));
    const auto restore = qScopeGuard([] { TileSources::setShared(nullptr); });
    const citysim::City& city = sim->city();
    const citysim::LineDirection& line = city.lines[0];
    const citysim::Stop& stop = city.stops[line.stops[2]];
    const citysim::Stop& next = city.stops[line.stops[3]];
    MapStationSearchViewController* map = openMapAt(stop.lat + 0.0004, stop.lon);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return !map->mapView()->overlays().isEmpty(); }, kWaitMs));
    ui->pump(1500);  // the map's first move and its nearby answer
    // Two wheel notches out: the stations around come into sight.
    for (int notch = 0; notch < 2; ++notch) {
        ui->wheel(map->mapView(), QPointF(0, -120));
        ui->pump(400);
    }
    ASSERT_LE(map->mapView()->zoomLevel(), 15.0);

    constexpr int kAnswerMs = 6500;
    citysim::Fault slow;
    slow.delayMs = kAnswerMs;
    sim->faults().set(QStringLiteral("*"), slow);

    // About 6 m a second from near the stop toward the next one, along the line's street.
    int step = 0;
    QTimer walking;
    QObject::connect(&walking, &QTimer::timeout, [&] {
        const double t = std::min(1.0, 0.02 * ++step);
        locations.last()->deliverFix(stop.lat + 0.0004 + (next.lat - stop.lat) * t, stop.lon + (next.lon - stop.lon) * t);
    });
    walking.start(1000);

    // The rider taps the pin of another station, a few hundred metres off.
    const GeoCoordinate first{stop.lat, stop.lon};
    int other = -1;
    AnnotationView* pin = nullptr;
    for (int i = 0; i < map->stations().size() && !pin; ++i) {
        const PoiListItem& s = map->stations()[i];
        const GeoCoordinate at{s.pos[1], s.pos[0]};
        if (s.name == chosenName(map) || Mercator::distanceMetres(at, first) < 250)
            continue;
        for (const std::shared_ptr<PointAnnotation>& a : map->mapView()->annotations())
            if (a->data.toInt() == i)
                pin = map->mapView()->viewForAnnotation(a.get());
        View* hit = pin ? ui->window()->hitTest(markerOf(pin)) : nullptr;
        if (hit && hit->isDescendantOfView(pin))
            other = i;
        else
            pin = nullptr;
    }
    ASSERT_NE(pin, nullptr);
    const PoiListItem chosen = map->stations()[other];
    const GeoCoordinate to{chosen.pos[1], chosen.pos[0]};
    const qsizetype answeredBefore = requests("station.json").size();
    QElapsedTimer clock;
    ASSERT_TRUE(ui->tapAt(markerOf(pin)));
    clock.start();
    ASSERT_EQ(chosenName(map), chosen.name);
    // And looks closer: every tile of the nearer zooms is asked for.
    const auto zoom = [&](int notches) {
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            ui->wheel(map->mapView(), QPointF(0, notches > 0 ? 120 : -120));
            ui->pump(300);
        }
    };
    zoom(2);

    // What the header and the map show of the walk is to the chosen station or nothing: the
    // labels show with the drawn walk, and it ends nearer the chosen station than the first one.
    const auto walkShown = [&] {
        const auto lines = map->mapView()->overlays();
        return !lines.isEmpty() && !lines.first()->points().isEmpty();
    };
    bool wrongWalk = false;
    QList<qint64> answers;  // when the chosen station's lines came, from the tap
    const auto watch = [&] {
        if (walkShown()) {
            const GeoCoordinate end = map->mapView()->overlays().first()->points().last();
            wrongWalk = wrongWalk || Mercator::distanceMetres(end, to) > Mercator::distanceMetres(end, first);
        } else if (!map->walkDisLabel()->text().isEmpty()) {
            wrongWalk = true;
        }
        const QList<citysim::LogEntry> asked = requests("station.json");
        for (qsizetype i = answeredBefore + answers.size(); i < asked.size(); ++i)
            if (asked[i].param(QStringLiteral("id")) == chosen._id)
                answers.append(clock.elapsed());
        return false;
    };
    ASSERT_FALSE(ui->pumpUntil(watch, 36000));
    walking.stop();
    EXPECT_FALSE(wrongWalk);
    EXPECT_TRUE(walkShown());
    EXPECT_FALSE(map->walkDisLabel()->text().isEmpty());
    ASSERT_GE(answers.size(), 3) << "the chosen station's lines did not keep coming";
    EXPECT_LT(answers.first(), kAnswerMs + 1000);
    for (qsizetype i = 1; i < answers.size(); ++i)
        EXPECT_LT(answers[i] - answers[i - 1], kAnswerMs + 5000 + 1000) << "between answers " << i << " and " << i + 1;

    // A row's line at the station, with the map's tiles and walks still going.
    walking.start(1000);
    zoom(-1);
    ASSERT_FALSE(map->dataSource().isEmpty());
    ASSERT_TRUE(ui->tap(map->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))));
    clock.restart();
    Bus2StationViewController* lineAt = nullptr;
    EXPECT_TRUE(ui->pumpUntil(
        [&] {
            lineAt = dynamic_cast<Bus2StationViewController*>(topScreen());
            return lineAt && !lineAt->estationFull().type.isEmpty();
        },
        kAnswerMs + 1000));
    EXPECT_LT(clock.elapsed(), kAnswerMs + 1000);
}

// The city list is stored by the first run's start-up reply, or, on a later launch that has no
// city yet, by the city chooser's list reply.
struct CityListReply {
    const char* name;
    const char* endpoint;
    bool ranBefore;
};

void PrintTo(const CityListReply& reply, std::ostream* out)
{
    *out << reply.name;
}

class LocatedBeforeTheCityListTest : public StationMapFlowTest, public ::testing::WithParamInterface<CityListReply> {};

// A rider stands at a stop while the app starts without a city. The map service names the city
// before the city list is stored, and the location service gives its one fix and nothing more
// while the rider stands still; once the list is there the rider is located in the city all the
// same, without taking a step.
TEST_P(LocatedBeforeTheCityListTest, ARiderStandingStillIsLocatedInTheCityAndTheLocateButtonFindsThem)
{
    if (GetParam().ranBefore)
        UserDefaults::standard().setBool(QStringLiteral("isNotfirstTime"), true);
    citysim::Fault slowList;
    slowList.delayMs = 3000;
    slowList.remaining = 1;
    sim->faults().set(QString::fromLatin1(GetParam().endpoint), slowList);
    kavriAppDelegate& app = launch();
    ui = std::make_unique<UIDriver>(app.window());
    ASSERT_TRUE(launchWorkRan());
    ASSERT_TRUE(ui->pumpUntil([&] { return locations.last() && locations.last()->isStarted(); }, kWaitMs));
    const citysim::Stop& stop = sim->city().stops[sim->city().lines[0].stops[0]];
    locations.last()->deliverFix(stop.lat, stop.lon);
    const auto cityList = [] { return CityDBManager(QString::fromLatin1(CityDBManager::kTableName)).getAllRecord(); };
    ASSERT_TRUE(
        ui->pumpUntil([&] { return requests("geocode").size() == 1 && !app.isGettingLocationCityName(); }, kWaitMs));
    ASSERT_TRUE(cityList().isEmpty()) << "the city was named before the city list was stored";

    ASSERT_TRUE(reachesHome(kWaitMs));
    EXPECT_TRUE(ui->pumpUntil([&] { return app.currentLocationCity() == sim->city().name; }, 5000));

    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("站点查询"))));
    MapStationSearchViewController* map = nullptr;
    ASSERT_TRUE(ui->pumpUntil(
        [&] { return (map = dynamic_cast<MapStationSearchViewController*>(topScreen())) != nullptr; }, kWaitMs));
    ui->pump(500);
    // The rider looks about, then asks for their own place.
    const QRectF shown = UIDriver::frameInWindow(map->mapView());
    ASSERT_TRUE(ui->dragFrom(shown.center(), QPointF(-120, 90)));
    ui->pump(300);
    ASSERT_GT(Mercator::distanceMetres(map->mapView()->centerCoordinate(), GeoCoordinate{stop.lat, stop.lon}), 200);
    Button* locate
        = ui->find<Button>([](Button* b) { return UIDriver::imageNameOf(b) == QLatin1String("icon_map_location"); });
    ASSERT_TRUE(ui->tap(locate));
    ui->pump(300);
    const Toast* toast = Toast::current();
    EXPECT_TRUE(!toast || !toast->text().startsWith(QStringLiteral("您的位置不在"))) << toast->text().toStdString();
    EXPECT_LT(Mercator::distanceMetres(map->mapView()->centerCoordinate(), GeoCoordinate{stop.lat, stop.lon}), 1.0);
}

INSTANTIATE_TEST_SUITE_P(CityListStores, LocatedBeforeTheCityListTest,
                         ::testing::Values(CityListReply{"StartUp", "StartFirst.ashx", false},
                                           CityListReply{"CityChooser", "AreaList.ashx", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

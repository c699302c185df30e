/*
 * Exercises the walking route screen against fake map searches: what it draws for a route, how
 * wheel zoom settles, and what reappearing or failed searches leave on the map. Each case builds a
 * window and a navigation stack with the route screen pushed, which starts a search at once. Cases
 * answer the latest search with a route built by routeOfSteps and inspect the annotations and
 * overlays.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "Classes/Services/BMKRouteSearchViewController.h"
#include "MapScreensSupport.h"
#include "Platform/Core/Config.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds a straight route of n steps heading north by 0.001° each. Each step has two points, so n
// steps give 2n line points; for example, 3 steps give the 6 checked below.
WalkingRouteResult routeOfSteps(int n)
{
    WalkingRouteLine line;
    line.distance = 100 * n;
    line.starting = {30.2700, 120.1500};
    line.terminal = {30.2700 + 0.001 * n, 120.1500};
    for (int i = 0; i < n; ++i) {
        WalkingStep step;
        step.entrace = {30.2700 + 0.001 * i, 120.1500};
        step.entraceInstruction = QStringLiteral("第%1段").arg(i + 1);
        // Direction 3 comes out as a 90° turn of the node's arrow in the first case.
        step.direction = 3;
        step.points = {step.entrace, {30.2700 + 0.001 * (i + 1), 120.1500}};
        line.steps.append(step);
    }
    WalkingRouteResult result;
    result.routes.append(line);
    return result;
}

class WalkingRouteMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        // The two coordinate pairs are the walk's start and end; the screen searches for them as
        // it appears.
        screen = new BMKRouteSearchViewController(30.27, 120.15, 30.28, 120.16);
        nav = NavigationController::initWithRootViewController(new ViewController());
        window.setRootViewController(nav);
        nav->pushViewController(screen, false);
        ui->pump();
    }
    // The screen's search is the fake that FakeMapSearchesInstall puts in place, so the cast holds
    // while the fixture lives.
    FakeWalkingRouteSearch* search() const { return static_cast<FakeWalkingRouteSearch*>(screen->search()); }
    void answer(const WalkingRouteResult& result, int error = MapSearchNoError)
    {
        // Answers the newest request by its number, so each answer reaches the search the screen
        // is waiting on.
        search()->respond(search()->asked.last().number, result, error);
        ui->pump(20);
    }
    QList<int> kinds() const
    {
        QList<int> out;
        for (const auto& a : screen->mapView()->annotations())
            out.append(std::dynamic_pointer_cast<RouteAnnotation>(a)->type);
        return out;
    }

    TestSupport::ScopedAppHome home;
    FakeMapSearchesInstall fakes;
    Window window;
    std::unique_ptr<UIDriver> ui;
    QPointer<NavigationController> nav;
    QPointer<BMKRouteSearchViewController> screen;
};

TEST_F(WalkingRouteMapTest, NodesAndLineOfARoute)
{
    ASSERT_EQ(search()->asked.size(), 1);
    EXPECT_EQ(search()->asked.first().from, GeoCoordinate(30.27, 120.15));
    EXPECT_EQ(search()->asked.first().to, GeoCoordinate(30.28, 120.16));

    answer(routeOfSteps(3));
    // Three steps give a start node, direction nodes and an end node, in exactly this asserted
    // order.
    EXPECT_EQ(kinds(),
              (QList<int>{RouteAnnotation::Start, RouteAnnotation::Direction, RouteAnnotation::Direction,
                          RouteAnnotation::End, RouteAnnotation::Direction}));
    const auto node = std::dynamic_pointer_cast<RouteAnnotation>(screen->mapView()->annotations()[1]);
    EXPECT_EQ(node->degree, 90);
    EXPECT_EQ(node->title, "第1段");
    ASSERT_EQ(screen->mapView()->overlays().size(), 1);
    // One polyline joins all three steps' points: 3 × 2 = 6.
    EXPECT_EQ(screen->mapView()->overlays().first()->pointCount(), 6);
    // The arrow is drawn turned, the start pin stands on its tip.
    AnnotationView* arrow = screen->mapView()->viewForAnnotation(node.get());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->reuseIdentifier(), "route_node");
    const QImage turned = arrow->image().toQImage();
    const QImage expected = Image::named("icon_direction").imageRotatedByDegrees(90).toQImage();
    EXPECT_EQ(turned, expected);
    // Turned to the east: the arrow's tip (inside the ring) reaches farther right than its base left.
    double right = 0;
    double left = 0;
    const QPointF mid(turned.width() / 2.0, turned.height() / 2.0);
    // Looks only at blue-ish pixels inside a ring of 7.5/20 of the image width around the centre,
    // so the arrow's outer frame does not count.
    const double ring = turned.width() * 7.5 / 20;
    for (int y = 0; y < turned.height(); ++y) {
        for (int x = 0; x < turned.width(); ++x) {
            const QPointF d = QPointF(x + 0.5, y + 0.5) - mid;
            const QRgb p = turned.pixel(x, y);
            if (std::hypot(d.x(), d.y()) < ring && qBlue(p) > 150 && qRed(p) < 100) {
                right = std::max(right, d.x());
                left = std::max(left, -d.x());
            }
        }
    }
    // Pointing east, the arrow's blue reaches at least 1.3 times farther right of centre than
    // left.
    EXPECT_GT(right, left * 1.3);
    AnnotationView* start = screen->mapView()->viewForAnnotation(screen->mapView()->annotations()[0].get());
    // The start pin is raised by half its height, so its bottom tip rests on the coordinate.
    EXPECT_EQ(start->centerOffset(), QPointF(0, -start->frame().height() / 2));

    // A new search replaces the earlier route: a one-step answer leaves only a start and one
    // direction node.
    screen->onClickWalkSearch();
    answer(routeOfSteps(1));
    EXPECT_EQ(kinds(), (QList<int>{RouteAnnotation::Start, RouteAnnotation::Direction}));
}

TEST_F(WalkingRouteMapTest, AWheelNotchSettlesOnTheNextLevelDrawnPixelForPixel)
{
    answer(routeOfSteps(2));
    MapView* map = screen->mapView();
    ASSERT_DOUBLE_EQ(map->zoomLevel(), 17);
    const struct {
        double delta;
        double level;
    } notches[] = {{30, 18}, {-30, 17}, {-30, 16}, {30, 17}};
    for (const auto& notch : notches) {
        ui->wheel(map, QPointF(0, notch.delta));
        EXPECT_TRUE(ui->pumpUntil([&] { return !map->isMoving(); })) << notch.level;
        EXPECT_DOUBLE_EQ(map->zoomLevel(), notch.level);
        // A tile of the drawn level covers as many screen pixels as it has.
        EXPECT_DOUBLE_EQ(Mercator::kTileSize * std::exp2(map->zoomLevel() - map->tileZoom()) * Screen::scale(),
                         Mercator::kTileSize)
            << notch.level;
    }
}

TEST_F(WalkingRouteMapTest, ReappearingRedrawsWithoutDuplicatesAndFailuresLeaveAnEmptyMap)
{
    answer(routeOfSteps(2));
    // Two steps give four annotations.
    EXPECT_EQ(screen->mapView()->annotations().size(), 4);
    nav->pushViewController(new ViewController(), false);
    nav->popViewControllerAnimated(false);
    ui->pump();
    // Covering and uncovering the screen sends a second search.
    ASSERT_EQ(search()->asked.size(), 2);
    answer(routeOfSteps(2));
    // Answering it replaces the drawing, so the count stays at four, not eight, with a single
    // polyline.
    EXPECT_EQ(screen->mapView()->annotations().size(), 4);
    EXPECT_EQ(screen->mapView()->overlays().size(), 1);

    nav->pushViewController(new ViewController(), false);
    nav->popViewControllerAnimated(false);
    ui->pump();
    // A not-found error after a drawn route clears both the annotations and the overlays.
    answer({}, MapSearchResultNotFound);
    EXPECT_TRUE(screen->mapView()->annotations().isEmpty());
    EXPECT_TRUE(screen->mapView()->overlays().isEmpty());

    // No route with no error: nothing drawn, nothing breaks.
    screen->onClickWalkSearch();
    answer({});
    EXPECT_TRUE(screen->mapView()->annotations().isEmpty());
}

TEST(GalleryWalkingRoute, Picture)
{
    TestSupport::ScopedAppHome home;
    SimulatorTiles tiles;
    ASSERT_TRUE(tiles.sim().start());
    // The shared configuration is swapped for the simulator's and restored at the end, so later
    // cases see the original.
    const Config saved = Config::shared();
    Config::setShared(tiles.sim().appConfig());
    const GeoCoordinate from = tiles.centre();
    const GeoCoordinate to{from.latitude + 0.0022, from.longitude + 0.0018};
    const GeoCoordinate mid{(from.latitude + to.latitude) / 2, (from.longitude + to.longitude) / 2};
    // Prepares simulator tiles around the walk's midpoint at zoom 17 for a 640 × 900 area, so the
    // screenshot has a map beneath it.
    tiles.cover(mid, 17, QSizeF(640, 900));

    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    auto* nav = NavigationController::initWithRootViewController(new ViewController());
    window.setRootViewController(nav);
    auto* screen = new BMKRouteSearchViewController(from.latitude, from.longitude, to.latitude, to.longitude);
    nav->pushViewController(screen, false);
    // Waits for the route line to appear before centring, since the search answer arrives
    // asynchronously.
    ui.pumpUntil([&] { return !screen->mapView()->overlays().isEmpty(); }, 10000);
    ui.pumpUntil([&] { return !screen->mapView()->isMoving(); });
    // The whole walk in view, and the end's callout open.
    screen->mapView()->setCenterCoordinate(mid);
    ui.pumpUntil([&] { return !screen->mapView()->isMoving(); });
    const auto nodes = screen->mapView()->annotations();
    for (const auto& n : nodes) {
        if (std::dynamic_pointer_cast<RouteAnnotation>(n)->type == RouteAnnotation::End)
            screen->mapView()->selectAnnotation(n, false);
    }
    SimulatorTiles::waitForTiles(screen->mapView());
    ui.pump(100);
    ui.saveScreenshot("walking_route");
    Config::setShared(saved);
}

}  // namespace

/*
 * Checks the pull-up map drawer: first the pure geometry of its resting points, drag limits and
 * snap rule, then EstaionMapViewController inside a 320x568 parent. The controller tests drive it
 * by drags and taps through UIDriver, feed it stations and bus statuses, and read back its state,
 * centre, handle image and the titles of its map pins. A gallery test lays a stretch of a
 * simulated line with two buses on the open drawer and saves a screenshot.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "Classes/Services/EstaionMapViewController.h"
#include "Classes/Services/PullDrawerGeometry.h"
#include "MapScreensSupport.h"
#include "Platform/Location/testing/FakeLocationService.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapLocationService.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(PullDrawerGeometry, RestingPointsOfADrawerIn320x568)
{
    // For a 400-tall drawer in a 568-tall screen: x is half the width, 160; open puts the drawer's
    // bottom on the screen's (568 - 200 = 368); removed puts its top there (568 + 200 = 768);
    // closed at 711 leaves its top 57 points on screen.
    const PullDrawerGeometry g(QSizeF(320, 568), 400);
    EXPECT_EQ(g.downPoint(), QPointF(160, 711));
    EXPECT_EQ(g.removePoint(), QPointF(160, 768));
    EXPECT_EQ(g.upPoint(), QPointF(160, 368));
}

TEST(PullDrawerGeometry, DragStaysBetweenOpenAndClosed)
{
    const PullDrawerGeometry g(QSizeF(320, 568), 400);
    // Dragging is clamped: pushing a closed drawer further down or an open one further up leaves
    // it where it is, while a point between the two moves by the full delta.
    EXPECT_EQ(g.dragged(g.downPoint(), 40), g.downPoint());
    EXPECT_EQ(g.dragged(g.upPoint(), -10), g.upPoint());
    EXPECT_EQ(g.dragged(QPointF(150, 500), -20), QPointF(150, 480));
}

TEST(PullDrawerGeometry, SnapTable)
{
    const PullDrawerGeometry g(QSizeF(320, 568), 400);  // open 368, closed 711
    struct Case {
        double centreY;
        int from;
        int to;
    };
    // From closed, a lift of 44 points or less falls back and 50 opens; from open, 30 down stays
    // and 45 down closes. The same centre of 500 flips whichever state it starts from, and the
    // table expects the open point itself, reached from closed, to stay closed.
    const Case cases[] = {
        {711 - 30, PullDrawerGeometry::Closed, PullDrawerGeometry::Closed},  // 30 up: back
        {711 - 44, PullDrawerGeometry::Closed, PullDrawerGeometry::Closed},  // exactly 44: back
        {711 - 50, PullDrawerGeometry::Closed, PullDrawerGeometry::Open},    // 50 up: opens
        {368, PullDrawerGeometry::Closed, PullDrawerGeometry::Closed},       // at the open point itself
        {368 + 30, PullDrawerGeometry::Open, PullDrawerGeometry::Open},
        {368 + 45, PullDrawerGeometry::Open, PullDrawerGeometry::Closed},
        {711, PullDrawerGeometry::Open, PullDrawerGeometry::Closed},
        {500, PullDrawerGeometry::Closed, PullDrawerGeometry::Open},
        {500, PullDrawerGeometry::Open, PullDrawerGeometry::Closed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.snapState(QPointF(160, c.centreY), c.from), c.to) << c.centreY << " from " << c.from;
}

// A status with one bus at the given position and one whose position has a single coordinate,
// which the tap test expects to leave no pin.
Status busAt(double lon, double lat)
{
    Status s;
    Vehicle v;
    v.pos = {lon, lat};
    s.Vehicles.append(v);
    Vehicle bad;
    bad.pos = {lon};
    s.Vehicles.append(bad);
    return s;
}

// Builds a 400-tall drawer in a 320x568 parent, makes it appear, and gives it two stations plus
// one with a single coordinate.
class LineMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        parent = new View(QRectF(0, 0, 320, 568));
        window.addSubview(parent);
        drawer = new EstaionMapViewController(parent, 400);
        parent->addSubview(drawer->view());
        drawer->viewDidAppear(false);
        drawer->stations = {{"望江路", {120.15, 30.27}}, {"滨江公园", {120.16, 30.28}}, {"坏站", {120.1}}};
    }
    // The QPointer nulls itself if the controller has been destroyed, so the delete is then a
    // no-op.
    void TearDown() override { delete drawer; }

    QList<QString> titles() const
    {
        QList<QString> out;
        for (const auto& a : drawer->mapView()->annotations())
            out.append(a->title);
        return out;
    }

    TestSupport::ScopedAppHome home;
    Window window;
    std::unique_ptr<UIDriver> ui;
    View* parent = nullptr;
    QPointer<EstaionMapViewController> drawer;
};

TEST_F(LineMapTest, StartsClosedAndDragsSnapByTheRule)
{
    EXPECT_EQ(drawer->view()->center(), QPointF(160, 711));
    EXPECT_EQ(drawer->drawState(), PullDrawerGeometry::Closed);
    const QPointF handle = UIDriver::frameInWindow(drawer->mapHandle()).center();
    // The extra 10 points cover the distance the pan needs before it starts, so the drawer itself
    // moves 30 and then 50.
    ui->dragFrom(handle, QPointF(0, -30 - 10));  // the pan starts after 10 points
    ui->pump();
    EXPECT_EQ(drawer->drawState(), PullDrawerGeometry::Closed);
    EXPECT_EQ(drawer->view()->center(), QPointF(160, 711));
    // A closed drawer shows the "drawer_handle_tra" handle image and an open one "drawer_handle".
    EXPECT_EQ(UIDriver::imageNameOf(drawer->mapHandle()), "drawer_handle_tra");

    ui->dragFrom(handle, QPointF(0, -50 - 10));
    ui->pump();
    EXPECT_EQ(drawer->drawState(), PullDrawerGeometry::Open);
    EXPECT_EQ(drawer->view()->center(), QPointF(160, 368));
    EXPECT_EQ(UIDriver::imageNameOf(drawer->mapHandle()), "drawer_handle");
}

TEST_F(LineMapTest, TapTogglesAndOpeningDrawsStationsAndBuses)
{
    // While closed, new buses are only stored; no pins are drawn.
    drawer->setBusesAndDrawPoint({busAt(120.155, 30.275)});
    EXPECT_TRUE(drawer->mapView()->annotations().isEmpty());  // closed: only kept

    ui->tap(drawer->mapHandle());
    EXPECT_EQ(drawer->drawState(), PullDrawerGeometry::Open);
    // Opening draws the two stations with coordinates and one untitled pin for the well-formed
    // bus; the single-coordinate station and bus add nothing.
    EXPECT_EQ(titles(), (QList<QString>{"望江路", "滨江公园", ""}));

    // New buses while open: the untitled pins are replaced, the stations stay.
    drawer->setBusesAndDrawPoint({busAt(120.151, 30.271), busAt(120.152, 30.272)});
    EXPECT_EQ(titles(), (QList<QString>{"望江路", "滨江公园", "", ""}));

    ui->tap(drawer->mapHandle());
    EXPECT_EQ(drawer->drawState(), PullDrawerGeometry::Closed);
    EXPECT_EQ(drawer->view()->center(), QPointF(160, 711));
    // Opening again draws from an empty map.
    drawer->showMapView();
    EXPECT_EQ(titles().size(), 4);
    drawer->removeSelf();
    // Removal moves the drawer to the removed point, fully below the screen.
    EXPECT_EQ(drawer->view()->center(), QPointF(160, 768));
}

TEST_F(LineMapTest, ZoomButtonsStopAtTheEnds)
{
    // From 17.6, zooming in gives 18 and marks the zoom-in button selected and deaf to touches;
    // zooming out gives 17 and clears it; from 4, zooming out marks the zoom-out button.
    drawer->mapView()->setZoomLevel(17.6);
    drawer->zoomInAction();
    EXPECT_EQ(drawer->mapView()->zoomLevel(), 18);
    EXPECT_TRUE(drawer->zoomInButton()->isSelected());
    EXPECT_FALSE(drawer->zoomInButton()->isUserInteractionEnabled());
    drawer->zoomOutAction();
    EXPECT_EQ(drawer->mapView()->zoomLevel(), 17);
    EXPECT_FALSE(drawer->zoomInButton()->isSelected());
    drawer->mapView()->setZoomLevel(4);
    drawer->zoomOutAction();
    EXPECT_TRUE(drawer->zoomOutButton()->isSelected());
}

TEST_F(LineMapTest, LocateCentresOnThePositionTheKitDeliveredOnly)
{
    // Replaces the location kit with a fake whose last created instance can be told to deliver
    // fixes.
    FakeLocationService::Install install;
    MapLocationService service;
    service.startUserLocationService();
    drawer->mapView()->setCenterCoordinate({30.0, 120.0});
    // No fix has been delivered yet, so the map stays where it was put.
    drawer->locAction();
    EXPECT_EQ(drawer->mapView()->centerCoordinate(), GeoCoordinate(30.0, 120.0));
    // The kit's position reaches the map that shows it, and the map tells the screen; a
    // report without a fix keeps the last position.
    install.last()->deliverFix(30.27, 120.15);
    install.last()->deliverNoFix();
    drawer->locAction();
    ui->pumpUntil([&] { return !drawer->mapView()->isMoving(); });
    EXPECT_NEAR(drawer->mapView()->centerCoordinate().latitude, 30.27, 1e-6);
    EXPECT_NEAR(drawer->mapView()->centerCoordinate().longitude, 120.15, 1e-6);
}

TEST(GalleryLineMap, Picture)
{
    TestSupport::ScopedAppHome home;
    SimulatorTiles tiles;
    const City& city = tiles.sim().city();
    const LineDirection& line = city.lines.first();
    QList<LineMapStation> stations;
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (int i : line.stops) {
        const Stop& stop = city.stops[i];
        stations.append({city.groups[stop.group].name, {stop.lon, stop.lat}});
        minLat = std::min(minLat, stop.lat), maxLat = std::max(maxLat, stop.lat);
        minLon = std::min(minLon, stop.lon), maxLon = std::max(maxLon, stop.lon);
    }
    // A stretch of the line, with two buses on it.
    const int first = std::max(0, int(stations.size()) / 2 - 3);
    stations = stations.mid(first, 6);
    GeoCoordinate mid{0, 0};
    for (const auto& s : stations)
        mid = {mid.latitude + s.pos[1] / stations.size(), mid.longitude + s.pos[0] / stations.size()};

    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    auto* parent = new View(QRectF(0, 20, 320, 548));
    parent->setBackgroundColor(Color::whiteColor());
    window.addSubview(parent);
    tiles.cover(mid, 15, QSizeF(320, 528));
    auto* drawer = new EstaionMapViewController(parent, 528);
    parent->addSubview(drawer->view());
    drawer->viewDidAppear(false);
    drawer->stations = stations;
    const auto& a = stations[1].pos;
    const auto& b = stations[2].pos;
    const auto& c = stations[4].pos;
    Status onLine;
    Vehicle v1, v2;
    // One bus halfway between the second and third stations, the other on the fifth station.
    v1.pos = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
    v2.pos = {c[0], c[1]};
    onLine.Vehicles = {v1, v2};
    drawer->buses = {onLine};
    drawer->mapView()->setZoomLevel(15);
    drawer->mapView()->setCenterCoordinate(mid);
    drawer->showMapView();
    drawer->mapView()->setCenterCoordinate(mid);
    ui.pumpUntil([&] { return !drawer->mapView()->isMoving(); });
    // Stations are drawn before buses, as in the tap test, so index 2 is the third station of the
    // stretch.
    drawer->mapView()->selectAnnotation(drawer->mapView()->annotations()[2], false);
    SimulatorTiles::waitForTiles(drawer->mapView());
    ui.pump(600);
    ui.saveScreenshot("line_map");
    // The test made the controller with new and owns it.
    delete drawer;
}

}  // namespace

#include <gtest/gtest.h>

#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include "Platform/Location/testing/FakeLocationService.h"
#include "Platform/Map/CalloutView.h"
#include "Platform/Map/MapLocationService.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/TileSources.h"
#include "Platform/Map/testing/SampleTiles.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "Platform/UI/UI.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

const GeoCoordinate kTown{30.2700, 120.1550};

class Recorder : public QObject, public MapViewDelegate {
public:
    int willChange = 0;
    int didChange = 0;
    QList<AnnotationView*> selected;
    QList<AnnotationView*> bubbles;
    int blanks = 0;
    QList<UserLocation> positions;
    bool styleLines = true;
    void regionWillChangeAnimated(MapView*, bool) override { ++willChange; }
    void regionDidChangeAnimated(MapView*, bool) override { ++didChange; }
    AnnotationView* viewForAnnotation(MapView* map, const std::shared_ptr<PointAnnotation>& a) override
    {
        if (a->title.isEmpty())
            return nullptr;
        AnnotationView* view = map->dequeueReusableAnnotationViewWithIdentifier("pin");
        if (!view)
            view = new AnnotationView(a, "pin");
        view->setCanShowCallout(true);
        view->setRightCalloutAccessoryView(new View(QRectF(0, 0, 12, 12)));
        return view;
    }
    bool viewForOverlay(MapView*, const std::shared_ptr<Polyline>&, PolylineView* view) override
    {
        view->strokeColor = Color{0, 0, 1, 0.7};
        view->lineWidth = 3;
        return styleLines;
    }
    void didSelectAnnotationView(MapView*, AnnotationView* v) override { selected.append(v); }
    void annotationViewForBubble(MapView*, AnnotationView* v) override { bubbles.append(v); }
    void onClickedMapBlank(MapView*, const GeoCoordinate&) override { ++blanks; }
    void didUpdateUserLocation(MapView*, const UserLocation& location) override { positions.append(location); }
};

class MapViewTest : public ::testing::Test {
protected:
    MapViewTest()
    {
        window.makeKeyAndVisible();
        map = new MapView(QRectF(0, 64, 320, 504), sources, &http);
        window.addSubview(map);
        map->setDelegate(&recorder);
        map->setZoomLevel(15);
        map->setCenterCoordinate(kTown);
        settle();
        recorder.willChange = recorder.didChange = 0;
    }
    void settle() { ui.pump(50); }

    QTemporaryDir dir;
    FakeHttpClient http;
    std::shared_ptr<TileSources> sources =
        std::make_shared<TileSources>(QUrl(), std::make_shared<DiskTileCache>(dir.filePath("cache")));
    Window window;
    UIDriver ui{&window};
    Recorder recorder;
    MapView* map = nullptr;
};

TEST_F(MapViewTest, CoordinatesAndPointsConvertBothWays)
{
    EXPECT_NEAR((map->convertCoordinateToPoint(kTown) - QPointF(160, 252)).manhattanLength(), 0, 1e-6);
    const QPointF p(40, 400);
    const GeoCoordinate c = map->convertPointToCoordinate(p);
    EXPECT_NEAR((map->convertCoordinateToPoint(c) - p).manhattanLength(), 0, 1e-6);
    // One point east at zoom 15 is 360 / (256 * 2^15) degrees.
    EXPECT_NEAR(map->convertPointToCoordinate(QPointF(161, 252)).longitude - kTown.longitude, 360.0 / (256 << 15), 1e-9);
    EXPECT_EQ(map->convertCoordinateToPoint(kTown, nullptr), map->convertCoordinateToPoint(kTown, map));
    EXPECT_NEAR(map->convertCoordinateToPoint(kTown, &window).y(), 252 + 64, 1e-6);
}

TEST_F(MapViewTest, ZoomIsClampedToThreeAndEighteen)
{
    for (const auto& [asked, got] : {std::pair{25.0, 18.0}, {1.0, 3.0}, {17.6, 17.6}, {18.0, 18.0}}) {
        map->setZoomLevel(asked);
        EXPECT_DOUBLE_EQ(map->zoomLevel(), got);
    }
}

TEST_F(MapViewTest, RegionDidChangeOnceForEachMove)
{
    // Code: three changes in one go are one move; an animated one is another.
    map->setCenterCoordinate({30.28, 120.16});
    map->setZoomLevel(16);
    map->setCenterCoordinate({30.27, 120.15});
    settle();
    EXPECT_EQ(recorder.didChange, 1);
    map->setCenterCoordinate({30.26, 120.14}, true);
    settle();
    EXPECT_EQ(recorder.didChange, 2);
    // A drag of many frames.
    const GeoCoordinate before = map->centerCoordinate();
    ASSERT_TRUE(ui.dragFrom(QPointF(160, 300), QPointF(-120, 60), 12));
    settle();
    EXPECT_EQ(recorder.didChange, 3);
    EXPECT_GT(map->centerCoordinate().longitude, before.longitude);
    EXPECT_GT(map->centerCoordinate().latitude, before.latitude);
    // Wheel notches close together are one zoom.
    const double zoom = map->zoomLevel();
    ui.wheel(map, QPointF(0, 30));
    ui.wheel(map, QPointF(0, 30));
    ui.wheel(map, QPointF(0, 30));
    EXPECT_NEAR(map->zoomLevel(), zoom + 1.5, 1e-9);
    EXPECT_EQ(recorder.didChange, 3);
    ASSERT_TRUE(ui.pumpUntil([&] { return recorder.didChange == 4; }, 2000));
    // A double tap zooms one level in about the tapped point.
    const QPointF at(100, 200);
    const GeoCoordinate under = map->convertPointToCoordinate(at - QPointF(0, 64));
    ASSERT_TRUE(ui.tapAt(at));
    ASSERT_TRUE(ui.tapAt(at));
    settle();
    EXPECT_DOUBLE_EQ(map->zoomLevel(), std::floor(zoom + 1.5) + 1);
    const QPointF now = map->convertCoordinateToPoint(under);
    EXPECT_NEAR((now - (at - QPointF(0, 64))).manhattanLength(), 0, 0.5);
    EXPECT_EQ(recorder.didChange, 5);
    EXPECT_EQ(recorder.willChange, recorder.didChange);
}

TEST_F(MapViewTest, PinsReuseTheirViewsAndShowCalloutsWhenTapped)
{
    auto a = std::make_shared<PointAnnotation>();
    a->coordinate = kTown;
    a->title = "望江路站";
    a->subtitle = "3";
    a->data = 3;
    auto untitled = std::make_shared<PointAnnotation>();
    untitled->coordinate = {30.2705, 120.1560};
    map->addAnnotations({a, untitled});
    EXPECT_EQ(map->annotations().size(), 2);
    AnnotationView* view = map->viewForAnnotation(a.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->reuseIdentifier(), "pin");
    // The default pin stands on its tip at the point.
    AnnotationView* pin = map->viewForAnnotation(untitled.get());
    EXPECT_NEAR(pin->frame().bottom(), map->convertCoordinateToPoint(untitled->coordinate).y(), 1e-6);

    ASSERT_TRUE(ui.tap(view));
    settle();
    ASSERT_EQ(recorder.selected.size(), 1);
    EXPECT_EQ(recorder.selected.first(), view);
    ASSERT_NE(map->calloutView(), nullptr);
    EXPECT_EQ(recorder.blanks, 0);
    const QRectF callout = UIDriver::frameInWindow(map->calloutView());
    ASSERT_TRUE(ui.tapAt(QPointF(callout.left() + 20, callout.top() + 12)));
    EXPECT_EQ(recorder.bubbles.size(), 1);
    ASSERT_TRUE(ui.tapAt(QPointF(20, 500)));
    EXPECT_EQ(map->calloutView(), nullptr);
    EXPECT_EQ(recorder.blanks, 1);

    map->removeAnnotation(a);
    EXPECT_EQ(map->annotations().size(), 1);
    auto b = std::make_shared<PointAnnotation>();
    b->coordinate = kTown;
    b->title = "Another";
    map->addAnnotation(b);
    EXPECT_EQ(map->viewForAnnotation(b.get()), view);  // the view came back from the reuse queue
    EXPECT_EQ(view->annotation(), b);
}

// A station's pin as screens draw it: a 400 x 100 picture, transparent but for a name plate
// (`nameWidth` wide, 36 high) over a round marker of 42 points whose bottom is the station.
Image stationPicture(double nameWidth)
{
    QImage image(800, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(68, 74, 80));
    painter.drawRoundedRect(QRectF(200 - nameWidth / 2, 12, nameWidth, 36), 8, 8);
    painter.setBrush(QColor(232, 70, 58));
    painter.drawEllipse(QRectF(179, 50, 42, 42));
    painter.end();
    return Image::fromQImage(image, 2);
}

// Crowded pins at two zoom levels, tapped through the window. Each tap chooses the pin drawn
// under the finger whose marker is nearest; a transparent part of a picture, even one of a pin
// whose marker and name are off the map, chooses nothing and is a tap on the map.
TEST_F(MapViewTest, ATapChoosesThePinDrawnUnderItWhoseMarkIsNearest)
{
    struct Pin {
        const char* name;
        QPointF offset;  // the station from the map's centre, in points at zoom 16
        double nameWidth;
    };
    const Pin pins[] = {
        {"春松医院", {-100, 60}, 100},
        {"田溪小区", {10, 120}, 120},     // at 15 its name lies over 春松医院's marker
        {"新南村", {-70, 80}, 100},       // at 15 its marker overlaps 春松医院's
        {"秋乐小学", {-620, -204}, 100},  // off the map's left edge; at 15 its picture reaches in
    };
    const QPointF centre(160, 252);
    map->setZoomLevel(16);
    for (const Pin& p : pins) {
        auto a = std::make_shared<PointAnnotation>();
        a->coordinate = map->convertPointToCoordinate(centre + p.offset);
        a->title = QString::fromUtf8(p.name);
        map->addAnnotation(a);
        AnnotationView* view = map->viewForAnnotation(a.get());
        view->setCanShowCallout(false);
        view->setImage(stationPicture(p.nameWidth));
        view->setCenterOffset(QPointF(0, -42));
        view->setMarkRect(QRectF(179, 50, 42, 42));
    }
    const auto tipOf = [&](const QString& name) {
        for (const auto& a : map->annotations())
            if (a->title == name)
                return map->convertCoordinateToPoint(a->coordinate, &window);
        return QPointF();
    };

    struct Tap {
        double zoom;
        const char* pin;
        QPointF offset;      // from that pin's station
        const char* chosen;  // "" for none: the map's own tap
    };
    const Tap taps[] = {
        {15, "春松医院", {0, -21}, "春松医院"},    // its marker, under 田溪小区's name and 新南村's marker
        {15, "新南村", {0, -21}, "新南村"},        // its marker, over 春松医院's
        {15, "田溪小区", {35, -62}, "田溪小区"},   // its name
        {15, "田溪小区", {0, -21}, "田溪小区"},    // its marker
        {15, "春松医院", {170, -82}, ""},          // the empty right of its picture
        {15, "秋乐小学", {175, -50}, ""},          // the part of its picture on the map
        {16, "春松医院", {0, -21}, "春松医院"},    // its marker, alone now
        {16, "新南村", {0, -21}, "新南村"},        // its marker
        {16, "田溪小区", {0, -62}, "田溪小区"},    // its name
        {16, "春松医院", {-30, -62}, "春松医院"},  // its name
        {16, "田溪小区", {130, -2}, ""},           // beside its marker
    };
    for (const Tap& t : taps) {
        map->setZoomLevel(t.zoom);
        settle();
        const QPointF at = tipOf(QString::fromUtf8(t.pin)) + t.offset;
        const QString where = QStringLiteral("zoom %1, %2 %3,%4")
                                  .arg(t.zoom)
                                  .arg(QString::fromUtf8(t.pin))
                                  .arg(t.offset.x())
                                  .arg(t.offset.y());
        const qsizetype selected = recorder.selected.size();
        const int blanks = recorder.blanks;
        ASSERT_TRUE(ui.tapAt(at));
        if (*t.chosen) {
            ASSERT_EQ(recorder.selected.size(), selected + 1) << where.toStdString();
            EXPECT_EQ(recorder.selected.last()->annotation()->title.toStdString(), t.chosen) << where.toStdString();
            EXPECT_EQ(recorder.blanks, blanks) << where.toStdString();
            map->deselectAnnotation(map->selectedAnnotation(), false);
        } else {
            EXPECT_EQ(recorder.selected.size(), selected) << where.toStdString();
            EXPECT_EQ(recorder.blanks, blanks + 1) << where.toStdString();
            ui.pump(400);  // the next tap on the map is not the second of a double tap
        }
        EXPECT_DOUBLE_EQ(map->zoomLevel(), t.zoom) << where.toStdString();
    }
}

TEST(CalloutPlacementTest, StaysInsideTheMapWithItsPointerOverThePin)
{
    // A 320-point map, a 22 x 34 pin at `pinX` (its left edge), a callout 200 wide.
    struct Case {
        double pinX;
        double calloutX;  // where the callout's left edge goes
        double tailX;     // where its pointer meets the pin, from that edge
    };
    const Case cases[] = {
        {149, 60, 100},      // mid-map: centred over the pin
        {80, 4, 87},         // near the left edge: moved right, pointer still over the pin
        {-11, -15, 15},      // the pin's centre on the edge: the pointer goes no further than its corner
        {260, 116, 155},     // near the right edge: moved left
        {290, 116, 185},     // as far right as the pointer goes with the bubble inside
        {298, 124, 185},     // nearer still: the bubble follows the pin out
    };
    for (const Case& c : cases) {
        const QRectF pin(c.pinX, 300, 22, 34);
        const CalloutPlacement place = calloutPlacement(pin, QSizeF(200, 48), 320);
        EXPECT_DOUBLE_EQ(place.origin.x(), c.calloutX) << "pin at " << c.pinX;
        EXPECT_DOUBLE_EQ(place.tailX, c.tailX) << "pin at " << c.pinX;
        EXPECT_DOUBLE_EQ(place.origin.x() + place.tailX, pin.center().x()) << "pin at " << c.pinX;
        EXPECT_DOUBLE_EQ(place.origin.y(), 300 - 48 + 2);
    }
    // Wider than the map: centred on the map, the pointer over the pin.
    const CalloutPlacement wide = calloutPlacement(QRectF(100, 300, 22, 34), QSizeF(316, 48), 320);
    EXPECT_DOUBLE_EQ(wide.origin.x(), 2);
    EXPECT_DOUBLE_EQ(wide.tailX, 109);
}

TEST_F(MapViewTest, ACalloutNearTheEdgeStaysOnTheMap)
{
    auto a = std::make_shared<PointAnnotation>();
    a->coordinate = map->convertPointToCoordinate(QPointF(24, 250));
    a->title = "沿中山东路向东步行300米，到达望江路口后右转";
    map->addAnnotation(a);
    map->selectAnnotation(a, false);
    View* callout = map->calloutView();
    ASSERT_NE(callout, nullptr);
    const auto* bubble = static_cast<CalloutView*>(callout);
    EXPECT_GE(callout->frame().left(), 0);
    EXPECT_LE(callout->frame().right(), map->width());
    EXPECT_NEAR(callout->frame().left() + bubble->tailX(), 24, 1e-6);
    // Following the pin as the map moves: at the right edge it moves left.
    map->setCenterCoordinate(map->convertPointToCoordinate(QPointF(160 - 272, 252)));
    EXPECT_LE(callout->frame().right(), map->width() - kCalloutEdgeMargin + 1e-9);
    EXPECT_GE(callout->frame().left(), 0);
    EXPECT_NEAR(callout->frame().left() + bubble->tailX(), 296, 1e-6);
}

TEST_F(MapViewTest, TheKitsPositionReachesMapsThatShowItAndTheirDelegates)
{
    FakeLocationService::Install install;
    MapLocationService service;
    service.startUserLocationService();
    Recorder other;
    auto* hidden = new MapView(QRectF(0, 0, 100, 100), sources, &http);
    window.addSubview(hidden);
    hidden->setDelegate(&other);

    map->setShowsUserLocation(true);
    EXPECT_TRUE(recorder.positions.isEmpty());  // nothing known yet
    install.last()->deliverFix(30.2712, 120.1531);
    ASSERT_EQ(recorder.positions.size(), 1);
    EXPECT_EQ(recorder.positions.first().latitude(), 30.2712);
    EXPECT_EQ(map->userLocation().longitude(), 120.1531);
    EXPECT_TRUE(other.positions.isEmpty());  // that map does not show the position

    // A map that starts showing the position takes the last one at once; a lost fix reaches both.
    hidden->setShowsUserLocation(true);
    ASSERT_EQ(other.positions.size(), 1);
    EXPECT_EQ(other.positions.first().longitude(), 120.1531);
    install.last()->deliverNoFix();
    EXPECT_EQ(recorder.positions.size(), 2);
    EXPECT_EQ(other.positions.size(), 2);
    EXPECT_FALSE(map->userLocation().location.valid);

    // A delegate that closes its map while hearing the position: the next map is still told.
    QPointer<MapView> closing = hidden;
    struct Closer : public MapViewDelegate {
        void didUpdateUserLocation(MapView* m, const UserLocation&) override { delete m; }
    } closer;
    hidden->setDelegate(&closer);
    install.last()->deliverFix(30.27, 120.15);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(recorder.positions.size(), 3);
}

TEST_F(MapViewTest, ThePictureFollowsWhatChangesOnTheMap)
{
    for (const TileId& t : map->visibleTiles())
        map->tileLoader().insertImage(t, SampleTiles::render(t));
    // Enough pins and a line for the map to keep them in its layer.
    QList<std::shared_ptr<PointAnnotation>> pins;
    for (int i = 0; i < 20; ++i) {
        auto pin = std::make_shared<PointAnnotation>();
        pin->coordinate = map->convertPointToCoordinate(QPointF(30 + (i % 5) * 60, 80 + (i / 5) * 100));
        pins.append(pin);
    }
    map->addAnnotations(pins);
    map->addOverlay(Polyline::polylineWithCoordinates(
        {map->convertPointToCoordinate(QPointF(10, 480)), map->convertPointToCoordinate(QPointF(310, 480))}));
    const QPointF head(30, 80 - 17);  // the first pin's head, beside its white dot
    auto colourAt = [&](const QPointF& p) { return ui.snapshot(map, 2).pixelColor((p * 2).toPoint()); };
    const QColor pinRed = colourAt(head);
    EXPECT_GT(pinRed.red(), 150);
    EXPECT_LT(pinRed.green(), 90);
    EXPECT_GT(colourAt(QPointF(160, 480)).blue(), 150);  // the line

    map->selectAnnotation(pins.first(), false);  // the selected pin is lighter
    EXPECT_NE(colourAt(head), pinRed);
    map->removeAnnotation(pins.first());
    EXPECT_LT(colourAt(head).red() - colourAt(head).green(), 60);  // the map shows through
    UserLocation me;
    me.location = LocationFix::at(map->convertPointToCoordinate(QPointF(100, 300)).latitude,
                                  map->convertPointToCoordinate(QPointF(100, 300)).longitude);
    map->setShowsUserLocation(true);
    map->updateLocationData(me);
    EXPECT_GT(colourAt(QPointF(100, 300)).blue(), 180);  // the position's dot
    // A drag within the layer keeps the pins in their places.
    map->setCenterCoordinate(map->convertPointToCoordinate(QPointF(160 + 40, 252)));
    const QColor moved = colourAt(QPointF(90 - 40, 80 - 17));
    EXPECT_GT(moved.red(), 150);
    EXPECT_LT(moved.green(), 90);
}

TEST_F(MapViewTest, APolylineNeedsTwoPoints)
{
    EXPECT_FALSE(map->addOverlay(Polyline::polylineWithCoordinates({})));
    EXPECT_FALSE(map->addOverlay(Polyline::polylineWithCoordinates({kTown})));
    auto line = Polyline::polylineWithCoordinates({kTown, {30.28, 120.16}});
    EXPECT_TRUE(map->addOverlay(line));
    EXPECT_FALSE(map->addOverlay(line));
    EXPECT_EQ(map->overlays().size(), 1);
    map->removeOverlay(line);
    EXPECT_TRUE(map->overlays().isEmpty());
}

TEST_F(MapViewTest, MissingTilesDrawTheEmptyGridAndLoadedOnesThemselves)
{
    QImage empty = ui.snapshot(map, 1);
    // Neutral: no tile anywhere, only the grid's two greys.
    QSet<QRgb> colours;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            colours.insert(empty.pixel(x, y));
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(238, 235, 229), qRgb(222, 218, 211)}));
    for (const TileId& t : map->visibleTiles())
        map->tileLoader().insertImage(t, SampleTiles::render(t));
    map->setNeedsDisplay();
    QImage full = ui.snapshot(map, 1);
    EXPECT_NE(full, empty);
}

// Tiles in a checkerboard of two dark colours over a white window: across every edge where two
// tiles meet, each pixel shows one tile's colour or the other's, never the window or a blend of
// the two, in the window as painted (one pixel a point here) and in a picture at the phone's two.
TEST_F(MapViewTest, TilesMeetEdgeToEdgeOnWholePixels)
{
    window.setBackgroundColor(Color::whiteColor());
    const QColor colours[] = {QColor(30, 90, 40), QColor(20, 60, 110)};
    auto fillTiles = [&] {
        for (const TileId& t : map->visibleTiles()) {
            QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
            tile.fill(colours[(t.x + t.y) % 2]);
            map->tileLoader().insertImage(t, tile);
        }
        map->setNeedsDisplay();
        ui.pump(20);
    };
    auto isTile = [&](const QColor& c) {
        for (const QColor& tile : colours)
            if (std::abs(c.red() - tile.red()) <= 3 && std::abs(c.green() - tile.green()) <= 3
                && std::abs(c.blue() - tile.blue()) <= 3)
                return true;
        return false;
    };
    // The pixels that are not a tile's, within two pixels of a tile edge inside the map.
    auto seamPixels = [&](const QImage& shot, int* edges) {
        const double s = shot.width() / window.width();
        const QRectF frame = UIDriver::frameInWindow(map);
        const QRect inside = QRectF(frame.topLeft() * s, frame.size() * s).toRect().adjusted(2, 2, -2, -2);
        int seams = 0;
        *edges = 0;
        for (const TileId& t : map->visibleTiles()) {
            const QPointF corner = map->convertCoordinateToPoint(Mercator::tileOrigin(t)) + frame.topLeft();
            const int column = int(std::lround(corner.x() * s));
            const int row = int(std::lround(corner.y() * s));
            if (column > inside.left() && column < inside.right()) {
                ++*edges;
                for (int y = inside.top(); y <= inside.bottom(); ++y)
                    for (int x = column - 2; x <= column + 1; ++x)
                        seams += !isTile(shot.pixelColor(x, y));
            }
            if (row > inside.top() && row < inside.bottom()) {
                ++*edges;
                for (int x = inside.left(); x <= inside.right(); ++x)
                    for (int y = row - 2; y <= row + 1; ++y)
                        seams += !isTile(shot.pixelColor(x, y));
            }
        }
        return seams;
    };
    auto shownWindow = [&] {
        QWidget* host = window.widget()->window();
        host->repaint();
        return host->screen()->grabWindow(host->winId()).toImage();
    };
    auto expectNoSeams = [&](const char* when) {
        fillTiles();
        for (const QImage& shot : {shownWindow(), ui.snapshot(nullptr, 2)}) {
            int edges = 0;
            EXPECT_EQ(seamPixels(shot, &edges), 0) << when << ", " << shot.width() / 320 << " pixels a point";
            EXPECT_GT(edges, 2) << when;
        }
    };

    // The map's corner three tenths of a point past a whole point: tile edges fall between the
    // window's pixels, as they do wherever a pan leaves the map.
    const QPointF corner = Mercator::worldPoint(map->centerCoordinate(), map->zoomLevel()) - QPointF(160, 252);
    const QPointF moved(std::floor(corner.x()) + 0.3, std::floor(corner.y()) + 0.3);
    map->setCenterCoordinate(Mercator::coordinateAt(moved + QPointF(160, 252), map->zoomLevel()));
    expectNoSeams("at rest");

    // A slow drag (no glide) moves the map by whole points: the edges stay between pixels.
    ASSERT_TRUE(ui.dragFrom(QPointF(200, 350), QPointF(-90, -70), 120));
    ui.pump(100);
    expectNoSeams("after a pan");

    // A wheel notch over the map and the level it settles on.
    ui.wheel(map, QPointF(0, 30));
    ASSERT_TRUE(ui.pumpUntil([&] { return !map->isMoving(); }));
    ASSERT_DOUBLE_EQ(std::round(map->zoomLevel()), 16);
    expectNoSeams("after a zoom");
}

// The map as a rider sees it: tiles of a package, the position, pins, a callout and a route.
TEST(GalleryMapKit, Picture)
{
    TestSupport::ScopedAppHome home;
    QTemporaryDir dir;
    const QString path = dir.filePath("town.mbtiles");
    ASSERT_GT(SampleTiles::writePackage(path, {30.255, 120.135}, {30.290, 120.170}, 16, 16), 0);
    auto package = std::make_shared<MBTilesPackage>();
    ASSERT_TRUE(package->open(path));
    auto sources = std::make_shared<TileSources>(QUrl(), std::make_shared<DiskTileCache>(dir.filePath("cache")));
    sources->addPackage(1, package);

    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    window.setBackgroundColor(Color::whiteColor());
    Recorder recorder;
    auto* map = new MapView(QRectF(0, 20, 320, 548), sources);
    window.addSubview(map);
    map->setDelegate(&recorder);
    map->setZoomLevel(15);
    map->setCenterCoordinate({30.2712, 120.1530});
    UserLocation me;
    me.location = LocationFix::at(30.2690, 120.1490);
    me.location.horizontalAccuracy = 60;
    map->setShowsUserLocation(true);
    map->updateLocationData(me);

    QList<GeoCoordinate> route;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        route.append({30.2690 + (t < 0.5 ? 0 : (t - 0.5) * 0.012), 120.1490 + std::min(t, 0.5) * 0.014});
    }
    map->addOverlay(Polyline::polylineWithCoordinates(route));
    const QList<std::pair<GeoCoordinate, QString>> stops = {
        {{30.2740, 120.1555}, "望江路站"}, {{30.2770, 120.1480}, "滨江公园站"}, {{30.2655, 120.1580}, "东城路口站"}};
    std::shared_ptr<PointAnnotation> first;
    for (const auto& [at, name] : stops) {
        auto pin = std::make_shared<PointAnnotation>();
        pin->coordinate = at;
        pin->title = name;
        pin->subtitle = "3路 · 15路 · 207路";
        map->addAnnotation(pin);
        if (!first)
            first = pin;
    }
    map->selectAnnotation(first, false);
    ASSERT_TRUE(ui.pumpUntil([&] { return map->tileLoader().isIdle() && map->tileLoader().counters().packageHits > 0; }));
    ui.pump(50);
    EXPECT_EQ(map->tileLoader().counters().failures, 0);
    EXPECT_FALSE(ui.saveScreenshot("map_kit").isEmpty());
}

}  // namespace

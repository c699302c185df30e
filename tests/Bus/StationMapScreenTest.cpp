#include <QScreen>
#include <QSet>
#include <QWidget>

#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/StationMapFixture.h"

namespace {

citysim::Fault fault(citysim::FaultKind kind, int delayMs = 0)
{
    citysim::Fault f;
    f.kind = kind;
    f.delayMs = delayMs;
    return f;
}

// A picture drawn as the station pin draws its marker: 42 points square, at one pixel a point.
QImage drawnAsMarker(const QString& picture)
{
    View canvas(QRectF(0, 0, 42, 42));
    canvas.setBackgroundColor(Color::clearColor());
    auto* marker = new ImageView(canvas.bounds());
    marker->setImage(Image::named(picture));
    canvas.addSubview(marker);
    return canvas.renderToImage(1.0).toQImage(1.0);
}

// What the window shows on the screen (its backing store as painted), not a fresh rendering.
QImage shownOnScreen(Window* window)
{
    QWidget* host = window->widget()->window();
    host->repaint();
    return host->screen()->grabWindow(host->winId()).toImage();
}

// Mean lightness (0..255) of a rectangle of the window, in points.
double lightness(const QImage& shot, const QRectF& rect)
{
    const double scale = double(shot.width()) / 320;
    const QRect pixels = QRectF(rect.topLeft() * scale, rect.size() * scale).toRect() & shot.rect();
    double sum = 0;
    int n = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); y += 3)
        for (int x = pixels.left(); x <= pixels.right(); x += 3, ++n)
            sum += shot.pixelColor(x, y).lightness();
    return n ? sum / n : 0;
}

class StationMapScreenTest : public StationMapTest {
protected:
    MapStationSearchViewController* openWithRows()
    {
        MapStationSearchViewController* screen = openNear(line(0).stops[3]);
        EXPECT_TRUE(waitForRows(screen));
        return screen;
    }
    Button* buttonShowing(const char* image) const
    {
        return ui->find<Button>([image](Button* b) { return UIDriver::imageNameOf(b) == QLatin1String(image); });
    }
    Label* refreshLabel() const
    {
        return ui->find<Label>([](Label* l) { return l->text().startsWith(QStringLiteral("刷新时间:")); });
    }
};

TEST_F(StationMapScreenTest, TheMapShowsThroughWhileTheListMovesALittle)
{
    MapStationSearchViewController* screen = openWithRows();
    ui->pump(300);
    const QRectF map = UIDriver::frameInWindow(screen->headerView()).adjusted(10, 80, -60, -120);
    const double atRest = lightness(shownOnScreen(window.get()), map);
    ASSERT_GT(atRest, 100);

    // One notch of the wheel over the list: it moves up 30 points, the map nearly as light.
    View* listHeader = screen->tableView()->headerViewForSection(0);
    ui->wheel(listHeader, QPointF(0, -30));
    ui->pump(20);
    ASSERT_GT(screen->tableView()->contentOffset().y(), 0);
    EXPECT_GT(lightness(shownOnScreen(window.get()), map), atRest * 0.8);
    ui->wheel(listHeader, QPointF(0, 30));
    ui->pump(20);

    // A finger holding the list 20 points up.
    const QPointF onList = UIDriver::frameInWindow(listHeader).center();
    ui->touchDown(onList);
    for (int i = 1; i <= 5; ++i)
        ui->touchMove(onList - QPointF(0, 5 * i));
    ui->pump(20);
    ASSERT_GT(screen->tableView()->contentOffset().y(), 0);
    EXPECT_GT(lightness(shownOnScreen(window.get()), map), atRest * 0.8);
    ui->touchUp(onList - QPointF(0, 25));
    ui->pump(500);
}

TEST_F(StationMapScreenTest, JourneyButtonsOverTheRefreshTimeOpenAHomeWithAWayBack)
{
    MapStationSearchViewController* screen = openWithRows();
    // Once the map's first move is answered, between two real-time answers: each reload makes
    // the list's header anew.
    ui->pump(1000);
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->hasPendingRefresh(); }, 5000));
    ui->pump(20);
    Label* refresh = refreshLabel();
    ASSERT_NE(refresh, nullptr);
    const QRectF header = UIDriver::frameInWindow(screen->tableView()->headerViewForSection(0));
    const QRectF time = UIDriver::frameInWindow(refresh);
    EXPECT_DOUBLE_EQ(time.bottom(), header.bottom() - 20);
    const struct {
        const char* image;
        double dx;
    } buttons[] = {{"icon_map_go_n", 100}, {"icon_map_come_n", 150}};
    for (const auto& b : buttons) {
        Button* button = buttonShowing(b.image);
        ASSERT_NE(button, nullptr) << b.image;
        EXPECT_EQ(UIDriver::frameInWindow(button), QRectF(time.x() + b.dx, time.y() - 43, 50, 50)) << b.image;
    }

    // "从这": a second home with the station as the start, and back to the map.
    ASSERT_TRUE(screen->curStation().has_value());
    const QString station = screen->curStation()->name;
    ASSERT_TRUE(ui->tap(buttonShowing("icon_map_go_n")));
    TransferSearchViewController* home = nullptr;
    ASSERT_TRUE(
        ui->pumpUntil([&] { return (home = dynamic_cast<TransferSearchViewController*>(nav->topViewController())); }));
    EXPECT_EQ(home->labelStart()->text(), station);
    BarButtonItem* back = home->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ui->tap(back->customView()));
    ASSERT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == screen; }));

    // "到这": the station as the end.
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->hasPendingRefresh(); }, 5000));
    ui->pump(20);
    ASSERT_TRUE(ui->tap(buttonShowing("icon_map_come_n")));
    ASSERT_TRUE(
        ui->pumpUntil([&] { return (home = dynamic_cast<TransferSearchViewController*>(nav->topViewController())); }));
    EXPECT_EQ(home->labelEnd()->text(), station);
    ASSERT_NE(home->navigationItem()->leftBarButtonItem(), nullptr);
}

TEST_F(StationMapScreenTest, PinIsTheStationNameLargeOverItsPlateAndTheMarker)
{
    MapStationSearchViewController* screen = openWithRows();
    const std::shared_ptr<PointAnnotation> pin = screen->mapView()->annotations().first();
    AnnotationView* view = screen->mapView()->viewForAnnotation(pin.get());
    ASSERT_NE(view, nullptr);
    // Drawn once at one pixel a point.
    EXPECT_EQ(view->image().size(), QSizeF(400, 100));
    const QImage pixels = view->image().toQImage(1.0);
    ASSERT_EQ(pixels.size(), QSize(400, 100));
    // The marker below the centre, the plate and its white title above it, nothing at the sides.
    EXPECT_GT(pixels.pixelColor(200, 55).red(), 200);
    EXPECT_LT(pixels.pixelColor(200, 55).green(), 120);
    int white = 0;
    int plate = 0;
    for (int x = 150; x < 250; ++x)
        for (int y = 12; y < 48; ++y) {
            const QColor c = pixels.pixelColor(x, y);
            white += c.alpha() > 200 && c.lightness() > 230;
            plate += c.alpha() > 200 && c.lightness() < 100;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(plate, 500);
    EXPECT_EQ(pixels.pixelColor(5, 50).alpha(), 0);
    // Every station has this marker: it says neither start nor end, so it is neither the
    // journey's start pin nor its end pin drawn in its place.
    const QImage marker = pixels.copy(179, 50, 42, 42);
    for (const char* mark : {"icon_nav_start", "icon_nav_end"})
        EXPECT_GT(TestSupport::pixelsApart(marker, drawnAsMarker(QString::fromLatin1(mark))), 42 * 42 / 50) << mark;
    // The marker's tip is on the station.
    EXPECT_NEAR(view->frame().center().y() + 42, screen->mapView()->convertCoordinateToPoint(pin->coordinate).y(), 1);
}

TEST_F(StationMapScreenTest, AWheelNotchOnTheMapSettlesOnTheNextLevelDrawnPixelForPixel)
{
    MapStationSearchViewController* screen = openWithRows();
    MapView* map = screen->mapView();
    ASSERT_DOUBLE_EQ(map->zoomLevel(), 17);
    ui->wheel(map, QPointF(0, 30));
    ASSERT_TRUE(ui->pumpUntil([&] { return !map->isMoving(); }));
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 18);
    EXPECT_DOUBLE_EQ(Mercator::kTileSize * std::exp2(map->zoomLevel() - map->tileZoom()) * Screen::scale(),
                     Mercator::kTileSize);
}

TEST_F(StationMapScreenTest, AFailedRefreshAsksAgainOnTheNextTick)
{
    openWithRows();
    ASSERT_TRUE(waitForRequests("station.json", 1));
    sim->faults().set(QStringLiteral("station.json"), fault(citysim::FaultKind::Http500));
    const qsizetype asked = requests("station.json").size();
    // The next tick fails; the one after it is answered again.
    ASSERT_TRUE(waitForRequests("station.json", int(asked) + 1, 8000));
    sim->faults().clear(QStringLiteral("station.json"));
    EXPECT_TRUE(waitForRequests("station.json", int(asked) + 2, 8000));
}

TEST_F(StationMapScreenTest, ACoveredMapAsksNothingEvenWhenItsNearbyAnswerComesLate)
{
    DataContext::setIsNewDB(false);  // the nearby stations come from the server
    sim->faults().set(QStringLiteral("extend/station.json"), fault(citysim::FaultKind::None, 600));
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(ui->tap(buttonShowing("icon_map_collection")));
    ASSERT_TRUE(ui->pumpUntil([&] { return dynamic_cast<LineCollViewController*>(nav->topViewController()); }));
    // The answer chooses a station and reads its lines while the map is covered.
    ASSERT_TRUE(ui->pumpUntil([&] { return !screen->dataSource().isEmpty(); }, 5000));
    ui->pump(6000);
    EXPECT_TRUE(requests("station.json").isEmpty());
    EXPECT_FALSE(screen->hasPendingRefresh());

    // Shown again, it asks.
    ASSERT_TRUE(ui->tap(nav->topViewController()->navigationItem()->leftBarButtonItem()->customView()));
    EXPECT_TRUE(waitForRequests("station.json", 1));
}

// The connection goes, the rider moves the map far enough to ask for the stations there and then
// a little more, and the connection comes back: the pins stay meanwhile, the question that got no
// reply is asked again on the next tick, and its stations are drawn and the nearest chosen.
TEST_F(StationMapScreenTest, ANearbyQuestionLostWithTheConnectionIsAskedAgainOnTheNextTick)
{
    DataContext::setIsNewDB(false);  // the nearby stations come from the server
    MapStationSearchViewController* screen = openWithRows();
    MapView* map = screen->mapView();
    ASSERT_TRUE(ui->pumpUntil([&] { return !map->annotations().isEmpty(); }));
    ui->pump(300);  // the map's first move and its answer
    ASSERT_TRUE(screen->curStation().has_value());
    const QString before = screen->curStation()->name;
    const qsizetype pins = map->annotations().size();

    // Zoomed out, the rider drags a stop 1.6 to 2.4 km away to the map's middle.
    for (int notch = 0; notch < 8; ++notch)
        ui->wheel(map, QPointF(0, -30));
    ASSERT_TRUE(ui->pumpUntil([&] { return !map->isMoving(); }));
    const QPointF middle(map->width() / 2, map->height() / 2);
    std::optional<QPointF> far;
    for (const citysim::Stop& s : sim->city().stops) {
        const GeoCoordinate at{s.lat, s.lon};
        const double metres = Mercator::distanceMetres(map->centerCoordinate(), at);
        const QPointF offset = map->convertCoordinateToPoint(at) - middle;
        if (metres > 1600 && metres < 2400 && std::abs(offset.x()) < 120 && std::abs(offset.y()) < 120) {
            far = offset;
            break;
        }
    }
    ASSERT_TRUE(far.has_value());
    const QPointF centre = UIDriver::frameInWindow(map).center();
    const int asked = int(requests("extend/station.json").size());
    sim->faults().set(QStringLiteral("*"), fault(citysim::FaultKind::Truncated));  // the connection is lost
    ASSERT_TRUE(ui->dragFrom(centre + *far / 2, -*far, 60));
    ASSERT_TRUE(waitForRequests("extend/station.json", asked + 1));
    ui->pump(300);
    EXPECT_EQ(map->annotations().size(), pins);
    ASSERT_TRUE(screen->curStation().has_value());
    EXPECT_EQ(screen->curStation()->name, before);
    // A little further: less than 1.5 km from where it asked, so it asks nothing.
    ASSERT_TRUE(ui->dragFrom(centre, QPointF(20, 15), 20));
    ui->pump(300);

    // Back: the next tick asks the same question again.
    sim->faults().clear(QStringLiteral("*"));
    const int lost = int(requests("extend/station.json").size());
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->curStation() && screen->curStation()->name != before; }, 8000));
    const QList<citysim::LogEntry> nearby = requests("extend/station.json");
    EXPECT_EQ(nearby.last().query, nearby[asked].query);
    EXPECT_GE(nearby.size(), lost + 1);
    EXPECT_FALSE(map->annotations().isEmpty());
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->hasPendingRefresh(); }, 8000));
    ASSERT_TRUE(screen->curStation().has_value());
    Label* name = ui->find<Label>([&](Label* l) { return l->text() == screen->curStation()->name; });
    EXPECT_NE(name, nullptr);

    // Answered, the question is not asked again: ticks refresh the list only.
    const int answered = int(requests("extend/station.json").size());
    ui->pump(6000);
    EXPECT_EQ(requests("extend/station.json").size(), answered);
    EXPECT_GT(requests("station.json").size(), 0);
}

// Opened while the connection is lost, the map has no station to refresh; covered, it asks
// nothing even once the connection is back, and shown again it asks.
TEST_F(StationMapScreenTest, ANearbyQuestionLostBeforeAnyStationIsAskedAgainOnlyWhileShown)
{
    DataContext::setIsNewDB(false);
    sim->faults().set(QStringLiteral("extend/station.json"), fault(citysim::FaultKind::Truncated));
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(waitForRequests("extend/station.json", 1));
    ui->pump(300);
    ASSERT_FALSE(screen->curStation().has_value());
    ASSERT_TRUE(ui->tap(buttonShowing("icon_map_collection")));
    ASSERT_TRUE(ui->pumpUntil([&] { return dynamic_cast<LineCollViewController*>(nav->topViewController()); }));
    sim->faults().clear(QStringLiteral("extend/station.json"));
    const qsizetype asked = requests("extend/station.json").size();
    ui->pump(6000);
    EXPECT_EQ(requests("extend/station.json").size(), asked);

    ui->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == screen; }));
    EXPECT_TRUE(ui->pumpUntil([&] { return !screen->mapView()->annotations().isEmpty(); }, 8000));
    EXPECT_TRUE(screen->curStation().has_value());
}

// A refresh whose lines come in a shape the rows cannot take changes none of the rows shown.
TEST_F(StationMapScreenTest, ARefreshOfTheWrongShapeLeavesTheRowsAsShown)
{
    MapStationSearchViewController* screen = openWithRows();
    const auto rows = [&] {
        QStringList shown;
        for (const LineInSta& line : screen->dataSource())
            shown << line.name + QLatin1Char('/') + QString::number(line.getShowDire() ? line.getShowDire()->lid : -1);
        return shown;
    };
    // The rows as the first refresh left them: the station's lines read from the server, which
    // numbers them otherwise than the city's data does. The first answer may already be in.
    QSet<int> staticIds;
    for (const citysim::LineDirection& l : sim->city().lines)
        staticIds.insert(l.staticId);
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            const QList<LineInSta>& shown = screen->dataSource();
            return !shown.isEmpty() && std::none_of(shown.begin(), shown.end(), [&](const LineInSta& line) {
                return line.getShowDire() && staticIds.contains(line.getShowDire()->lid);
            });
        },
        8000));
    const QStringList before = rows();
    const char* bodies[] = {
        R"({"success":true,"result":{"line":[0,0,0]}})",
        R"({"success":true,"result":{"line":"abc"}})",
        R"({"success":true,"result":{}})",
        R"({"success":true,"result":[]})",
        R"({"success":true,"result":{"line":[{"name":"X路","dire":[{"lid":"abc"}]}]}})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        citysim::Fault shaped = fault(citysim::FaultKind::Body);
        shaped.body = body;
        sim->faults().set(QStringLiteral("station.json"), shaped);
        const int asked = int(requests("station.json").size());
        ASSERT_TRUE(waitForRequests("station.json", asked + 1, 8000));
        ui->pump(200);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(nav->topViewController(), screen);
    }
}

}  // namespace

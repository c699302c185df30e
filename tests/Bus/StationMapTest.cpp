#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/MapEstopTableViewCell.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/RouteAnnotation2.h"
#include "Classes/Bus/StationMapRules.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/StationMapFixture.h"

namespace {

// Builds a line with one direction per lid, in the given order, each with a destination text
// numbered by its lid; isFav and latest are not set here, so putDataSource alone decides which
// direction counts as a favourite.
LineInSta lineWith(const QString& name, QList<int> lids)
{
    LineInSta line;
    line.name = name;
    for (int lid : lids) {
        Dire d;
        d.lid = lid;
        d.to = QStringLiteral("终点%1").arg(lid);
        line.dire.append(d);
    }
    return line;
}

TEST(StationMapRulesTest, RowsFavouritesFirstTheirDirectionShownAndFlipsKeptByPosition)
{
    // Two lines with two directions each and one with a single direction, so the flip list has
    // three entries.
    const QList<LineInSta> lines{lineWith("1路", {11, 12}), lineWith("2路", {21, 22}), lineWith("3路", {31})};
    // Turns a list of favourite lids into the per-lid predicate that putDataSource asks; an empty
    // list makes no line a favourite.
    const auto favourites = [](QList<int> lids) { return [lids](int lid) { return lids.contains(lid); }; };

    // Starts unset: putDataSource fills it with one false per line for a fresh station, and on
    // later calls reads it by row position.
    std::optional<QList<bool>> flips;
    QList<LineInSta> rows = StationMapRules::putDataSource(lines, favourites({22}), flips);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, QStringLiteral("2路"));  // the one with a favourite first
    EXPECT_EQ(rows[0].getShowDire()->lid, 22);       // shown in its favourite direction
    EXPECT_TRUE(rows[0].getShowDire()->isFav);
    // Row 1 is 1路, which has no favourite, so it shows its first direction, 11.
    EXPECT_EQ(rows[1].getShowDire()->lid, 11);
    ASSERT_TRUE(flips.has_value());
    EXPECT_EQ(*flips, (QList<bool>{false, false, false}));

    // Both favourite: the second shows. A flip of row 1 stays across a refresh of the station.
    (*flips)[1] = true;
    // With 11, 12 and 22 as favourites, 1路 has both directions marked and shows the second, 12,
    // and now leads; 2路 moves to row 1, and the flip kept at index 1 turns it from its favourite
    // 22 to 21, so the flip follows the position, not the line.
    rows = StationMapRules::putDataSource(lines, favourites({11, 12, 22}), flips);
    EXPECT_EQ(rows[0].getShowDire()->lid, 12);
    EXPECT_EQ(rows[1].getShowDire()->lid, 21);
    // A new station starts without flips.
    flips.reset();
    // With no flips and no favourites, 2路 sits in row 1 and shows its first direction, 21.
    rows = StationMapRules::putDataSource(lines, favourites({}), flips);
    EXPECT_EQ(rows[1].getShowDire()->lid, 21);
    std::optional<QList<bool>> none;
    // An empty station gives no rows and leaves the flip list unset.
    EXPECT_TRUE(StationMapRules::putDataSource({}, favourites({}), none).isEmpty());
    EXPECT_FALSE(none.has_value());
}

TEST(StationMapRulesTest, CountLabelsWalkLabelsAndMoves)
{
    // The expected labels are built from the same localized strings the rules read, so the cases
    // hold in any language.
    const QString station = AppResources::localizedString(QStringLiteral("Station"));
    const struct {
        qint64 latest;
        StationMapRules::LatestLabel look;
    } cases[] = {
        {3, {QStringLiteral("3") + station, Color::rgb(0, 192, 170), true, 25, 15}},
        {0, {AppResources::localizedString(QStringLiteral("busArrive")), Color::rgb(255, 88, 101), false, 15}},
        {-1, {QStringLiteral("---"), Color::grayColor(), true, 20}},
    };
    // A latest of 3 appends the localized station word to the count, 0 uses the arrival text, and
    // -1 shows dashes in gray; each expected LatestLabel is compared as a whole.
    for (const auto& c : cases)
        EXPECT_EQ(StationMapRules::latestLabel(c.latest), c.look) << c.latest;

    // 2000 m is the last distance that still gets metres and a time; one metre more switches both
    // labels to the fallback texts, and drawsWalk uses the same 2000 m cut.
    EXPECT_EQ(StationMapRules::walkLabels(2000, 0, 25),
              std::make_pair(QStringLiteral("2000m"), QStringLiteral("25min")));
    EXPECT_EQ(StationMapRules::walkLabels(2001, 0, 25),
              std::make_pair(QStringLiteral("大于2km"), QStringLiteral("暂无信息")));
    // A nonzero second argument changes the minutes: 1 and 5 give 65min, which equals 1 × 60 + 5.
    EXPECT_EQ(StationMapRules::walkLabels(350, 1, 5), std::make_pair(QStringLiteral("350m"), QStringLiteral("65min")));
    EXPECT_TRUE(StationMapRules::drawsWalk(2000));
    EXPECT_FALSE(StationMapRules::drawsWalk(2001));

    // A zero origin counts as the first move and always qualifies; the two later cases put the
    // distance threshold between about 1113 m and 1670 m.
    EXPECT_TRUE(StationMapRules::movesFarEnough(0, 0, 31.2, 121.4));           // the first move
    EXPECT_FALSE(StationMapRules::movesFarEnough(31.2, 121.4, 31.21, 121.4));  // about 1113 m
    EXPECT_TRUE(StationMapRules::movesFarEnough(31.2, 121.4, 31.215, 121.4));  // about 1670 m
}

TEST(StationMapRulesTest, OfflineMapOfferedOnceOnWifiWhileMissing)
{
    const struct {
        bool asked;
        int network;
        bool downloaded;
        bool offers;
    } cases[] = {
        {false, 2, false, true},  {true, 2, false, false}, {false, 1, false, false},
        {false, 0, false, false}, {false, 2, true, false},
    };
    // Only the first case offers: not yet asked, network value 2 and no downloaded map; each other
    // case changes exactly one of those three.
    for (const auto& c : cases) {
        int lookedUp = 0;
        // The lambda counts its calls, so the test can show that the download check is made
        // lazily.
        const bool offers = StationMapRules::offersOfflineMap(c.asked, c.network, [&] {
            ++lookedUp;
            return c.downloaded;
        });
        EXPECT_EQ(offers, c.offers) << c.asked << c.network << c.downloaded;
        // The phone's maps are only looked at when the rest would offer.
        EXPECT_EQ(lookedUp, !c.asked && c.network == 2 ? 1 : 0);
    }
}

TEST_F(StationMapTest, PinsAroundTheRiderTheNearestChosenItsLinesAndTheRealTimeChain)
{
    const int stop = line(0).stops[3];
    // The rider is placed at that stop, so the nearest station, which becomes the chosen one, is
    // the stop's own.
    MapStationSearchViewController* screen = openNear(stop);
    ASSERT_TRUE(waitForRows(screen));
    ASSERT_TRUE(screen->curStation().has_value());
    EXPECT_EQ(screen->curStation()->name, nameOf(stop));
    // One pin per listed station: the annotation count must equal the station list size.
    EXPECT_EQ(screen->mapView()->annotations().size(), screen->stations().size());
    // The pin's index is its data, not a text the rider sees.
    EXPECT_EQ(screen->mapView()->annotations().first()->data.toInt(), 0);
    EXPECT_TRUE(screen->mapView()->annotations().first()->subtitle.isEmpty());

    // The real-time request for the chosen station, then the next one in 5 s.
    ASSERT_TRUE(waitForRequests("station.json", 1));
    // The real-time query carries only the chosen station's id.
    EXPECT_EQ(requests("station.json").first().query, QStringLiteral("id=%1").arg(screen->curStation()->_id));
    // Waiting for a pending refresh shows that the follow-up request was scheduled after the first
    // one.
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->hasPendingRefresh(); }, 3000));
    // Either a real-time count arrived for the first row, or the row stayed at -1, the value
    // latestLabel shows as dashes.
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->dataSource().first().getShowDire()->latest >= 0; }, 3000)
                || screen->dataSource().first().getShowDire()->latest == -1);

    // A pin tap chooses its station.
    ASSERT_GE(screen->stations().size(), 2);
    const PoiListItem second = screen->stations().at(1);
    std::shared_ptr<PointAnnotation> pin;
    // The pin of station 1 is found by its data index rather than by its place in the annotation
    // list.
    for (const auto& a : screen->mapView()->annotations())
        if (a->data.toInt() == 1)
            pin = a;
    ASSERT_NE(pin, nullptr);
    // Selecting the pin's view is what a tap does: the current station switches at once, while its
    // rows arrive later, hence the pump below.
    screen->didSelectAnnotationView(screen->mapView(), screen->mapView()->viewForAnnotation(pin.get()));
    ASSERT_TRUE(screen->curStation().has_value());
    EXPECT_EQ(screen->curStation()->name, second.name);
    ASSERT_TRUE(ui->pumpUntil([&] { return !screen->dataSource().isEmpty(); }, 5000));

    // Leaving stops the chain.
    nav->pushViewController(new ViewController(), false);
    ui->pump(20);
    EXPECT_FALSE(screen->hasPendingRefresh());
}

TEST_F(StationMapTest, SwipesFlipAndKeepAndARowOpensTheLineAtTheStation)
{
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(waitForRows(screen));
    // Between two real-time answers, so that no refresh reorders the rows meanwhile.
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->hasPendingRefresh(); }, 5000));
    TableView* table = screen->tableView();
    // Looks for the first line with two directions, since a flip must change the shown lid.
    int twoWay = -1;
    for (int i = 0; i < screen->dataSource().size() && twoWay < 0; ++i)
        if (screen->dataSource()[i].dire.size() == 2)
            twoWay = i;
    ASSERT_GE(twoWay, 0);
    auto* cell
        = dynamic_cast<MapEstopTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(twoWay, 0)));
    ASSERT_NE(cell, nullptr);
    const int before = screen->dataSource()[twoWay].getShowDire()->lid;
    // A short right swipe flips the row's direction, and the toast names the line.
    screen->swipeCellTriggeredSwipeWithType(cell, SwipeTypeShortRight);
    EXPECT_NE(screen->dataSource()[twoWay].getShowDire()->lid, before);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("切换方向，%1").arg(screen->dataSource()[twoWay].name));

    const int lid = screen->dataSource()[twoWay].getShowDire()->lid;
    // The reload gave the rows their cells afresh.
    cell = dynamic_cast<MapEstopTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(twoWay, 0)));
    // A short left swipe stores the shown lid as a favourite and marks it in the row; a long left
    // swipe on the same row then deletes it, each with its own toast.
    screen->swipeCellTriggeredSwipeWithType(cell, SwipeTypeShortLeft);
    EXPECT_TRUE(FMDBUserData().isCollectedWithIntLid(lid));
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("收藏成功！"));
    EXPECT_TRUE(screen->dataSource()[twoWay].getShowDire()->isFav);
    // Fetched again because the previous swipe reloaded the table as well.
    cell = dynamic_cast<MapEstopTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(twoWay, 0)));
    screen->swipeCellTriggeredSwipeWithType(cell, SwipeTypeLongLeft);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("删除收藏成功！"));
    EXPECT_FALSE(FMDBUserData().isCollectedWithIntLid(lid));

    // Tapping the first row must end with the line screen for this station on top.
    ui->tap(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    EXPECT_TRUE(
        ui->pumpUntil([&] { return dynamic_cast<Bus2StationViewController*>(nav->topViewController()); }, 3000));
}

TEST_F(StationMapTest, TheListSlidesOverTheMapWhichTakesTouchesUntilCovered)
{
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(waitForRows(screen));
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->hasPendingRefresh(); }, 5000));
    // The header is the parallax view's background, and the map lives inside it.
    View* header = screen->headerView();
    ASSERT_EQ(screen->paralaxView()->headerBackView(), header);
    EXPECT_TRUE(screen->mapView()->isDescendantOfView(header));
    // The header takes 7/12 of the screen height, rounded; on an 812-point screen that is
    // round(473.67) = 474.
    EXPECT_DOUBLE_EQ(header->frame().height(), std::round(Screen::bounds().height() * 7 / 12));
    // The table's header view has the same height, so the list begins with a band that lies over
    // the map.
    EXPECT_DOUBLE_EQ(screen->tableView()->tableHeaderView()->frame().height(), header->frame().height());

    // At rest the map takes the touches that land on the list's clear top.
    const QPointF onMap = UIDriver::frameInWindow(header).topLeft() + QPointF(60, 150);
    // A point 60, 150 inside the header falls in that band; the hit test must land on the map or
    // on one of its subviews.
    View* hit = window->hitTest(onMap);
    EXPECT_TRUE(hit == screen->mapView() || (hit && hit->isDescendantOfView(screen->mapView())));

    // Pulled down, the map grows; pushed up, the list slides over it and it moves up slower.
    const QPointF onList = UIDriver::frameInWindow(screen->tableView()->headerViewForSection(0)).center();
    // Ten moves of 8 px drag the list 80 px down from the section header, which enlarges the map
    // by scaling it.
    ui->touchDown(onList);
    for (int i = 1; i <= 10; ++i)
        ui->touchMove(onList + QPointF(0, 8 * i));
    ui->pump(20);
    EXPECT_GT(header->transform().scaleX, 1.0);
    ui->touchUp(onList + QPointF(0, 80));
    // 800 ms lets the bounce back finish before the next drag starts.
    ui->pump(800);
    // Ten moves of 15 px push the list 150 px up.
    ui->touchDown(onList);
    for (int i = 1; i <= 10; ++i)
        ui->touchMove(onList - QPointF(0, 15 * i));
    ui->pump(20);
    const double offset = screen->tableView()->contentOffset().y();
    EXPECT_GT(offset, 0);
    // The header follows the offset at 1/1.24 of its speed: with an offset of 124 the header sits
    // at y = -100.
    EXPECT_NEAR(header->frame().y(), -offset / 1.24, 0.01);
    ui->touchUp(onList - QPointF(0, 150));
    ui->pump(800);

    // A row swiped by the finger flips or keeps its line as in code.
    auto* cell = dynamic_cast<MapEstopTableViewCell*>(
        screen->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    const int lid = screen->dataSource().first().getShowDire()->lid;
    // A 150 px leftward swipe by touch collects the row's line, as the code-driven left swipe
    // does; pumpUntil waits for the database write.
    ui->swipe(cell, QPointF(-150, 0));
    EXPECT_TRUE(ui->pumpUntil([&] { return FMDBUserData().isCollectedWithIntLid(lid); }, 2000));
}

TEST_F(StationMapTest, RouteNodesByKindWithTheirArrowsTurned)
{
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(waitForRows(screen));
    ASSERT_TRUE(screen->curStation().has_value());
    // Copied before the loop, since selecting each node must leave this station chosen.
    const PoiListItem chosen = *screen->curStation();
    const struct {
        int type;
        const char* identifier;
        const char* image;
        bool turned;
        bool onTip;
    } cases[] = {
        {RouteAnnotation2::Start, "start_node", "icon_nav_start", false, true},
        {RouteAnnotation2::End, "end_node", "icon_nav_end", false, true},
        {RouteAnnotation2::BusStop, "bus_node", "icon_nav_bus", false, false},
        {RouteAnnotation2::RailStop, "rail_node", "icon_nav_rail", false, false},
        {RouteAnnotation2::Direction, "route_node", "icon_direction", true, false},
        {RouteAnnotation2::Waypoint, "waypoint_node", "icon_nav_waypoint", true, false},
    };
    // Each kind has its own reuse identifier and image; only Direction and Waypoint are turned by
    // the heading, and only Start and End are lifted so that their tip, not their centre, sits on
    // the coordinate.
    for (const auto& c : cases) {
        auto node = std::make_shared<RouteAnnotation2>();
        node->coordinate = screen->mapView()->centerCoordinate();
        node->title = QStringLiteral("向东步行50米");
        node->type2 = c.type;
        node->degree2 = 3 * 30;  // the kit's direction 3: east
        screen->mapView()->addAnnotation(node);
        AnnotationView* view = screen->mapView()->viewForAnnotation(node.get());
        ASSERT_NE(view, nullptr) << c.type;
        EXPECT_EQ(view->reuseIdentifier(), QString::fromLatin1(c.identifier));
        const Image image = Image::named(QString::fromLatin1(c.image));
        // With degree2 at 90, the turned kinds must match the plain image rotated by 90 degrees,
        // compared pixel for pixel as QImage.
        EXPECT_EQ(view->image().toQImage(), (c.turned ? image.imageRotatedByDegrees(90) : image).toQImage()) << c.type;
        // Lifted kinds are offset by half their height: a view 40 px tall gets -20.
        EXPECT_EQ(view->centerOffset().y(), c.onTip ? -view->frame().height() / 2 : 0) << c.type;
        // A node shows its callout and leaves the chosen station alone.
        screen->didSelectAnnotationView(screen->mapView(), view);
        ASSERT_TRUE(screen->curStation().has_value()) << c.type;
        EXPECT_EQ(screen->curStation()->_id, chosen._id);
    }
    auto unknown = std::make_shared<RouteAnnotation2>();
    // 6 lies outside the kinds above, and the delegate gives no view for it.
    unknown->type2 = 6;
    EXPECT_EQ(screen->viewForAnnotation(screen->mapView(), unknown), nullptr);
}

// A subclass with no members, so the picture test runs under a suite name of its own.
class GalleryStationMap : public StationMapTest {};

TEST_F(GalleryStationMap, Picture)
{
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(waitForRows(screen));
    // The result of the wait is ignored: the picture is taken whether or not a count arrived.
    ui->pumpUntil([&] { return screen->dataSource().first().getShowDire()->latest >= 0; }, 3000);
    ui->pump(1500);  // tiles
    ui->saveScreenshot(QStringLiteral("station_map"));
    auto* cell = dynamic_cast<MapEstopTableViewCell*>(
        screen->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    // Held in the middle of a left swipe: what letting go will do shows behind the row.
    const QPointF start = UIDriver::frameInWindow(cell).center();
    ui->touchDown(start);
    // Twelve moves of 10 px hold the row 120 px to the left, mid-swipe, for the second screenshot;
    // the finger lifts only after it.
    for (int i = 1; i <= 12; ++i)
        ui->touchMove(start - QPointF(10 * i, 0));
    ui->pump(50);
    ui->saveScreenshot(QStringLiteral("station_map_swiped_row"));
    ui->touchUp(start - QPointF(120, 0));
    ui->pump(50);
}

}  // namespace

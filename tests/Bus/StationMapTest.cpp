#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/MapEstopTableViewCell.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/StationMapRules.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/BusFixture.h"

namespace {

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
    const QList<LineInSta> lines{lineWith("1路", {11, 12}), lineWith("2路", {21, 22}), lineWith("3路", {31})};
    const auto favourites = [](QList<int> lids) { return [lids](int lid) { return lids.contains(lid); }; };

    std::optional<QList<bool>> flips;
    QList<LineInSta> rows = StationMapRules::putDataSource(lines, favourites({22}), flips);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, QStringLiteral("2路"));  // the one with a favourite first
    EXPECT_EQ(rows[0].getShowDire()->lid, 22);       // shown in its favourite direction
    EXPECT_TRUE(rows[0].getShowDire()->isFav);
    EXPECT_EQ(rows[1].getShowDire()->lid, 11);
    ASSERT_TRUE(flips.has_value());
    EXPECT_EQ(*flips, (QList<bool>{false, false, false}));

    // Both favourite: the second shows. A flip of row 1 stays across a refresh of the station.
    (*flips)[1] = true;
    rows = StationMapRules::putDataSource(lines, favourites({11, 12, 22}), flips);
    EXPECT_EQ(rows[0].getShowDire()->lid, 12);
    EXPECT_EQ(rows[1].getShowDire()->lid, 21);
    // A new station starts without flips.
    flips.reset();
    rows = StationMapRules::putDataSource(lines, favourites({}), flips);
    EXPECT_EQ(rows[1].getShowDire()->lid, 21);
    std::optional<QList<bool>> none;
    EXPECT_TRUE(StationMapRules::putDataSource({}, favourites({}), none).isEmpty());
    EXPECT_FALSE(none.has_value());
}

TEST(StationMapRulesTest, CountLabelsWalkLabelsAndMoves)
{
    const QString station = AppResources::localizedString(QStringLiteral("Station"));
    const struct {
        qint64 latest;
        StationMapRules::LatestLabel look;
    } cases[] = {
        {3, {QStringLiteral("3") + station, Color::rgb(0, 192, 170), true, 25}},
        {0, {AppResources::localizedString(QStringLiteral("busArrive")), Color::rgb(255, 88, 101), false, 15}},
        {-1, {QStringLiteral("---"), Color::grayColor(), true, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StationMapRules::latestLabel(c.latest), c.look) << c.latest;

    EXPECT_EQ(StationMapRules::walkLabels(2000, 0, 25),
              std::make_pair(QStringLiteral("2000m"), QStringLiteral("25min")));
    EXPECT_EQ(StationMapRules::walkLabels(2001, 0, 25),
              std::make_pair(QStringLiteral("大于2km"), QStringLiteral("暂无信息")));
    EXPECT_EQ(StationMapRules::walkLabels(350, 1, 5), std::make_pair(QStringLiteral("350m"), QStringLiteral("65min")));
    EXPECT_TRUE(StationMapRules::drawsWalk(2000));
    EXPECT_FALSE(StationMapRules::drawsWalk(2001));

    EXPECT_TRUE(StationMapRules::movesFarEnough(0, 0, 31.2, 121.4));           // the first move
    EXPECT_FALSE(StationMapRules::movesFarEnough(31.2, 121.4, 31.21, 121.4));  // about 1113 m
    EXPECT_TRUE(StationMapRules::movesFarEnough(31.2, 121.4, 31.215, 121.4));  // about 1670 m
}

class StationMapTest : public BusFixture {
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        DataContext::setIsNewDB(true);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        DataContext::setCurrentLat(0);
        DataContext::setCurrentLon(0);
        DataContext::setIsNewDB(false);
        BusFixture::TearDown();
    }
    // The rider a few steps from a stop of line `index`, the map opened on the rider.
    MapStationSearchViewController* openNear(int stop)
    {
        const citysim::Stop& s = sim->city().stops[stop];
        DataContext::setCurrentLat(s.lat + 0.0002);
        DataContext::setCurrentLon(s.lon);
        auto* screen = MapStationSearchViewController::initWithIsfromNearStation(true);
        nav->pushViewController(screen, false);
        ui->pump(20);
        return screen;
    }
    bool waitForRows(MapStationSearchViewController* screen)
    {
        return ui->pumpUntil([&] { return !screen->dataSource().isEmpty(); }, 5000);
    }
    QString nameOf(int stop) const { return sim->city().groups[sim->city().stops[stop].group].name; }
};

TEST_F(StationMapTest, PinsAroundTheRiderTheNearestChosenItsLinesAndTheRealTimeChain)
{
    const int stop = line(0).stops[3];
    MapStationSearchViewController* screen = openNear(stop);
    ASSERT_TRUE(waitForRows(screen));
    ASSERT_TRUE(screen->curStation().has_value());
    EXPECT_EQ(screen->curStation()->name, nameOf(stop));
    EXPECT_EQ(screen->mapView()->annotations().size(), screen->stations().size());
    // The pin's index is its data, not a text the rider sees.
    EXPECT_EQ(screen->mapView()->annotations().first()->data.toInt(), 0);
    EXPECT_TRUE(screen->mapView()->annotations().first()->subtitle.isEmpty());

    // The real-time request for the chosen station, then the next one in 5 s.
    ASSERT_TRUE(waitForRequests("station.json", 1));
    EXPECT_EQ(requests("station.json").first().query, QStringLiteral("id=%1").arg(screen->curStation()->_id));
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->hasPendingRefresh(); }, 3000));
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->dataSource().first().getShowDire()->latest >= 0; }, 3000)
                || screen->dataSource().first().getShowDire()->latest == -1);

    // A pin tap chooses its station.
    ASSERT_GE(screen->stations().size(), 2);
    const PoiListItem second = screen->stations().at(1);
    std::shared_ptr<PointAnnotation> pin;
    for (const auto& a : screen->mapView()->annotations())
        if (a->data.toInt() == 1)
            pin = a;
    ASSERT_NE(pin, nullptr);
    screen->didSelectAnnotationView(screen->mapView(), screen->mapView()->viewForAnnotation(pin.get()));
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
    int twoWay = -1;
    for (int i = 0; i < screen->dataSource().size() && twoWay < 0; ++i)
        if (screen->dataSource()[i].dire.size() == 2)
            twoWay = i;
    ASSERT_GE(twoWay, 0);
    auto* cell
        = dynamic_cast<MapEstopTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(twoWay, 0)));
    ASSERT_NE(cell, nullptr);
    const int before = screen->dataSource()[twoWay].getShowDire()->lid;
    screen->swipeCellTriggeredSwipeWithType(cell, SwipeTypeShortRight);
    EXPECT_NE(screen->dataSource()[twoWay].getShowDire()->lid, before);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("切换方向，%1").arg(screen->dataSource()[twoWay].name));

    const int lid = screen->dataSource()[twoWay].getShowDire()->lid;
    // The reload gave the rows their cells afresh.
    cell = dynamic_cast<MapEstopTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(twoWay, 0)));
    screen->swipeCellTriggeredSwipeWithType(cell, SwipeTypeShortLeft);
    EXPECT_TRUE(FMDBUserData().isCollectedWithIntLid(lid));
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("收藏成功！"));
    EXPECT_TRUE(screen->dataSource()[twoWay].getShowDire()->isFav);
    cell = dynamic_cast<MapEstopTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(twoWay, 0)));
    screen->swipeCellTriggeredSwipeWithType(cell, SwipeTypeLongLeft);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("删除收藏成功！"));
    EXPECT_FALSE(FMDBUserData().isCollectedWithIntLid(lid));

    ui->tap(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    EXPECT_TRUE(
        ui->pumpUntil([&] { return dynamic_cast<Bus2StationViewController*>(nav->topViewController()); }, 3000));
}

class GalleryStationMap : public StationMapTest {};

TEST_F(GalleryStationMap, Picture)
{
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(waitForRows(screen));
    ui->pumpUntil([&] { return screen->dataSource().first().getShowDire()->latest >= 0; }, 3000);
    ui->pump(1500);  // tiles
    ui->saveScreenshot(QStringLiteral("station_map"));
    auto* cell = dynamic_cast<MapEstopTableViewCell*>(
        screen->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    ui->swipe(cell, QPointF(-120, 0));
    ui->pump(50);
    ui->saveScreenshot(QStringLiteral("station_map_swiped_row"));
}

}  // namespace

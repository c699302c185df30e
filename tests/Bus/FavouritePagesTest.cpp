/*
 * Tests the saved-stations and saved-journeys pages by pushing each onto the fixture's navigation
 * stack and acting on its table through the UI driver and its data source. Records are seeded and
 * checked through the station and journey collection managers opened on their table names. That
 * lets a page's rows, edit mode and background be compared with the store before and after
 * deletes. Opening a row is followed until the detail controller is on top; for journeys the
 * fixture's request log is checked as well.
 */
#include "Classes/Bus/FavouritePages.h"
#include "Classes/Bus/FavouriteCells.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/StationDetailViewController.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Data/DB/StationCollectionDBManager.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/BusFixture.h"

namespace {

class FavouritePagesTest : public BusFixture {
protected:
    // Pushes without animation and pumps, so the page has appeared before it is used.
    template <class Page>
    Page* open(Page* page)
    {
        nav->pushViewController(page, false);
        ui->pump(20);
        return page;
    }
    // A fresh manager on each call; every one opens the class's kTableName table.
    static StationCollectionDBManager stations()
    {
        return StationCollectionDBManager(QString::fromLatin1(StationCollectionDBManager::kTableName));
    }
    static Sta2StaCollectionDBManager journeys()
    {
        return Sta2StaCollectionDBManager(QString::fromLatin1(Sta2StaCollectionDBManager::kTableName));
    }
    // Stores the city's stop at index stop, named by its group and identified by its id. The
    // ASSERT inside this void helper only returns from the helper, so the caller goes on after a
    // failed save.
    void keepStation(int stop)
    {
        StationCollection record;
        record.staName = sim->city().groups[sim->city().stops[stop].group].name;
        record.stationID = sim->city().stops[stop].id;
        ASSERT_TRUE(stations().saveToDBIfSuccess(record));
    }
    // An empty via stands for a direct journey, as transferOf shows.
    static Sta2StaCollection journey(const QString& from, const QString& to, const QString& via, int solution)
    {
        Sta2StaCollection j;
        j.fromStationName = from;
        j.toStationName = to;
        j.switchName = via;
        j.solutionId = solution;
        return j;
    }
    // Row r of section 0.
    static IndexPath row(int r) { return IndexPath::indexPathForRow(r, 0); }
};

// An empty page has no rows and a clear background, and it refuses edit mode. A station kept while
// another page is on top appears when this page shows again; the background then turns to
// 241/241/241 and edit mode is accepted. Tapping the row opens the station detail for the stored
// id. Deleting the last row empties the store and restores the clear background.
TEST_F(FavouritePagesTest, StationsOpenByIdAndTheLastDeleteShowsThePictureAgain)
{
    PoiCollViewController* page = open(PoiCollViewController::initNavigationVC(nav));
    TableView* table = page->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->backgroundColor(), Color::clearColor());
    EXPECT_FALSE(page->setEditTableViewCell(true));
    EXPECT_FALSE(table->isEditing());

    // Kept while the page was away: shown on the next appearance.
    keepStation(line(0).stops[1]);
    // Pushing and popping another controller makes the page appear again, which is when the kept
    // station shows.
    ViewController* other = new ViewController();
    nav->pushViewController(other, false);
    ui->pump(20);
    nav->popViewControllerAnimated(false);
    ui->pump(20);
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->backgroundColor(), Color::rgb(241, 241, 241));
    auto* cell = dynamic_cast<BaseCollectionCell*>(table->cellForRowAtIndexPath(row(0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labelName->text(), page->records().first().staName);
    EXPECT_EQ(cell->separateLine->frame().bottom(), 53);
    EXPECT_TRUE(page->setEditTableViewCell(true));
    EXPECT_TRUE(table->isEditing());
    page->setEditTableViewCell(false);

    ui->tap(cell);
    ASSERT_TRUE(
        ui->pumpUntil([&] { return dynamic_cast<StationDetailViewController*>(nav->topViewController()); }, 2000));
    EXPECT_EQ(static_cast<StationDetailViewController*>(nav->topViewController())->stationId(),
              sim->city().stops[line(0).stops[1]].id);
    nav->popViewControllerAnimated(false);
    ui->pump(20);

    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, row(0));
    EXPECT_TRUE(stations().getAllRecord().isEmpty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->backgroundColor(), Color::clearColor());
}

TEST_F(FavouritePagesTest, JourneysShowTheirTransferAndOpenThePlan)
{
    ASSERT_TRUE(journeys().saveToDBIfSuccess(journey(QStringLiteral("东站"), QStringLiteral("西站"), QString(), 3)));
    ASSERT_TRUE(journeys().saveToDBIfSuccess(
        journey(QStringLiteral("北门"), QStringLiteral("南湖"), QStringLiteral("人民广场"), 1)));
    EXPECT_EQ(Poi2PoiCollViewController::transferOf(journey("a", "b", "", 1)),
              std::make_pair(QStringLiteral("直达"), QStringLiteral("through_link.png")));
    EXPECT_EQ(Poi2PoiCollViewController::transferOf(journey("a", "b", "人民广场", 1)),
              std::make_pair(QStringLiteral("人民广场"), QStringLiteral("sta2sta_link.png")));

    Poi2PoiCollViewController* page = open(Poi2PoiCollViewController::initNavigationVC(nav));
    TableView* table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath(row(0)).height(), 64);
    for (int r = 0; r < 2; ++r) {
        auto* cell = dynamic_cast<Sta2StaCollTableViewCell*>(table->cellForRowAtIndexPath(row(r)));
        ASSERT_NE(cell, nullptr);
        const auto [text, image] = Poi2PoiCollViewController::transferOf(page->records()[r]);
        EXPECT_EQ(cell->typeId_SwitchName->text(), text);
        // imageNameOf yields the name without ".png", so the extension is added before comparing.
        EXPECT_EQ(UIDriver::imageNameOf(cell->typeImgv) + QStringLiteral(".png"), image);
    }
    // The plan of that start, end and solution, asked of the city's server.
    const Sta2StaCollection first = page->records().first();
    ui->tap(table->cellForRowAtIndexPath(row(0)));
    ASSERT_TRUE(
        ui->pumpUntil([&] { return dynamic_cast<Sta2StaDetailViewController_New*>(nav->topViewController()); }, 2000));
    ASSERT_TRUE(waitForRequests("switch.json", 1));
    const citysim::LogEntry asked = requests("switch.json").last();
    EXPECT_EQ(asked.param(QStringLiteral("from")), first.fromStationName);
    EXPECT_EQ(asked.param(QStringLiteral("to")), first.toStationName);
    EXPECT_EQ(asked.param(QStringLiteral("id")), QString::number(first.solutionId));

    nav->popViewControllerAnimated(false);
    ui->pump(20);
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, row(0));
    // One of the two saved journeys remains.
    EXPECT_EQ(journeys().getAllRecord().size(), 1);
}

class GalleryFavouritePages : public FavouritePagesTest {};

// Seeds three stations and two journeys, one direct and one via a stop, for screenshots of both
// pages. It then clears both stores for a shot of the empty stations page.
TEST_F(GalleryFavouritePages, Picture)
{
    keepStation(line(0).stops[1]);
    keepStation(line(1).stops[2]);
    keepStation(line(2).stops[3]);
    PoiCollViewController* stationsPage = open(PoiCollViewController::initNavigationVC(nav));
    stationsPage->setTitle(QStringLiteral("收藏站点"));
    ui->pump(300);
    ui->saveScreenshot(QStringLiteral("favourite_stations"));

    ASSERT_TRUE(
        journeys().saveToDBIfSuccess(journey(QStringLiteral("康田公园"), QStringLiteral("坪天工业区"), QString(), 1)));
    ASSERT_TRUE(journeys().saveToDBIfSuccess(
        journey(QStringLiteral("榕明路"), QStringLiteral("湖城村"), QStringLiteral("文溪医院"), 2)));
    Poi2PoiCollViewController* journeysPage = open(Poi2PoiCollViewController::initNavigationVC(nav));
    journeysPage->setTitle(QStringLiteral("收藏换乘"));
    ui->pump(300);
    ui->saveScreenshot(QStringLiteral("favourite_journeys"));

    // Both pages are popped before the stores are cleared, and a new stations page is opened so it
    // loads from the empty store.
    nav->popViewControllerAnimated(false);
    nav->popViewControllerAnimated(false);
    journeys().deleteAllRecord();
    stations().deleteAllRecord();
    open(PoiCollViewController::initNavigationVC(nav))->setTitle(QStringLiteral("收藏站点"));
    ui->pump(300);
    ui->saveScreenshot(QStringLiteral("favourite_empty"));
}

}  // namespace

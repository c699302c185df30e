/*
 * Tests the rules that turn hub point data into lists, and the hub point grid built on them.
 * HubPointRules is checked directly: which station values survive from JSON, and how the four
 * own-place kinds take their names. The HubPoints fixture shows a Grid, a POIsearchViewController
 * whose server hub points are fixed by each test. It sets the current city and installs a journey
 * maker that only records each "from→to" request. The tests then drive taps, long presses and
 * alerts through the fixture's ui and check the tiles, the collection view's item count and the
 * own places table. TearDown clears both makers and the city so no test leaks them into the next.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <cstdlib>

#include "Classes/App/ScreenMakers.h"
#include "Classes/Bus/StationSearchInputViewController.h"
#include "Classes/Data/DB/CustomPOIManager.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Services/AddCustomPoiViewController.h"
#include "Classes/Services/AppScreens.h"
#include "Classes/Services/HubPointRules.h"
#include "Classes/Services/POIsearchViewController.h"
#include "Classes/Services/PoiCollectionViewCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Toast.h"
#include "tests/Services/ServiceScreenFixture.h"

namespace {

TEST(HubPointRulesTest, StationsAreTextsAndNumbersOnly)
{
    // The array mixes every JSON kind: text, an integer, a fraction, null, an array, an object, a
    // bool and an empty string.
    const QJsonArray sta = QJsonDocument::fromJson(R"(["嵘洲站", 12, 3.5, null, ["x"], {"a":1}, true, ""])").array();
    // Four of the eight values survive, in order: the text, 12 as "12", 3.5 as "3.5" and one empty
    // entry. Null, the array, the object and true are dropped.
    EXPECT_EQ(HubPointRules::stationsOf(sta),
              (QStringList{QStringLiteral("嵘洲站"), QStringLiteral("12"), QStringLiteral("3.5"), QString()}));
    // An empty array yields an empty list rather than failing.
    EXPECT_TRUE(HubPointRules::stationsOf(QJsonArray()).isEmpty());
}

TEST(HubPointRulesTest, TheFourKindsTakeTheirNamesInOrderAndAShortListLeavesTheRestUnnamed)
{
    const QList<CustomPoi> kinds = HubPointRules::ownPlaceKinds(HubPointRules::customPoiTypeNames());
    ASSERT_EQ(kinds.size(), 4);
    const char* names[] = {"家", "单位", "学校", "其他"};
    // The type numbers are not in name order: home is 5 and work 6, but school is 4 and other 7.
    const unsigned types[] = {5, 6, 4, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kinds.at(i).name(), QString::fromUtf8(names[i]));
        EXPECT_EQ(kinds.at(i).type, types[i]);
    }
    // A list shorter than four still yields four kinds. Kinds with no name left get an empty name
    // but keep their own type, so the fourth is still 7.
    const QList<CustomPoi> short_ = HubPointRules::ownPlaceKinds({QStringLiteral("家")});
    ASSERT_EQ(short_.size(), 4);
    EXPECT_EQ(short_.at(0).name(), QStringLiteral("家"));
    EXPECT_TRUE(short_.at(3).name().isEmpty());
    EXPECT_EQ(short_.at(3).type, 7u);
}

// The grid with the server hub points of a test.
class Grid : public POIsearchViewController {
public:
    // The nearby station goes to the base screen; the list is kept for serverHubPoints.
    Grid(const QString& nearby, QList<CustomPoi> server) : POIsearchViewController(nearby), _server(std::move(server))
    {
    }

protected:
    // Makes the grid's server hub points exactly the list given at construction.
    QList<CustomPoi> serverHubPoints() const override { return _server; }

private:
    QList<CustomPoi> _server;
};

CustomPoi serverPoint(const char* json)
{
    // A malformed string parses to an empty object, so the point would carry no fields.
    return CustomPoi::initWithDictonary(QJsonDocument::fromJson(json).object());
}

struct HubPoints : ServiceScreenFixture {
    void SetUp() override
    {
        ServiceScreenFixture::SetUp();
        DataContext::setCurrentCityCode(QStringLiteral("rongzhou"));
        // Records each journey request as "from→to" and returns a bare ViewController, so tests
        // check the journeys list instead of a journey screen.
        ScreenMakers::setJourneyMaker([this](const QString& from, const QString& to) {
            journeys.append(from + QStringLiteral("→") + to);
            return new ViewController();
        });
    }
    void TearDown() override
    {
        ScreenMakers::setJourneyMaker(nullptr);
        ScreenMakers::setStationNamingMaker(nullptr);
        DataContext::setCurrentCityCode(QString());
        ServiceScreenFixture::TearDown();
    }
    // Opens the own places table anew on each call. This lets tests read what the grid wrote and
    // seed rows it will read.
    static CustomPOIManager places() { return CustomPOIManager(QString::fromLatin1(CustomPOIManager::kTableName)); }
    static QStringList names(const QList<CustomPoi>& tiles)
    {
        QStringList out;
        for (const CustomPoi& t : tiles)
            out.append(t.name());
        return out;
    }
    // The cell exists only while its row is laid out, so the test with 100 tiles scrolls to the
    // tile before asking for it.
    PoiCollectionViewCell* tile(Grid* grid, int index)
    {
        return static_cast<PoiCollectionViewCell*>(
            grid->collectionView()->cellForItemAtIndexPath(IndexPath::indexPathForRow(index, 0)));
    }
    QStringList journeys;
};

// The tiles run server points first, then own places, then the add tile.
TEST_F(HubPoints, OnlyOwnPlacesAreDeletedByALongPress)
{
    ASSERT_TRUE(places().insert(CustomPoi::initWithName(QStringLiteral("江滨路"), CustomPoi::Home)));
    auto* grid = show(
        new Grid(QStringLiteral("人民广场"), {serverPoint(R"({"name":"火车站","type":"train","sta":["火车站北"]})")}));
    EXPECT_EQ(names(grid->tiles()),
              (QStringList{QStringLiteral("火车站"), QStringLiteral("江滨路"), QStringLiteral("添加枢纽点")}));

    // Index 0 is a server point and index 2 the add tile. Neither may be deleted: each gives a
    // toast and never the delete question.
    for (int index : {0, 2}) {
        ASSERT_TRUE(ui->longPress(tile(grid, index)));
        ASSERT_NE(Toast::current(), nullptr);
        EXPECT_EQ(Toast::current()->text(), QStringLiteral("非自定义枢纽点无法删除"));
        EXPECT_EQ(alert(), nullptr);
    }

    ASSERT_TRUE(ui->longPress(tile(grid, 1)));
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    ui->pump(50);
    EXPECT_EQ(names(grid->tiles()), (QStringList{QStringLiteral("火车站"), QStringLiteral("添加枢纽点")}));
    EXPECT_TRUE(places().getAllData().isEmpty());
    // The item count shows the collection view itself was reloaded, not just the grid's list.
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 2);
}

TEST_F(HubPoints, TheDeleteQuestionNeverClosesTheGridWhateverTheTilesIndex)
{
    // 99 hub points put the own place at index 99, a tag on which the base screen closes itself.
    QList<CustomPoi> server;
    // Gives 99 server points at indices 0 to 98, so the first own place lands at 99.
    for (int i = 0; i < 99; ++i)
        server.append(serverPoint(R"({"name":"枢纽","type":"coach","sta":[]})"));
    ASSERT_TRUE(places().insert(CustomPoi::initWithName(QStringLiteral("江滨路"), CustomPoi::Home)));
    ASSERT_TRUE(places().insert(CustomPoi::initWithName(QStringLiteral("嵘洲一中"), CustomPoi::School)));
    auto* grid = show(new Grid(QStringLiteral("人民广场"), server));
    ASSERT_EQ(grid->tiles().at(99).name(), QStringLiteral("江滨路"));
    grid->collectionView()->scrollToItemAtIndexPath(IndexPath::indexPathForRow(99, 0),
                                                    CollectionViewScrollPosition::Bottom, false);
    ui->pump(50);

    // "NO" keeps the grid and the place.
    ASSERT_TRUE(ui->longPress(tile(grid, 99)));
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(ui->tap(alert()->buttons().value(0)));
    ui->pump(400);
    // "NO" must leave the grid on top of the stack, even with the tile at index 99.
    ASSERT_EQ(nav->topViewController(), grid);
    EXPECT_EQ(places().getAllData().size(), 2);

    // "YES" deletes the place asked about, and the grid stays.
    ASSERT_TRUE(ui->longPress(tile(grid, 99)));
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    ui->pump(400);
    ASSERT_EQ(nav->topViewController(), grid);
    EXPECT_EQ(names(places().getAllData()), QStringList{QStringLiteral("嵘洲一中")});
    // The school place slides down into index 99. 99 server points, 1 own place and the add tile
    // make the 101 items.
    EXPECT_EQ(grid->tiles().at(99).name(), QStringLiteral("嵘洲一中"));
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 101);
}

TEST_F(HubPoints, ANewPlaceGoesBeforeTheAddTileAndARenameReachesTheDatabase)
{
    auto* grid = show(new Grid(QStringLiteral("人民广场"), {}));
    CustomPoi home = CustomPoi::initWithName(QStringLiteral("江滨路"), CustomPoi::Home);
    // Action 2 adds a place, and the test expects it just before the add tile.
    home.action = 2;
    grid->callBackWithCustomPoi(home);
    CustomPoi school = CustomPoi::initWithName(QStringLiteral("嵘洲一中"), CustomPoi::School);
    school.action = 2;
    grid->callBackWithCustomPoi(school);
    ui->pump(50);
    EXPECT_EQ(names(grid->tiles()),
              (QStringList{QStringLiteral("江滨路"), QStringLiteral("嵘洲一中"), QStringLiteral("添加枢纽点")}));
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 3);

    CustomPoi withOld = grid->tiles().at(0);  // a quote is a name, not SQL
    withOld.setName(QStringLiteral("江滨路'东"));
    // Action 3 renames an existing tile, changing both the grid and the stored row.
    withOld.action = 3;
    grid->callBackWithCustomPoi(withOld);
    EXPECT_EQ(grid->tiles().at(0).name(), QStringLiteral("江滨路'东"));
    // The stored rows keep insertion order, and the quote is stored as part of the name.
    EXPECT_EQ(names(places().getAllData()), (QStringList{QStringLiteral("江滨路'东"), QStringLiteral("嵘洲一中")}));
}

TEST_F(HubPoints, AHubPointOffersItsStationsAndAnOwnPlaceSearchesFromTheNearbyStation)
{
    ASSERT_TRUE(places().insert(CustomPoi::initWithName(QStringLiteral("江滨路"), CustomPoi::Work)));
    auto* grid = show(new Grid(QStringLiteral("人民广场"),
                               {serverPoint(R"({"name":"机场","type":"airport","sta":[]})"),
                                serverPoint(R"({"name":"火车站","type":"train","sta":["北广场",7]})")}));
    // The airport has no stations, so its sheet holds only the cancel button, at index 0.
    ASSERT_TRUE(ui->tap(tile(grid, 0)));
    ui->pump(20);
    ASSERT_NE(grid->actionSheet(), nullptr);
    EXPECT_EQ(grid->actionSheet()->numberOfButtons(), 1);
    EXPECT_EQ(grid->actionSheet()->buttonTitleAtIndex(0), QStringLiteral("取消"));
    EXPECT_EQ(grid->actionSheet()->cancelButtonIndex(), 0);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("取消"))));
    ui->pump(20);

    ASSERT_TRUE(ui->tap(tile(grid, 1)));
    ui->pump(20);
    ASSERT_NE(grid->actionSheet(), nullptr);
    // The train station lists its two stations first, so cancel is at index 2. The number 7
    // appears as the text "7".
    EXPECT_EQ(grid->actionSheet()->cancelButtonIndex(), 2);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("7"))));
    ui->pump(20);
    nav->popViewControllerAnimated(false);
    ui->pump(20);
    // An own place needs no sheet: its tap asks for a journey from the nearby station to its name.
    ASSERT_TRUE(ui->tap(tile(grid, 2)));
    ui->pump(20);
    EXPECT_EQ(journeys, (QStringList{QStringLiteral("人民广场→7"), QStringLiteral("人民广场→江滨路")}));

    // Without a nearby station nothing opens.
    auto* lost = show(new Grid(QString(), {}));
    lost->gotoSearchResultViewController(QStringLiteral("江滨路"));
    EXPECT_EQ(nav->topViewController(), lost);
    EXPECT_EQ(journeys.size(), 2);
}

// The station search names the place, the stack returns to the grid (past the kinds list),
// and the grid stores it; renaming goes the same way.
TEST_F(HubPoints, TheStationSearchNamesAPlaceAndReturnsToTheGrid)
{
    // Uses the real station naming screen, so choosing a kind pushes the station search. It is
    // reset here and again in TearDown.
    ScreenMakers::setStationNamingMaker(AppScreens::makeStationNaming);
    // Saved history gives the search screen names the test can tap.
    StationSearchInputViewController::saveStationHistoryWithName(QStringLiteral("江滨路"), QStringLiteral("11"));
    StationSearchInputViewController::saveStationHistoryWithName(QStringLiteral("人民广场"), QStringLiteral("12"));
    auto* grid = show(new Grid(QStringLiteral("火车站"), {}));
    ASSERT_TRUE(ui->tap(tile(grid, 0)));  // the add tile
    ui->pump(30);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("家"))));
    ui->pump(30);
    auto* search = qobject_cast<StationSearchInputViewController*>(nav->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->inputType, 0u);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("江滨路"))));
    ui->pump(30);
    // The grid is on top again, so both the search and the kinds list were popped.
    EXPECT_EQ(nav->topViewController(), grid);
    EXPECT_EQ(names(grid->tiles()), (QStringList{QStringLiteral("江滨路"), QStringLiteral("添加枢纽点")}));
    EXPECT_EQ(names(places().getAllData()), QStringList{QStringLiteral("江滨路")});

    // The edit button opens the same search. The chosen name replaces the old one, leaving a
    // single stored row.
    ASSERT_TRUE(ui->tap(tile(grid, 0)->editBtn));
    ui->pump(30);
    ASSERT_NE(qobject_cast<StationSearchInputViewController*>(nav->topViewController()), nullptr);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("人民广场"))));
    ui->pump(30);
    EXPECT_EQ(nav->topViewController(), grid);
    EXPECT_EQ(names(grid->tiles()), (QStringList{QStringLiteral("人民广场"), QStringLiteral("添加枢纽点")}));
    EXPECT_EQ(names(places().getAllData()), QStringList{QStringLiteral("人民广场")});
    ScreenMakers::setStationNamingMaker(nullptr);
}

// Each kind's row: its coloured square in the middle of the row with the kind's small picture
// whole inside it, and the row's own picture and text naming the kind.
TEST_F(HubPoints, TheKindsListShowsEachKindInItsOwnRow)
{
    auto* grid = show(new Grid(QStringLiteral("火车站"), {}));
    ASSERT_TRUE(ui->tap(tile(grid, 0)));  // the add tile
    ui->pump(30);
    auto* kinds = qobject_cast<AddCustomPoiViewController*>(nav->topViewController());
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->dataSource().size(), 4);
    for (int section = 0; section < 4; ++section) {
        const CustomPoi& kind = kinds->dataSource().at(section);
        TableViewCell* row = kinds->tableView()->cellForRowAtIndexPath(IndexPath{section, 0});
        ASSERT_NE(row, nullptr);
        // The coloured square is found by its tag, and it must be 48 by 48 points centred in the
        // row.
        auto* square = dynamic_cast<ImageView*>(row->contentView()->viewWithTag(AddCustomPoiViewController::kTileTag));
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->frame().size(), QSizeF(48, 48));
        EXPECT_EQ(square->frame().center(), row->contentView()->bounds().center()) << section;
        // The row's own picture and the square show the same named image, which must not be empty.
        EXPECT_EQ(UIDriver::imageNameOf(row->imageView()), UIDriver::imageNameOf(square));
        EXPECT_FALSE(UIDriver::imageNameOf(square).isEmpty());
        // As drawn at two pixels a point, the square's outer two points show its colour alone
        // (less a pixel all round, where its edge may fall between pixels).
        const QImage shot = ui->snapshot(square, 2.0);
        // A 48-point square drawn at 2x is 96 pixels wide. Trimming one pixel all round leaves 94,
        // and the outer 3 pixels (two points less that pixel) are then checked.
        const QImage drawn = shot.copy(1, 1, shot.width() - 2, shot.height() - 2);
        const QColor tint = kind.getBackgroundColor();
        int inkAtEdge = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const bool edge = x < 3 || y < 3 || x >= drawn.width() - 3 || y >= drawn.height() - 3;
                // A pixel counts as ink when its lightness is more than 40 from the kind's colour.
                // Any such pixel in the edge band fails the row.
                inkAtEdge += edge && std::abs(drawn.pixelColor(x, y).lightness() - tint.lightness()) > 40;
            }
        EXPECT_EQ(inkAtEdge, 0) << section;
        EXPECT_EQ(row->textLabel()->text(), kind.name());
    }
}

using GalleryHubPoints = HubPoints;
// Saves pictures of the grid, with three own places and three server points, and of the kinds
// list. The insert results are not checked.
TEST_F(GalleryHubPoints, Pictures)
{
    for (auto [name, type] :
         {std::pair{"江滨路", CustomPoi::Home}, {"嵘洲软件园", CustomPoi::Work}, {"嵘洲一中", CustomPoi::School}})
        places().insert(CustomPoi::initWithName(QString::fromUtf8(name), type));
    show(new Grid(QStringLiteral("人民广场"),
                  {serverPoint(R"({"name":"嵘洲火车站","type":"train","sta":["火车站北"]})"),
                   serverPoint(R"({"name":"嵘洲机场","type":"airport","sta":[]})"),
                   serverPoint(R"({"name":"长途汽车站","type":"coach","sta":[]})")}));
    ui->saveScreenshot(QStringLiteral("hub_points"));
    show(new AddCustomPoiViewController());
    ui->saveScreenshot(QStringLiteral("hub_point_add"));
}

}  // namespace

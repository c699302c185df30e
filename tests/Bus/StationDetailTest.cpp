/*
 * Tests the bus station detail screen and the rules it uses. The rules tests cover how a station
 * reply is classified, how a line row's title and times are built, and how line names and the
 * share text are joined; they call StationRules directly. The cell test fills a bare table from a
 * small data source and checks the cell's geometry. The screen tests push the controller onto the
 * fixture's navigation, pump the UI driver until the simulated server's answer has filled the
 * screen, then tap rows, alerts and the popover. The last test saves a screenshot of a busy stop.
 */
#include "Classes/Bus/StationDetailViewController.h"
#include "Classes/Bus/StationRules.h"
#include "Classes/Bus/StationTableViewCell.h"
#include "Classes/Bus/ToolPopViewController.h"
#include "Classes/Data/DB/StationCollectionDBManager.h"
#include "Classes/Widget/NewStaSelectTableCell.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Bus/BusFixture.h"
#include "tests/Data/FixtureJson.h"

namespace {

// Going by the cases: success 0 reads as NoStation whatever its message; a single sta object reads
// as Station; a stas list of two reads as Choice; an empty stas list or a row_count of 0 reads as
// Empty. Only Empty carries a message.
TEST(StationRulesTest, RepliesReadAsOneStationAChoiceNothingOrNoStation)
{
    using Kind = StationRules::StationAnswer::Kind;
    const struct {
        const char* body;
        Kind kind;
        const char* message;
    } cases[] = {
        {R"({"success":0,"message":"x"})", Kind::NoStation, ""},
        {R"({"success":1,"result":{"sta":{"id":5,"name":"北门"},"line":[]}})", Kind::Station, ""},
        {R"({"success":1,"result":{"row_count":2,"stas":[{"id":1,"name":"a"},{"id":2,"name":"b"}]}})", Kind::Choice,
         ""},
        // The nested message first, then the top-level one, then the app's own text.
        {R"({"success":1,"response":{"message":"没有找到相关站点"},"message":"外层","result":{"stas":[]}})",
         Kind::Empty, "没有找到相关站点"},
        {R"({"success":1,"response":{"message":""},"message":"外层","result":{"stas":[]}})", Kind::Empty, "外层"},
        {R"({"success":1,"response":"平文","result":{"stas":[]}})", Kind::Empty, "查无此站"},
        {R"({"success":1,"result":{"row_count":0}})", Kind::Empty, "查无此站"},
    };
    // Streaming the body into each expectation names the failing case in the test output.
    for (const auto& c : cases) {
        const StationRules::StationAnswer answer = StationRules::readStationReply(jsonObject(c.body));
        EXPECT_EQ(answer.kind, c.kind) << c.body;
        EXPECT_EQ(answer.message, QString::fromUtf8(c.message)) << c.body;
    }
    // A missing reply reads the same as one with success 0.
    EXPECT_EQ(StationRules::readStationReply(std::nullopt).kind, Kind::NoStation);
}

// With no directions the title is the bare name and the times read as no information.
TEST(StationRulesTest, LineRowsShowTheFirstDirection)
{
    LineInSta line;
    line.name = QStringLiteral("12路");
    EXPECT_EQ(StationRules::lineRowTitle(line), QStringLiteral("12路"));
    EXPECT_EQ(StationRules::lineRowTimes(line), QStringLiteral("首末班：暂无信息"));
    Dire there;
    there.from = QStringLiteral("东站");
    there.to = QStringLiteral("西站");
    there.firstTime = QStringLiteral("06:00");
    there.lastTime = QStringLiteral("22:30");
    Dire back;
    back.from = QStringLiteral("西站");
    back.to = QStringLiteral("东站");
    line.dire = {there, back};
    // curDirect is 1, yet the expected title and times come from dire[0], the first direction.
    line.curDirect = 1;
    EXPECT_EQ(StationRules::lineRowTitle(line), QStringLiteral("12路(东站-->西站)"));
    EXPECT_EQ(StationRules::lineRowTimes(line), QStringLiteral("首末班：06:00--22:30"));
    // One missing time is enough for the no-information text.
    line.dire[0].lastTime.clear();
    EXPECT_EQ(StationRules::lineRowTimes(line), QStringLiteral("首末班：暂无信息"));

    StationDetail station;
    LineInSta other;
    other.name = QStringLiteral("K1");
    station.lines = {line, other};
    // Names are joined with commas, in the order of station.lines.
    EXPECT_EQ(StationRules::allLineNames(station), QStringLiteral("12路,K1"));
    // Only the prefix is checked, so the link's place in the text is left open.
    EXPECT_TRUE(
        StationRules::shareText(QStringLiteral("北门"), QStringLiteral("12路,K1"), QStringLiteral("https://a.test/"))
            .startsWith(QStringLiteral("经过【北门】的线路【12路,K1】")));
}

// A minimal data source: each row holds three strings, and cells come from the "station" reuse
// identifier, which the table must have registered.
class StationLineRows : public QObject, public TableViewDataSource {
public:
    QList<QStringList> rows;  // line name, first and last departure
    int numberOfRowsInSection(TableView*, int) override { return int(rows.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override
    {
        // The static_cast holds only because the test registers StationTableViewCell for "station"
        // before the data source is set.
        auto* cell = static_cast<StationTableViewCell*>(table->dequeueReusableCellWithIdentifier("station"));
        const QStringList& row = rows[indexPath.row];
        cell->lineName()->setText(row[0]);
        cell->fromTime()->setText(row[1]);
        cell->toTime()->setText(row[2]);
        return cell;
    }
};

TEST(StationTableViewCellTest, TheLineNameBesideItsFirstAndLastDeparture)
{
    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    auto* table = new TableView(QRectF(0, 0, 320, 300));
    table->registerClassForCellReuseIdentifier<StationTableViewCell>("station");
    StationLineRows rows;
    // The second name is long, so the layout checks also cover a name that could crowd the times.
    rows.rows = {{"1路", "06:25", "22:30"}, {"嵘洲火车站—滨江公园—人民公园—体育公园环线", "05:50", "23:10"}};
    table->setDataSource(&rows);
    window.addSubview(table);
    // Pumping lets the table lay out its cells before their frames are read.
    ui.pump();
    for (int row = 0; row < 2; ++row) {
        auto* cell
            = dynamic_cast<StationTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        const QRectF whole = UIDriver::frameInWindow(cell);
        const QRectF name = UIDriver::frameInWindow(cell->lineName());
        const QRectF from = UIDriver::frameInWindow(cell->fromTime());
        const QRectF to = UIDriver::frameInWindow(cell->toTime());
        EXPECT_EQ(UIDriver::textOf(cell->lineName()), rows.rows[row][0]);
        // The times are found by their text anywhere in the window.
        EXPECT_TRUE(ui.findByText(rows.rows[row][1]) && ui.findByText(rows.rows[row][2])) << row;
        for (const QRectF& r : {name, from, to})
            EXPECT_TRUE(whole.contains(r)) << row;
        // The layout rules: the name ends before the times begin, the first departure sits above
        // the last, and both start at the same x.
        EXPECT_LE(name.right(), from.left());
        EXPECT_LE(from.bottom(), to.top());
        EXPECT_DOUBLE_EQ(from.left(), to.left());
    }
}

class StationDetailTest : public BusFixture {
protected:
    // Alerts left on screen are dismissed without animation so the next test starts with none
    // visible; this runs before the base fixture tears down.
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
        BusFixture::TearDown();
    }

    StationDetailViewController* open(StationDetailViewController* screen)
    {
        // The window is made key before the push because the choice panel is shown over the key
        // window.
        window->makeKeyAndVisible();  // the choice panel shows over the key window
        nav->pushViewController(screen, false);
        ui->pump(20);
        return screen;
    }
    bool waitForStation(StationDetailViewController* screen)
    {
        // A non-empty station name is the signal that the station has loaded; this gives up after
        // 5 s and returns false.
        return ui->pumpUntil([&] { return !screen->station().name.isEmpty(); }, 5000);
    }
    AlertView* waitForAlert()
    {
        // Returns the first visible alert, or nullptr if none appears within 5 s.
        ui->pumpUntil([] { return !AlertView::visibleAlertViews().isEmpty(); }, 5000);
        const QList<AlertView*> alerts = AlertView::visibleAlertViews();
        return alerts.isEmpty() ? nullptr : alerts.first();
    }
    // Opens the tool popover from the bar's pull-down button; its entries' names.
    QStringList openPopover(StationDetailViewController* screen)
    {
        const QList<BarButtonItem*> items = screen->navigationItem()->rightBarButtonItems();
        // Gives an empty list when the bar does not have exactly one right item, the tap fails, or
        // no popover controller appears.
        if (items.size() != 1 || !ui->tap(items.first()->customView()) || !screen->popoverController())
            return {};
        QStringList names;
        for (const ToolItem& item : popover(screen)->toolItems())
            names << item.itemName;
        return names;
    }
    static ToolPopViewController* popover(StationDetailViewController* screen)
    {
        // qobject_cast yields nullptr if the popover shows some other controller.
        return qobject_cast<ToolPopViewController*>(screen->popoverController()->contentViewController());
    }
    // Maps a stop index to its stop group, whose name is the station name shown on screen.
    const citysim::StopGroup& groupOf(int stop) const { return sim->city().groups[sim->city().stops[stop].group]; }
};

TEST_F(StationDetailTest, AStationByIdWithItsLinesAndARowOpeningTheLineThere)
{
    const citysim::Stop& stop = sim->city().stops[line(0).stops[2]];
    StationDetailViewController* screen = open(StationDetailViewController::initWithStationId(stop.id));
    ASSERT_TRUE(waitForStation(screen));
    EXPECT_NE(ui->findByText(groupOf(line(0).stops[2]).name), nullptr);
    TableView* table = screen->tableView();
    ASSERT_GT(table->numberOfSections(), 0);
    // One table section per line through the station.
    EXPECT_EQ(table->numberOfSections(), screen->station().lines.size());
    auto* cell = dynamic_cast<NewStaSelectTableCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lineName()->text(), StationRules::lineRowTitle(screen->station().lines.first()));
    // A station opened by id asks station.json with an id= query.
    EXPECT_EQ(requests("station.json").first().query, QStringLiteral("id=%1").arg(stop.id));

    // Tapping a line row pushes another screen over this one.
    ui->tap(cell);
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() != screen; }, 3000));
}

TEST_F(StationDetailTest, KeywordsResolveToOneStationAChoiceOrNothing)
{
    // An exact name: that station at once, titled with its own name.
    const QString name = groupOf(line(1).stops[1]).name;
    StationDetailViewController* one = open(StationDetailViewController::initWithKeyword(name));
    ASSERT_TRUE(waitForStation(one));
    // On failure, prints the query sent to the search and the loaded station's name.
    EXPECT_EQ(one->keyword(), name)
        << requests("search/station.json").first().param(QStringLiteral("query")).toStdString() << " "
        << one->station().name.toStdString();
    EXPECT_GT(one->stationId(), 0);
    EXPECT_TRUE(
        one->shareMessage().startsWith(QStringLiteral("经过【%1】的线路【%2】").arg(name, one->allLineNames())));

    // Several: a choice; the pick is loaded by id and names the screen.
    StationDetailViewController* several = open(StationDetailViewController::initWithKeyword(QStringLiteral("路")));
    ASSERT_TRUE(ui->pumpUntil([&] { return several->choiceAlert() != nullptr; }, 5000));
    // Row 1 of the panel is the station that will be picked.
    const QString picked = several->choiceAlert()->dataArray().at(1);
    ui->pump(600);  // the panel pops in
    ASSERT_TRUE(ui->tap(several->choiceAlert()->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0))));
    // Tapping the row only selects it; the confirm button loads the pick.
    ASSERT_EQ(several->choiceAlert()->currentIndex(), 1);
    ui->tap(several->choiceAlert()->confirmButton());
    ASSERT_TRUE(waitForStation(several));
    EXPECT_EQ(several->keyword(), picked);
    // The picked station is loaded by id, not by keyword.
    EXPECT_TRUE(requests("station.json").last().query.startsWith(QStringLiteral("id=")));

    // None: the server's message, and the screen closes with the alert.
    StationDetailViewController* none
        = open(StationDetailViewController::initWithKeyword(QStringLiteral("无此站名字")));
    AlertView* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("没有找到相关站点"));
    QPointer<StationDetailViewController> guard(none);
    // Touching up the alert's first button closes the screen, so navigation returns to the screen
    // opened before it.
    alert->buttons().first()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == several; }, 3000));
}

TEST_F(StationDetailTest, AnUnknownIdSaysSoAndCloses)
{
    // An id the test expects the simulated city not to have.
    open(StationDetailViewController::initWithStationId(1));
    AlertView* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("不存在此站点"));
    alert->buttons().first()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // The failed screen is popped back to the fixture's root.
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 3000));
}

TEST_F(StationDetailTest, FavouriteStoredOnceThenHadCollected)
{
    const citysim::Stop& stop = sim->city().stops[line(0).stops[0]];
    StationDetailViewController* screen = open(StationDetailViewController::initWithStationId(stop.id));
    ASSERT_TRUE(waitForStation(screen));
    EXPECT_FALSE(screen->collected());
    screen->collectBtnAction();
    EXPECT_TRUE(screen->collected());
    const QList<StationCollection> stored
        = StationCollectionDBManager(QString::fromLatin1(StationCollectionDBManager::kTableName)).getAllRecord();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().staName, screen->keyword());
    EXPECT_EQ(stored.first().stationID, stop.id);
    // The first collect stores the station without showing any alert.
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
    screen->collectBtnAction();
    // A second collect shows the HadCollected text.
    AlertView* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), AppResources::localizedString(QStringLiteral("HadCollected")));
}

TEST_F(StationDetailTest, ThePopoverKeepsTheStationAsAFavourite)
{
    const citysim::Stop& stop = sim->city().stops[line(0).stops[1]];
    StationDetailViewController* screen = open(StationDetailViewController::initWithStationId(stop.id));
    ASSERT_TRUE(waitForStation(screen));
    // The favourite entry comes first of five while the station is not yet collected.
    ASSERT_EQ(openPopover(screen), (QStringList{"收藏", "分享", "设置", "纠错", "复制"}));
    EXPECT_EQ(popover(screen)->toolItems().first().itemImg, QStringLiteral("pop_collection_icon.png"));
    ui->pump(400);  // the popover fades in
    // Tapping the first entry collects the station and dismisses the popover.
    ASSERT_TRUE(ui->tap(popover(screen)->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))));
    EXPECT_EQ(screen->popoverController(), nullptr);
    EXPECT_TRUE(screen->collected());
    const QList<StationCollection> stored
        = StationCollectionDBManager(QString::fromLatin1(StationCollectionDBManager::kTableName)).getAllRecord();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().stationID, stop.id);
    // Reopened, the popover still has five entries, but the first now shows the collected icon.
    ASSERT_EQ(openPopover(screen).size(), 5);
    EXPECT_EQ(popover(screen)->toolItems().first().itemImg, QStringLiteral("pop_collected_icon.png"));
}

TEST_F(StationDetailTest, APlaceIsAskedBySignWithoutTheCityCredentialThenItsStation)
{
    const citysim::Place& place = sim->city().places.first();
    PoiListItem item;
    item.category = place.category;
    // The place id travels as a string.
    item._id = QString::number(place.id);
    item.name = place.name;
    StationDetailViewController* screen = open(StationDetailViewController::initWithPoiItem(item));
    ASSERT_TRUE(waitForStation(screen));
    ASSERT_EQ(requests("SinglePOI.ashx").size(), 1);
    const citysim::LogEntry entry = requests("SinglePOI.ashx").first();
    EXPECT_EQ(entry.verdict, QStringLiteral("ok"));
    // The place request carries no Authorization header and is still accepted.
    EXPECT_TRUE(entry.header(QStringLiteral("Authorization")).isEmpty());
    EXPECT_EQ(screen->keyword(), place.name);  // the place keeps the title
    EXPECT_FALSE(screen->poiInfo().isEmpty());
    // After a place, the station is looked up by position (pos=) rather than by id.
    EXPECT_TRUE(requests("station.json").last().query.startsWith(QStringLiteral("pos=")));
    EXPECT_EQ(openPopover(screen), (QStringList{"分享", "设置", "纠错", "复制"}));  // a place is no favourite
}

}  // namespace

namespace {

class GalleryStationDetail : public StationDetailTest {};

TEST_F(GalleryStationDetail, Picture)
{
    // A busy stop: the station with the most lines of the first line's stops.
    int best = line(0).stops.first();
    int most = 0;
    for (int stop : line(0).stops) {
        int count = 0;
        for (const citysim::LineDirection& l : sim->city().lines)
            count += l.stops.contains(stop) ? 1 : 0;
        if (count > most) {
            most = count;
            best = stop;
        }
    }
    StationDetailViewController* screen
        = open(StationDetailViewController::initWithStationId(sim->city().stops[best].id));
    ASSERT_TRUE(waitForStation(screen));
    // Gives the screen time to settle before the picture is taken.
    ui->pump(400);
    ui->saveScreenshot(QStringLiteral("station_detail"));
}

}  // namespace

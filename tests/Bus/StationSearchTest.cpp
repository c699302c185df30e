#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/StationDetailViewController.h"
#include "Classes/Bus/StationSearchInputViewController.h"
#include "Classes/Data/DB/CustomPOIManager.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "tests/Bus/BusFixture.h"

namespace {

// Adds position and history helpers to BusFixture; every test here starts with the rider placed
// next to a known stop.
class StationSearchTest : public BusFixture {
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        // Switched on for each test and back off in TearDown, so it does not carry over into other
        // suites.
        DataContext::setIsNewDB(true);
        const citysim::Stop& here = sim->city().stops[line(0).stops[3]];
        // 0.0002 degrees of latitude is about 22 m, close enough that this stop's station comes
        // first in the nearby list.
        DataContext::setCurrentLat(here.lat + 0.0002);  // a few steps from the stop
        DataContext::setCurrentLon(here.lon);
    }
    void TearDown() override
    {
        // Reset before the base teardown, in the reverse order of SetUp.
        DataContext::setCurrentLat(0);
        DataContext::setCurrentLon(0);
        DataContext::setIsNewDB(false);
        BusFixture::TearDown();
    }

    // The mode is set before the push, so it is in place before the screen is shown.
    StationSearchInputViewController* open(unsigned type)
    {
        auto* search = new StationSearchInputViewController();
        search->inputType = type;
        // Records every name handed back, and copies the place when one is given; a null poi
        // leaves namedPoi as it was.
        search->callback = [this](const QString& name, const CustomPoi* poi) {
            picked.append(name);
            if (poi)
                namedPoi = *poi;
        };
        nav->pushViewController(search, false);
        ui->pump(20);
        return search;
    }
    // Waits for the nearby rows (they come from a worker thread).
    bool waitForNearby(StationSearchInputViewController* search)
    {
        return ui->pumpUntil(
            [&] {
                // Done once the nearby header shows, or, with an empty history, once any row
                // exists.
                return ui->findByText(QStringLiteral("附近站点")) != nullptr
                    || (historyNames().isEmpty() && rows(search) > 0);
            },
            5000);
    }
    // Counts the rows of every section, history and nearby alike.
    static int rows(StationSearchInputViewController* search)
    {
        int n = 0;
        for (int s = 0; s < search->tableView()->numberOfSections(); ++s)
            n += search->tableView()->numberOfRowsInSection(s);
        return n;
    }
    QStringList historyNames() const
    {
        QStringList names;
        // A fresh database read on each call, so it reflects deletions made through the screen.
        for (const StationHistory& row : FMDBUserData().selectStationsHistory())
            names << row.stationName;
        return names;
    }
    // A stop's station name is the name of its group, the same text the rows show.
    QString nameOfStop(int stop) const { return sim->city().groups[sim->city().stops[stop].group].name; }

    // Both are filled only by the callback set in open.
    QStringList picked;
    std::optional<CustomPoi> namedPoi;
};

TEST_F(StationSearchTest, Mode5AStoredStationWithAPositionPopsAndHandsItsNameBack)
{
    // Mode 5 pops back to the opener with the name and stores the station in the history.
    StationSearchInputViewController* search = open(5);
    ASSERT_TRUE(waitForNearby(search));
    // The nearest station first.
    const QString nearest = nameOfStop(line(0).stops[3]);
    EXPECT_EQ(search->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))->textLabel()->text(),
              nearest);
    // Tapping the nearest row must pop to the root, hand back its name and leave it as the only
    // history entry.
    ui->tap(search->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 3000));
    EXPECT_EQ(picked, QStringList{nearest});
    EXPECT_EQ(historyNames(), QStringList{nearest});
}

TEST_F(StationSearchTest, HistoryKeepsFiveAndOnlyHistoryRowsAreDeleted)
{
    // Six different stations with ids 100 to 105.
    for (int i = 0; i < 6; ++i)
        StationSearchInputViewController::saveStationHistoryWithName(nameOfStop(line(1).stops[i]),
                                                                     QString::number(100 + i));
    // The same station again only renews its time.
    StationSearchInputViewController::saveStationHistoryWithName(nameOfStop(line(1).stops[2]), QStringLiteral("102"));
    // Seven saves of six stations leave five entries, and the renewed station moves to the front.
    EXPECT_EQ(historyNames().size(), 5);
    EXPECT_EQ(historyNames().first(), nameOfStop(line(1).stops[2]));

    StationSearchInputViewController* search = open(9);  // a mode that only stores the history
    ASSERT_TRUE(waitForNearby(search));
    TableView* table = search->tableView();
    // Section 0 holds the history, section 1 the nearby stations.
    ASSERT_GE(table->numberOfSections(), 2);
    const int nearbyRows = table->numberOfRowsInSection(1);
    EXPECT_FALSE(table->dataSource()->canEditRowAtIndexPath(table, IndexPath::indexPathForRow(0, 1)));
    EXPECT_TRUE(table->dataSource()->canEditRowAtIndexPath(table, IndexPath::indexPathForRow(0, 0)));
    // Deleting a nearby row is ignored: its count and the history stay as they were.
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath::indexPathForRow(0, 1));
    EXPECT_EQ(table->numberOfRowsInSection(1), nearbyRows);
    EXPECT_EQ(historyNames().size(), 5);

    // Deleting history row 0, the renewed station, removes it from the database and from the list,
    // which leaves four.
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(historyNames().size(), 4);
    EXPECT_FALSE(historyNames().contains(nameOfStop(line(1).stops[2])));
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);

    // A picked nearby row lands in the history too.
    ui->tap(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 1)));
    // The tapped nearby row, the closest station, now leads the history.
    EXPECT_EQ(historyNames().first(), nameOfStop(line(0).stops[3]));
}

TEST_F(StationSearchTest, Mode0ANameAlreadyGivenToAPlaceIsRefused)
{
    // The station's name is first stored as an existing place, so picking that station must
    // collide.
    const QString taken = nameOfStop(line(0).stops[3]);
    ASSERT_TRUE(
        CustomPOIManager(QString::fromLatin1(CustomPOIManager::kTableName)).insert(CustomPoi::initWithName(taken, 1)));
    StationSearchInputViewController* search = open(0);
    search->customPoi = CustomPoi::initWithName(QStringLiteral("家"), 1);
    // Mode 0 asks for a hub station in the placeholder.
    EXPECT_EQ(search->searchBar()->placeholder(), QStringLiteral("选择您的枢纽站点"));
    ASSERT_TRUE(waitForNearby(search));
    // The first row is the nearest station, whose name is taken: a toast, no callback, and the
    // screen stays on top.
    ui->tap(search->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("已有相同名称"));
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(nav->topViewController(), search);

    // A free name: the place takes it and goes back to the opener.
    search->searchBar()->becomeFirstResponder();
    ui->typeText(nameOfStop(line(2).stops[0]));
    ASSERT_GT(search->tableView()->numberOfRowsInSection(0), 0);
    const QString free
        = search->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))->textLabel()->text();
    ui->tap(search->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    // Accepted: the place comes back named after the match, and the name is recorded once.
    ASSERT_TRUE(namedPoi.has_value());
    EXPECT_EQ(namedPoi->name(), free);
    EXPECT_EQ(picked, QStringList{free});
}

TEST_F(StationSearchTest, TheSearchKeyResolvesTheTrimmedKeywordAndOpensTheStation)
{
    StationSearchInputViewController* search = open(5);
    // An empty keyword only raises a toast and sends no search request.
    search->pushViewController(QString());
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_TRUE(requests("search/station.json").isEmpty());

    const QString name = nameOfStop(line(2).stops[1]);
    // The spaces around the name must be trimmed before the query is sent.
    ui->typeText(QStringLiteral("  ") + name + QStringLiteral(" "));
    search->searchBarSearchButtonClicked(search->searchBar());
    ASSERT_TRUE(
        ui->pumpUntil([&] { return dynamic_cast<StationDetailViewController*>(nav->topViewController()); }, 5000));
    // The query parameter equals the bare name, and the detail screen then asks for the real time
    // of its own station id.
    EXPECT_EQ(requests("search/station.json").first().param(QStringLiteral("query")), name);
    auto* detail = static_cast<StationDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(waitForRequests("station.json", 1));
    EXPECT_EQ(requests("station.json").first().query, QStringLiteral("id=%1").arg(detail->stationId()));
    // The resolved station lands at the front of the history.
    EXPECT_EQ(historyNames().first(), name);
}

// The keyword search answers a name nobody knows, and a refused reply, with the alerts the
// station screen would show; the search stays, and its empty-key prompt asks for a station.
TEST_F(StationSearchTest, TheSearchKeyAlertsWhenNoStationIsFoundOrTheReplyFails)
{
    StationSearchInputViewController* search = open(5);
    // Whitespace alone counts as empty: the toast asks for a station, not a line.
    ui->typeText(QStringLiteral("   "));
    search->searchBarSearchButtonClicked(search->searchBar());
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_FALSE(Toast::current()->text().contains(QStringLiteral("线路")));

    const struct {
        citysim::FaultKind fault;
        QString message;
        int tag;
    } cases[] = {
        {citysim::FaultKind::None, QStringLiteral("没有找到相关站点"), BaseViewController::kPopAlertTag},
        {citysim::FaultKind::Failure, QStringLiteral("不存在此站点"), BaseViewController::kPopAlertTagLong},
    };
    for (const auto& c : cases) {
        // Each round sets the fault of the search reply: None with an unknown name finds nothing,
        // Failure refuses the reply, and the two differ in message and in alert tag.
        sim->faults().set(QStringLiteral("search/station.json"), citysim::Fault{c.fault, 0, QString(), 1, -1});
        search->searchBar()->setText(QStringLiteral("无此站名"));
        search->searchBarSearchButtonClicked(search->searchBar());
        // The alert appears only after the reply, so the test waits for it.
        ASSERT_TRUE(ui->pumpUntil([] { return !AlertView::visibleAlertViews().isEmpty(); }, 5000));
        AlertView* shown = AlertView::visibleAlertViews().last();
        EXPECT_EQ(shown->message(), c.message);
        EXPECT_EQ(shown->tag(), c.tag);
        // The message appears in the alert only, not also as a toast.
        EXPECT_TRUE(!Toast::current() || Toast::current()->text() != c.message);
        // Dismissing the alert leaves the search on top; neither alert pops it.
        ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
        ui->pump(20);
        EXPECT_EQ(nav->topViewController(), search);
    }
}

// The ⊗ in the field of either search empties the text as deleting it would: the matches go and
// the history and the nearby stations come back.
TEST_F(StationSearchTest, TheClearButtonOfEitherSearchEmptiesTheTextAsDeletingIt)
{
    // Both histories get one entry, so each search shows a history section before anything is
    // typed.
    FMDBUserData().saveLineHistoryWithLineName(line(1).name, QString::number(line(1).staticId), nameOfStop(0));
    StationSearchInputViewController::saveStationHistoryWithName(nameOfStop(line(1).stops[2]), QStringLiteral("9"));
    const struct {
        const char* name;
        std::function<BusBaseInputViewController*()> open;
        QString typed;
        // The last header of the list before anything is typed, once it is whole.
        QString lastHeader;
    } searches[] = {
        {"line search",
         [&]() -> BusBaseInputViewController* {
             auto* search = new LineSearchInputViewController();
             nav->pushViewController(search, false);
             ui->pump(20);
             return search;
         },
         line(0).name, QStringLiteral("历史记录")},
        {"station search", [&]() -> BusBaseInputViewController* { return open(5); }, nameOfStop(line(2).stops[1]),
         QStringLiteral("附近站点")},
    };
    // Each search waits for its last header, so the list is whole, takes the visible texts, types
    // until that header goes, then taps the centre of the field's clear button in window
    // coordinates.
    for (const auto& s : searches) {
        SCOPED_TRACE(s.name);
        BusBaseInputViewController* search = s.open();
        TableView* table = search->tableView();
        ASSERT_TRUE(ui->pumpUntil([&] { return ui->findByText(s.lastHeader) != nullptr; }, 5000));
        const QStringList untyped = ui->visibleTexts(table);
        ui->typeText(s.typed);
        ASSERT_EQ(ui->findByText(s.lastHeader), nullptr);
        TextField* field = search->searchBar()->searchField();
        const QRectF cross = field->clearButtonFrame();
        ASSERT_FALSE(cross.isEmpty());
        ASSERT_TRUE(ui->tapAt(UIDriver::frameInWindow(field).topLeft() + cross.center()));
        EXPECT_EQ(search->searchBar()->text(), QString());
        // After the tap the text is empty and the texts from before typing are back; the cross
        // hides again once the field is empty.
        EXPECT_EQ(ui->visibleTexts(table), untyped);
        EXPECT_TRUE(field->clearButtonFrame().isEmpty());
        // Popping to the root between searches, so the second opens from the same starting point.
        nav->popToRootViewControllerAnimated(false);
        ui->pump(20);
    }
}

class GalleryStationSearch : public StationSearchTest {};

TEST_F(GalleryStationSearch, Picture)
{
    // Two history rows, so the picture shows both sections.
    StationSearchInputViewController::saveStationHistoryWithName(nameOfStop(line(1).stops[2]), QStringLiteral("9"));
    StationSearchInputViewController::saveStationHistoryWithName(nameOfStop(line(2).stops[4]), QStringLiteral("8"));
    StationSearchInputViewController* search = open(5);
    ASSERT_TRUE(waitForNearby(search));
    // The keyboard is dismissed and 400 ms pumped, so that it is gone from the screenshot.
    search->searchBar()->resignFirstResponder();
    ui->pump(400);
    ui->saveScreenshot(QStringLiteral("station_search"));
}

}  // namespace

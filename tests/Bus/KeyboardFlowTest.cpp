#include <functional>
#include <optional>

#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Classes/Widget/CustomiziedAlertForIOS7.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/testing/AccessibilityProbe.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Bus/BusFixture.h"
#include "tests/Services/AppScreensLaunchFixture.h"

namespace {

// The flows cross threads and the simulator; a wait ends as soon as what it waits for holds.
constexpr int kWaitMs = 20000;

// The rider's main roads through the launched app against the simulated city, with the keys of
// the desktop keyboard alone: no touch, no wheel, no screen reader's press. The rider watches the
// ring, which the tests read as a screen reader hears the focus.
class KeyboardFlowTest : public AppScreensLaunchFixture {
protected:
    void TearDown() override
    {
        ui.reset();
        AppScreensLaunchFixture::TearDown();
    }

    // The launched app on its home screen with the city's static data imported (its checksum
    // stored: the app says its data is new from the start, before it has asked for any); none
    // when it never came.
    TransferSearchViewController* openHome()
    {
        kavriAppDelegate& app = launch();
        ui = std::make_unique<UIDriver>(app.window());
        const auto imported = [this] {
            const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
            return city && city->static_data_md5 == sim->city().staticDocumentMd5();
        };
        if (!reachesHome() || !TestSupport::waitUntil(imported, 10000))
            return nullptr;
        return dynamic_cast<TransferSearchViewController*>(topScreen());
    }

    AccessibilityProbe probe() const { return AccessibilityProbe(delegate->window()); }
    bool isFocused(View* view) const
    {
        QAccessibleInterface* focused = probe().focused();
        return view && focused && focused == probe().nodeOf(view);
    }
    // The row of the list the ring is on.
    std::optional<IndexPath> focusedRow(TableView* table) const
    {
        for (TableViewCell* cell : table->visibleCells())
            if (isFocused(cell))
                return table->indexPathForCell(cell);
        return std::nullopt;
    }

    // Presses `key` until the ring is where `there` says; false when it never gets there.
    bool pressUntil(Qt::Key key, const std::function<bool()>& there, int most = 80)
    {
        for (int i = 0; i < most && !there(); ++i)
            ui->pressKey(key);
        return there();
    }
    bool tabOnto(View* view)
    {
        return pressUntil(Qt::Key_Tab, [&] { return isFocused(view); });
    }
    bool tabOnto(const QString& name)
    {
        return pressUntil(Qt::Key_Tab, [&] { return probe().focusedName() == name; });
    }

    template <class Screen>
    Screen* waitForTop(const std::function<bool(Screen*)>& ready = nullptr)
    {
        Screen* screen = nullptr;
        ui->pumpUntil(
            [&] {
                screen = dynamic_cast<Screen*>(topScreen());
                return screen && (!ready || ready(screen));
            },
            kWaitMs);
        return screen && (!ready || ready(screen)) ? screen : nullptr;
    }

    // The line search from the home screen, its field taking the keys.
    LineSearchInputViewController* openLineSearch()
    {
        if (!tabOnto(QStringLiteral("线路查询")))
            return nullptr;
        ui->pressKey(Qt::Key_Return);
        return waitForTop<LineSearchInputViewController>(
            [](LineSearchInputViewController* s) { return s->searchBar()->searchField()->isFirstResponder(); });
    }

    // From home: the line search, `keyword` typed and Return; the line's screen once it has the
    // server's answer.
    StaSelectViewController* openLine(const QString& keyword)
    {
        if (!openLineSearch())
            return nullptr;
        ui->typeText(keyword);
        ui->pressKey(Qt::Key_Return);
        return waitForTop<StaSelectViewController>(
            [](StaSelectViewController* s) { return !s->estationFull().type.isEmpty(); });
    }

    // From the line's screen: Tab into its stations, Down to the station at `row` (scrolling on
    // past what shows) and Return; the line at that station once it has the server's answer. The
    // clock first goes to a moment when no boarding reminder comes over the strip.
    Bus2StationViewController* openStation(StaSelectViewController* line, int row)
    {
        TableView* stations = line->currentTableView()->tableView();
        if (!pressUntil(Qt::Key_Tab, [&] { return focusedRow(stations).has_value(); })
            || !pressUntil(Qt::Key_Down, [&] { return focusedRow(stations) == IndexPath::indexPathForRow(row, 0); }))
            return nullptr;
        const citysim::City& city = sim->city();
        const int lineIndex = city.lineIndexById(line->estationFull().lineHome.lineInLineHomeFull.lineId);
        const int stop = city.stopIndexById(line->estationFull().lineHome.staInLineHome.value(row).stationId);
        if (lineIndex < 0 || stop < 0)
            return nullptr;
        moveToAQuietMoment(*sim, city.lines[lineIndex], int(city.lines[lineIndex].stops.indexOf(stop)));
        ui->pressKey(Qt::Key_Return);
        return waitForTop<Bus2StationViewController>(
            [](Bus2StationViewController* s) { return !s->estationFull().type.isEmpty(); });
    }

    std::unique_ptr<UIDriver> ui;
};

// Home, the line search, "1" typed and Return, the line's screen, a station, the line at that
// station, a get-off station marked on its strip, and home again with Escape. The real-time
// answers come 6.5 s after each question, past the 5 s refresh tick: each screen waits for them.
TEST_F(KeyboardFlowTest, FromHomeToALineAtAStationAndAGetOffStationAndBackHome)
{
    TransferSearchViewController* home = openHome();
    ASSERT_NE(home, nullptr);
    sim->clock().setTimeOfDay(9 * 3600);
    citysim::Fault slow;
    slow.delayMs = 6500;
    sim->faults().set(QStringLiteral("search/line.json"), slow);
    sim->faults().set(QStringLiteral("latestio.json"), slow);

    StaSelectViewController* line = openLine(QStringLiteral("1"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->title(), QStringLiteral("1路"));

    // Into the stations and down them past what shows: the third station from the end.
    TableView* stations = line->currentTableView()->tableView();
    const int row = stations->numberOfRowsInSection(0) - 3;
    ASSERT_EQ(stations->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)), nullptr) << "in sight already";
    Bus2StationViewController* at = openStation(line, row);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->currentStationName(), line->estationFull().lineHome.staInLineHome.value(row).name);

    // Along the strip with the arrows, two stations past the rider's, and Return marks it.
    const QList<StationTypePos> strip = at->estationFull().lineHome.staInLineHome;
    int boarding = -1;
    for (int i = 0; i < strip.size(); ++i)
        if (strip[i].stationId == at->estationFull().reqStaId)
            boarding = i;
    ASSERT_GE(boarding, 0);
    ASSERT_LT(boarding + 2, strip.size());
    const auto onARoad = [&] {
        for (int i = 0; i < strip.size(); ++i)
            if (isFocused(at->strip()->roadAtIndex(i)))
                return true;
        return false;
    };
    ASSERT_TRUE(pressUntil(Qt::Key_Tab, onARoad));
    // A station's road, then its name, then the next station's road.
    View* getOff = at->strip()->roadAtIndex(boarding + 2);
    ASSERT_TRUE(pressUntil(
        Qt::Key_Right, [&] { return isFocused(getOff); }, 2 * int(strip.size())));
    ui->pressKey(Qt::Key_Return);
    EXPECT_EQ(at->offStaId(), strip[boarding + 2].stationId);
    EXPECT_EQ(delegate->offID(), strip[boarding + 2].stationId);

    // Escape goes back a screen at a time: the line, then home (the search gave the line its place).
    ui->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(ui->pumpUntil([&] { return topScreen() == line; }, kWaitMs));
    ui->pressKey(Qt::Key_Escape);
    EXPECT_TRUE(ui->pumpUntil([&] { return topScreen() == home; }, kWaitMs));
}

// "路" is in every line's name: Return in the search opens the line chooser. It takes the focus,
// the arrows move its choice, Escape leaves it as it is (it has no cancel) and Return confirms.
TEST_F(KeyboardFlowTest, TheLineChooserTakesTheFocusTheArrowsMoveItsChoiceAndReturnConfirms)
{
    ASSERT_NE(openHome(), nullptr);
    ASSERT_NE(openLineSearch(), nullptr);
    ui->typeText(QStringLiteral("路"));
    ui->pressKey(Qt::Key_Return);
    StaSelectViewController* screen
        = waitForTop<StaSelectViewController>([](StaSelectViewController* s) { return s->lineChooser() != nullptr; });
    ASSERT_NE(screen, nullptr);
    CustomiziedAlertForIOS7* chooser = screen->lineChooser();
    ASSERT_GE(chooser->dataArray().size(), 3);
    ASSERT_TRUE(ui->pumpUntil([&] { return isFocused(chooser->confirmButton()); }));
    ui->pressKey(Qt::Key_Escape);
    ui->pressKey(Qt::Key_Up);
    ASSERT_EQ(screen->lineChooser(), chooser);
    EXPECT_EQ(chooser->currentIndex(), 0);
    ui->pressKey(Qt::Key_Down);
    ui->pressKey(Qt::Key_Down);
    ui->pressKey(Qt::Key_Up);
    EXPECT_EQ(chooser->currentIndex(), 1);
    EXPECT_TRUE(isFocused(chooser->confirmButton()));
    const QString picked = chooser->dataArray().at(1);
    EXPECT_EQ(probe().focused()->text(QAccessible::Value), picked);
    ui->pressKey(Qt::Key_Return);
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->lineChooser() == nullptr && screen->title() == picked; }, kWaitMs));
    EXPECT_EQ(requests("search/line.json").last().param(QStringLiteral("query")), picked);
}

// The title of the line at a station where other lines stop opens the sheet of those lines: it
// takes the focus on its first line, Escape is its cancel, Down and Return take another line.
TEST_F(KeyboardFlowTest, TheLineSheetOfALineAtAStationTakesTheFocusAndAnswersToTheKeys)
{
    ASSERT_NE(openHome(), nullptr);
    StaSelectViewController* line = openLine(QStringLiteral("1"));
    ASSERT_NE(line, nullptr);
    const citysim::City& city = sim->city();
    const QList<StationTypePos> stations = line->estationFull().lineHome.staInLineHome;
    int row = -1;
    for (int i = 0; i < stations.size() && row < 0; ++i) {
        const int stop = city.stopIndexById(stations[i].stationId);
        for (int other : city.linesThroughGroup(stop >= 0 ? city.stops[stop].group : 0))
            if (stop >= 0 && city.lines[other].name != line->title())
                row = i;
    }
    ASSERT_GE(row, 0) << "no other line stops on 1路";
    Bus2StationViewController* at = openStation(line, row);
    ASSERT_NE(at, nullptr);
    const QList<LineBase> others = at->estationFull().linePassArray;
    ASSERT_GE(others.size(), 1);
    Button* title = at->titleButton(BaseTitleClickableViewController::kTitleButtonTag);
    ASSERT_TRUE(tabOnto(title));

    ui->pressKey(Qt::Key_Return);
    ASSERT_NE(at->lineSheet(), nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return isFocused(at->lineSheet()->buttons().value(0)); }));
    ui->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(ui->pumpUntil([&] { return at->lineSheet() == nullptr; }));
    EXPECT_EQ(topScreen(), at);

    ASSERT_TRUE(tabOnto(title));
    ui->pressKey(Qt::Key_Return);
    ASSERT_NE(at->lineSheet(), nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return isFocused(at->lineSheet()->buttons().value(0)); }));
    const int pick = others.size() > 1 ? 1 : 0;
    for (int i = 0; i < pick; ++i)
        ui->pressKey(Qt::Key_Down);
    ASSERT_TRUE(isFocused(at->lineSheet()->buttons().value(pick)));
    ui->pressKey(Qt::Key_Return);
    EXPECT_TRUE(ui->pumpUntil([&] { return at->lid() == others[pick].lineId; }, kWaitMs));
}

// The journey: both end points typed and chosen from the suggestions with the arrows and Return,
// "确定", a card of the solutions and its plan.
TEST_F(KeyboardFlowTest, AJourneyFromTwoTypedEndPointsToACardAndItsPlan)
{
    TransferSearchViewController* home = openHome();
    ASSERT_NE(home, nullptr);
    const citysim::City& city = sim->city();
    const citysim::LineDirection& route = city.lines[0];
    const QString from = city.groups[city.stops[route.stops[1]].group].name;
    const QString far = city.groups[city.stops[route.stops[route.stops.size() - 2]].group].name;

    // The end point's screen opens with its field taking the keys: the text typed, Down into the
    // suggestions and on down them to the station `pick` says, Return. The station's name.
    using Pick = std::function<int(const QList<TransferPoi>&)>;
    const auto choose = [&](Label* endPoint, const QString& typed, const Pick& pick) -> QString {
        if (!tabOnto(endPoint))
            return {};
        ui->pressKey(Qt::Key_Return);
        TransferSearchInputViewController* input = waitForTop<TransferSearchInputViewController>(
            [](TransferSearchInputViewController* s) { return s->textField() && s->textField()->isFirstResponder(); });
        if (!input)
            return {};
        ui->typeText(typed);
        int row = -1;
        ui->pumpUntil([&] { return (row = pick(input->items())) >= 0; }, kWaitMs);
        ui->pump(300);  // the places the map finds for the text join the list after the stations
        row = pick(input->items());
        if (row < 0)
            return {};
        const QString name = input->items().at(row).name;
        ui->pressKey(Qt::Key_Down);
        if (focusedRow(input->tableView()) != IndexPath::indexPathForRow(0, 0) || !pressUntil(Qt::Key_Down, [&] {
                return focusedRow(input->tableView()) == IndexPath::indexPathForRow(row, 0);
            }))
            return {};
        ui->pressKey(Qt::Key_Return);
        return ui->pumpUntil([&] { return topScreen() == home; }, kWaitMs) ? name : QString();
    };
    const auto station = [](const TransferPoi& poi) { return poi.type() == TransferPoi::BusStation; };
    // The start: its whole name typed, the first suggestion.
    ASSERT_EQ(choose(home->labelStart(), from,
                     [&](const QList<TransferPoi>& items) {
                         return items.isEmpty() || items[0].name != from || !station(items[0]) ? -1 : 0;
                     }),
              from);
    EXPECT_EQ(home->labelStart()->text(), from);
    // The end: the first character of a far station typed, the last station suggested for it.
    const QString to = choose(home->labelEnd(), far.left(1), [&](const QList<TransferPoi>& items) {
        int last = -1;
        for (int i = 0; i < items.size(); ++i)
            if (station(items[i]) && items[i].name != from)
                last = i;
        return last >= 1 ? last : -1;
    });
    ASSERT_FALSE(to.isEmpty());
    EXPECT_EQ(home->labelEnd()->text(), to);

    ASSERT_TRUE(tabOnto(QStringLiteral("确定")));
    ui->pressKey(Qt::Key_Return);
    Sta2StaSearchResultViewController* list = waitForTop<Sta2StaSearchResultViewController>(
        [](Sta2StaSearchResultViewController* s) { return s->sta2sta().has_value(); });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->sta2sta()->from, from);
    const QList<Solution> solutions = list->sta2sta()->solution;
    ASSERT_FALSE(solutions.isEmpty());

    // The cards: Tab onto the first, Down to the last, Return opens its plan.
    TableView* cards = list->tableView();
    ASSERT_TRUE(pressUntil(Qt::Key_Tab, [&] { return focusedRow(cards).has_value(); }));
    const int last = int(solutions.size()) - 1;
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedRow(cards) == IndexPath::indexPathForRow(0, last); }, last + 1));
    const qsizetype plansAsked = requests("switch.json").size();
    ui->pressKey(Qt::Key_Return);
    Sta2StaDetailViewController_New* plan = waitForTop<Sta2StaDetailViewController_New>(
        [](Sta2StaDetailViewController_New* s) { return s->transferType() != 0; });
    ASSERT_NE(plan, nullptr);
    ASSERT_GT(requests("switch.json").size(), plansAsked);
    EXPECT_EQ(requests("switch.json").last().param(QStringLiteral("id")), solutions[last].sId);
    EXPECT_FALSE(plan->section1().isEmpty());
}

// The station map, the rider located by a stop: 站点查询 from home. With the focus on the map the
// arrows pan it and + and - zoom it; Tab goes on through its pins, and Return on a pin chooses
// its station, whose lines the list under the map then shows.
TEST_F(KeyboardFlowTest, TheStationMapPansAndZoomsAndTabGoesThroughItsPins)
{
    ASSERT_NE(openHome(), nullptr);
    const citysim::City& city = sim->city();
    const citysim::Stop& stop = city.stops[city.lines[0].stops[2]];
    delegate->setCurrentLocationCity(delegate->currenSelectedCityName());
    delegate->viewDidGetLocatingUser(stop.lat + 0.0002, stop.lon);
    ASSERT_TRUE(tabOnto(QStringLiteral("站点查询")));
    ui->pressKey(Qt::Key_Return);
    MapStationSearchViewController* screen = waitForTop<MapStationSearchViewController>(
        [](MapStationSearchViewController* s) { return !s->dataSource().isEmpty() && s->curStation(); });
    ASSERT_NE(screen, nullptr);
    MapView* map = screen->mapView();

    ASSERT_TRUE(tabOnto(map));
    const GeoCoordinate centre = map->centerCoordinate();
    const double zoom = map->zoomLevel();
    ui->pressKey(Qt::Key_Right);
    EXPECT_TRUE(ui->pumpUntil([&] { return map->centerCoordinate().longitude > centre.longitude + 1e-4; }));
    EXPECT_NEAR(map->centerCoordinate().latitude, centre.latitude, 1e-6);
    ui->pressKey(Qt::Key_Plus);
    EXPECT_TRUE(ui->pumpUntil([&] { return map->zoomLevel() == zoom + 1; }));
    ui->pressKey(Qt::Key_Minus);
    EXPECT_TRUE(ui->pumpUntil([&] { return map->zoomLevel() == zoom; }));

    // On through the pins to one of another station than the one chosen.
    const QString chosen = screen->curStation()->name;
    QString other;
    ASSERT_TRUE(pressUntil(Qt::Key_Tab, [&] {
        for (const std::shared_ptr<PointAnnotation>& pin : map->annotations())
            if (pin->title != chosen && isFocused(map->viewForAnnotation(pin.get())))
                other = pin->title;
        return !other.isEmpty();
    }));
    ui->pressKey(Qt::Key_Return);
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->curStation() && screen->curStation()->name == other; }, kWaitMs));
}

}  // namespace

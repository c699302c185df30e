#include <QScopeGuard>
#include <cmath>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Platform/Map/MapView.h"
#include "Platform/UI/TableView.h"
#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Services/AppScreens.h"
#include "Classes/App/CommonUtils.h"
#include "Classes/App/OffLineMapDownLoader.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/Timer.h"
#include "Platform/Core/testing/FakeReachability.h"
#include "Platform/Map/testing/FakeOfflineMapManager.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StatusBar.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Services/AppScreensLaunchFixture.h"
#include "tools/citysim/Geography.h"
#include "tools/citysim/JourneyPlanner.h"

namespace {

// These flows cross threads and the simulator; a loaded machine (sanitizers, a parallel run)
// can take seconds where a quiet one takes milliseconds. A wait ends as soon as it holds.
constexpr int kWaitMs = 20000;

class HomeFlowTest : public AppScreensLaunchFixture {
protected:
    // The launched app's home screen, once the city's static data is in; none when it never came.
    TransferSearchViewController* homeWithStaticData()
    {
        if (!reachesHome() || !TestSupport::waitUntil([this] { return delegate->isNewDB(); }, 10000))
            return nullptr;
        return dynamic_cast<TransferSearchViewController*>(topScreen());
    }

    // From the home screen through the line search: the line typed, its row tapped. The line
    // screen once it is on top, before any answer; none when the way was not there.
    StaSelectViewController* openLineFromSearch(UIDriver& ui, const citysim::LineDirection& line)
    {
        if (!ui.tap(ui.findByText(QStringLiteral("线路查询")))
            || !ui.pumpUntil([&] { return dynamic_cast<LineSearchInputViewController*>(topScreen()); }, kWaitMs))
            return nullptr;
        const citysim::City& city = sim->city();
        const QString terminus = city.groups[city.stops[line.stops.last()].group].name;
        ui.pump(300);  // the push finishes and the field takes the keyboard
        ui.typeText(line.name);
        View* row = nullptr;
        if (!ui.pumpUntil(
                [&] {
                    row = ui.findByText(QStringLiteral("%1 开往%2").arg(line.name, terminus));
                    return row != nullptr;
                },
                kWaitMs)
            || !ui.tap(row))
            return nullptr;
        StaSelectViewController* screen = nullptr;
        ui.pumpUntil([&] { return (screen = dynamic_cast<StaSelectViewController*>(topScreen())) != nullptr; },
                     kWaitMs);
        return screen;
    }

    // From the home screen through the line search: the name typed and the search key tapped.
    // The line screen once it is on top; none when the way was not there.
    StaSelectViewController* openLineByName(UIDriver& ui, const QString& name)
    {
        if (!ui.tap(ui.findByText(QStringLiteral("线路查询")))
            || !ui.pumpUntil([&] { return dynamic_cast<LineSearchInputViewController*>(topScreen()); }, kWaitMs))
            return nullptr;
        ui.pump(300);  // the push finishes and the field takes the keyboard
        ui.typeText(name);
        if (!ui.tapKeyboardKey(QStringLiteral("return")))
            return nullptr;
        StaSelectViewController* screen = nullptr;
        ui.pumpUntil([&] { return (screen = dynamic_cast<StaSelectViewController*>(topScreen())) != nullptr; },
                     kWaitMs);
        return screen;
    }

    bool statusBarShowsActivity() const { return delegate->window()->statusBar()->isNetworkActivityShown(); }

    // A bus counted in the line screen's station table ("…辆到达", "…辆开往").
    static bool showsABusCount(const UIDriver& ui)
    {
        return ui.find<Label>([](Label* label) {
            return label->text().endsWith(QStringLiteral("辆到达")) || label->text().endsWith(QStringLiteral("辆开往"));
        }) != nullptr;
    }
};

// The rider's main road, on the real app against the simulated city: from the home screen to a
// line's buses and back.
TEST_F(HomeFlowTest, HomeLineSearchLineScreenWithMovingBusesAndBack)
{
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    TransferSearchViewController* home = homeWithStaticData();
    ASSERT_NE(home, nullptr);
    sim->clock().setTimeOfDay(9 * 3600);

    const citysim::LineDirection& line = sim->city().lines[0];
    StaSelectViewController* screen = openLineFromSearch(ui, line);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ui.pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, kWaitMs));
    EXPECT_EQ(screen->title(), line.name);
    const QList<QStringList> before = screen->currentTableView()->busStatus();
    int buses = 0;
    for (const QStringList& r : before)
        buses += int(r.size());
    EXPECT_GT(buses, 0);
    ui.saveScreenshot(QStringLiteral("flow_line_screen"));

    // Two minutes on, the next refresh shows the buses elsewhere.
    sim->clock().advance(120);
    ASSERT_NE(screen->currentRefreshTimer(), nullptr);
    const qsizetype asked = requests("latestio.json").size();
    screen->currentRefreshTimer()->fire();
    ASSERT_TRUE(ui.pumpUntil(
        [&] { return requests("latestio.json").size() > asked && screen->currentTableView()->busStatus() != before; },
        kWaitMs));

    // Back leads home, not to the search.
    BarButtonItem* back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ui.tap(back->customView()));
    ASSERT_TRUE(ui.pumpUntil([&] { return topScreen() == home; }, kWaitMs));
    EXPECT_EQ(home->title(), QStringLiteral("嵘洲公交"));
    EXPECT_FALSE(app.navigationVctrl()->isNavigationBarHidden());
}

// On a network slower than the refresh interval (answers in 6.5 s, a tick every 5 s, a time-out
// of 10 s), each tick waits for the answer still on its way: the rider sees the buses.
TEST_F(HomeFlowTest, TheLineScreenShowsItsBusesWhenAnswersTakeLongerThanARefresh)
{
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    ASSERT_NE(homeWithStaticData(), nullptr);
    sim->clock().setTimeOfDay(9 * 3600);
    citysim::Fault slow;
    slow.delayMs = 6500;
    sim->faults().set(QStringLiteral("latestio.json"), slow);

    StaSelectViewController* screen = openLineFromSearch(ui, sim->city().lines[0]);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->currentRefreshTimer(), nullptr);
    ASSERT_EQ(screen->currentRefreshTimer()->timeInterval(), 5);
    EXPECT_TRUE(ui.pumpUntil([&] { return showsABusCount(ui); }, 30000));
    EXPECT_EQ(topScreen(), screen);
}

// The same slow network, the line opened without a station. Neither its first question nor the
// direction switch's ("sid=0", from the picture of the static data shown until then) is cancelled
// by a tick asking for the same line and direction: each shows one answer time after it was
// asked, not after the tick's own answer 10 s on.
TEST_F(HomeFlowTest, OnASlowNetworkTheLineAndItsOtherDirectionShowOneAnswerTimeAfterAsking)
{
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    TransferSearchViewController* home = homeWithStaticData();
    ASSERT_NE(home, nullptr);
    sim->clock().setTimeOfDay(9 * 3600);
    citysim::Fault slow;
    slow.delayMs = 6500;
    sim->faults().set(QStringLiteral("latestio.json"), slow);
    // An answer in 6.5 s, with room for a loaded machine, and short of the 10 s it takes when a
    // tick cancels the question and asks anew.
    constexpr int kWithinMs = 8500;

    const citysim::LineDirection& line = sim->city().lines[0];
    ASSERT_GE(line.opposite, 0);
    const citysim::LineDirection& back = sim->city().lines[line.opposite];
    StaSelectViewController* screen = nullptr;
    // A direction's own answer on the table, buses and all.
    const auto shows = [&](const citysim::LineDirection& direction) {
        const EstationFull& shown = screen->estationFull();
        return !shown.type.isEmpty() && shown.lineHome.lineInLineHomeFull.lineId == direction.realtimeId
            && showsABusCount(ui);
    };

    screen = openLineFromSearch(ui, line);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->sid(), 0);
    ASSERT_NE(screen->currentRefreshTimer(), nullptr);
    ASSERT_EQ(screen->currentRefreshTimer()->timeInterval(), 5);
    // The question on its way shows in the status bar, and goes with its answer.
    EXPECT_TRUE(statusBarShowsActivity());
    EXPECT_TRUE(ui.pumpUntil([&] { return shows(line); }, kWithinMs));
    EXPECT_FALSE(statusBarShowsActivity());

    // Opened again, the rider switches before the first answer, and the ticks come before the
    // switch's answer.
    ASSERT_TRUE(ui.tap(screen->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(ui.pumpUntil([&] { return topScreen() == home; }, kWaitMs));
    screen = openLineFromSearch(ui, line);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ui.tap(screen->switchButton()));
    ASSERT_EQ(screen->lid(), back.staticId);
    ASSERT_EQ(screen->sid(), 0);
    // The tap was taken: the switch stays dimmed while its question is out.
    EXPECT_EQ(screen->switchButton()->alpha(), StaSelectViewController::kSwitchAskingAlpha);
    EXPECT_TRUE(ui.pumpUntil([&] { return shows(back); }, kWithinMs));
    EXPECT_EQ(screen->switchButton()->alpha(), 1.0);
    EXPECT_EQ(topScreen(), screen);
}

// A line typed by name on a network that loses the first question (held past the 10 s
// time-out), then answers in 6.5 s: the screen asks the name again at a tick, and the line shows.
TEST_F(HomeFlowTest, ALineTypedByNameIsAskedAgainAfterTheFirstQuestionFailed)
{
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    ASSERT_NE(homeWithStaticData(), nullptr);
    sim->clock().setTimeOfDay(9 * 3600);
    citysim::Fault lost;
    lost.kind = citysim::FaultKind::NoAnswer;
    lost.remaining = 1;
    sim->faults().set(QStringLiteral("search/line.json"), lost);

    const citysim::LineDirection& line = sim->city().lines[2];
    StaSelectViewController* screen = openLineByName(ui, line.name);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ui.pumpUntil([&] { return requests("search/line.json").size() == 1; }, kWaitMs));
    citysim::Fault slow;
    slow.delayMs = 6500;
    sim->faults().set(QStringLiteral("search/line.json"), slow);

    // Lost at 10 s, asked again at the tick after, answered 6.5 s later.
    EXPECT_TRUE(ui.pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 30000));
    const QList<citysim::LogEntry> asked = requests("search/line.json");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().param(QStringLiteral("query")), line.name);
    EXPECT_EQ(screen->title(), line.name);
    EXPECT_TRUE(showsABusCount(ui));
    EXPECT_EQ(topScreen(), screen);
}

// The station path: the home's station button, the map around the rider with the nearest
// station chosen and, on Wi-Fi without the city's offline map, the offer to download it (once);
// a line through the station, and the line at that station.
TEST_F(HomeFlowTest, HomeStationMapAroundTheRiderThenALineAtTheStation)
{
    FakeReachability network;
    ScopedService<Reachability> wifi(network);
    auto fake = std::make_unique<FakeOfflineMapManager>();
    FakeOfflineMapManager* offline = fake.get();
    OffLineMapDownLoader loader(std::move(fake));
    OffLineMapDownLoader::setShareInstance(&loader);
    const auto restoreLoader = qScopeGuard([] { OffLineMapDownLoader::setShareInstance(nullptr); });

    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    ASSERT_TRUE(reachesHome());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return app.isNewDB(); }, 10000));
    const citysim::City& city = sim->city();
    const citysim::Stop& stop = city.stops[city.lines[0].stops[2]];
    // The rider, located in the chosen city, a few steps from a stop.
    app.setCurrentLocationCity(app.currenSelectedCityName());
    app.viewDidGetLocatingUser(stop.lat + 0.0002, stop.lon);

    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("站点查询"))));
    MapStationSearchViewController* map = nullptr;
    ASSERT_TRUE(ui.pumpUntil(
        [&] {
            map = dynamic_cast<MapStationSearchViewController*>(topScreen());
            return map && !map->dataSource().isEmpty();
        },
        kWaitMs));
    ASSERT_TRUE(map->curStation().has_value());
    EXPECT_EQ(map->curStation()->name, city.groups[stop.group].name);
    EXPECT_FALSE(map->mapView()->annotations().isEmpty());

    // The offer came with the first move; "是" fetches the city's map by its full name.
    offline->catalogue = {{1001, CommonUtils::getCurrentCityRealName() + QStringLiteral("全图"), 1 << 20, "1"}};
    ASSERT_TRUE(ui.pumpUntil([&] { return ui.findByText(QStringLiteral("是否下载离线地图？")) != nullptr; }, kWaitMs));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("是"))));
    EXPECT_EQ(offline->started, QList<int>{1001});
    EXPECT_TRUE(app.isAskedDownloadedMap());
    // The rider's position updates reach the map's position dot.
    ASSERT_NE(locations.last(), nullptr);
    locations.last()->deliverFix(stop.lat + 0.0003, stop.lon);
    EXPECT_TRUE(ui.pumpUntil([&] { return map->mapView()->userLocation().latitude() == stop.lat + 0.0003; }, kWaitMs));

    // Later moves do not ask again.
    map->mapView()->setCenterCoordinate(GeoCoordinate{stop.lat + 0.001, stop.lon}, false);
    ui.pump(200);
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());

    ASSERT_TRUE(ui.tap(map->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))));
    EXPECT_TRUE(ui.pumpUntil([&] { return dynamic_cast<Bus2StationViewController*>(topScreen()); }, kWaitMs));
}

class JourneyFlowTest : public HomeFlowTest {
protected:
    // A place of the map (not a station) with a station close by that a journey from `fromGroup`
    // reaches; its name is the keyword.
    const citysim::MapPlace* placeReachedFrom(int fromGroup) const
    {
        const citysim::City& c = sim->city();
        QSet<QString> stationNames;
        for (const citysim::StopGroup& g : c.groups)
            stationNames.insert(g.name);
        for (const citysim::MapPlace& p : c.geography().places) {
            if (stationNames.contains(p.name) || p.name.size() < 3)
                continue;
            int nearest = -1;
            double best = 0.01;
            for (const citysim::Stop& s : c.stops) {
                const double d = std::abs(s.lat - p.pos.lat) + std::abs(s.lon - p.pos.lon);
                if (std::abs(s.lat - p.pos.lat) < 0.01 && std::abs(s.lon - p.pos.lon) < 0.01 && d < best) {
                    best = d;
                    nearest = s.group;
                }
            }
            if (nearest >= 0 && nearest != fromGroup && !citysim::planJourneys(c, fromGroup, nearest, 50).isEmpty())
                return &p;
        }
        return nullptr;
    }

    // Two station groups whose names differ (a name shared by two groups goes to the server as
    // one) with journeys between them, or without any; -1 when the city has no such pair.
    std::pair<int, int> stationsWithPlans(bool withPlans) const
    {
        const citysim::City& c = sim->city();
        const auto unique = [&](int group) {
            int same = 0;
            for (const citysim::StopGroup& g : c.groups)
                same += g.name == c.groups[group].name ? 1 : 0;
            return same == 1;
        };
        for (int a = 0; a < c.groups.size(); ++a)
            for (int b = 0; b < c.groups.size(); ++b)
                if (a != b && unique(a) && unique(b) && c.groups[a].name != c.groups[b].name
                    && citysim::planJourneys(c, a, b, 50).isEmpty() != withPlans)
                    return {a, b};
        return {-1, -1};
    }

    // The home screen once the static data is in, the two stations chosen on it as the rider
    // chooses them, by name; false when the way was not there.
    bool chooseBothStationsAtHome(UIDriver& ui, int a, int b)
    {
        TransferSearchViewController* home = homeWithStaticData();
        const citysim::City& c = sim->city();
        return home && choose(ui, home->labelStart(), c.groups[a].name, TransferPoi::BusStation)
            && ui.pumpUntil([&] { return topScreen() == home; }, kWaitMs)
            && choose(ui, home->labelEnd(), c.groups[b].name, TransferPoi::BusStation)
            && ui.pumpUntil([&] { return topScreen() == home; }, kWaitMs);
    }

    // "确定" on the home screen: the solution list once its answer is in; none without one.
    Sta2StaSearchResultViewController* confirmAndWaitForTheList(UIDriver& ui)
    {
        if (!ui.tap(ui.findByText(QStringLiteral("确定"))))
            return nullptr;
        Sta2StaSearchResultViewController* list = nullptr;
        const bool answered = ui.pumpUntil(
            [&] {
                list = dynamic_cast<Sta2StaSearchResultViewController*>(topScreen());
                return list && list->sta2sta().has_value();
            },
            kWaitMs);
        return answered ? list : nullptr;
    }

    // Opens the input from the label, types the keyword and taps the first row of that name and
    // kind once it is listed.
    bool choose(UIDriver& ui, Label* label, const QString& keyword, int type)
    {
        if (!ui.tap(label))
            return false;
        TransferSearchInputViewController* input = nullptr;
        if (!ui.pumpUntil([&] { return (input = dynamic_cast<TransferSearchInputViewController*>(topScreen())); },
                          kWaitMs))
            return false;
        ui.pump(300);  // the push finishes and the field takes the keyboard
        ui.typeText(keyword);
        int row = -1;
        const bool listed = ui.pumpUntil(
            [&] {
                const QList<TransferPoi>& items = input->items();
                for (int i = 0; i < items.size(); ++i)
                    if (items[i].name == keyword && items[i].type() == type)
                        return (row = i) >= 0;
                return false;
            },
            kWaitMs);
        if (!listed)
            return false;
        input->tableView()->scrollToRowAtIndexPath(IndexPath{0, row}, TableViewScrollPosition::Middle, false);
        ui.pump(50);
        return ui.tap(input->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
    }
};

// The journey road on the real app against the simulated city: a station as the start, a place
// found by its name as the end, "确定", the solutions, one plan, and a line of it.
TEST_F(JourneyFlowTest, StationToPlaceThroughSolutionsAndPlanToALine)
{
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    TransferSearchViewController* home = homeWithStaticData();
    ASSERT_NE(home, nullptr);

    const citysim::City& c = sim->city();
    const int fromGroup = c.stops[c.lines[0].stops[1]].group;
    const QString from = c.groups[fromGroup].name;
    const citysim::MapPlace* place = placeReachedFrom(fromGroup);
    ASSERT_NE(place, nullptr);

    ASSERT_TRUE(choose(ui, home->labelStart(), from, TransferPoi::BusStation));
    ASSERT_TRUE(ui.pumpUntil([&] { return topScreen() == home; }, kWaitMs));
    EXPECT_EQ(home->labelStart()->text(), from);
    ASSERT_TRUE(choose(ui, home->labelEnd(), place->name, TransferPoi::MapPlace));
    ASSERT_TRUE(ui.pumpUntil([&] { return topScreen() == home; }, kWaitMs));
    EXPECT_EQ(home->labelEnd()->text(), place->name);
    EXPECT_FALSE(requests("place").isEmpty());

    Sta2StaSearchResultViewController* list = confirmAndWaitForTheList(ui);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->sta2sta()->solution.isEmpty());
    const QList<citysim::LogEntry> searches = requests("search/switch.json");
    ASSERT_FALSE(searches.isEmpty());
    EXPECT_EQ(searches.last().verdict, QStringLiteral("ok"));
    EXPECT_EQ(list->sta2sta()->from, from);
    ui.pump(100);

    ASSERT_TRUE(ui.tap(list->tableView()->cellForRowAtIndexPath(IndexPath{0, 0})));
    Sta2StaDetailViewController_New* plan = nullptr;
    ASSERT_TRUE(ui.pumpUntil(
        [&] {
            plan = dynamic_cast<Sta2StaDetailViewController_New*>(topScreen());
            return plan && plan->transferType() != 0;
        },
        kWaitMs));
    // The place end walks from the alighting station: its distance comes from the map's routes.
    ASSERT_TRUE(ui.pumpUntil([&] { return plan->transferType() >= 105; }, kWaitMs));
    EXPECT_FALSE(requests("walking").isEmpty());
    ASSERT_FALSE(plan->section1().isEmpty());
    const LineIntervalStatusFull first = plan->section1().first();
    ui.pump(100);

    ASSERT_TRUE(ui.tap(plan->tableView()->cellForRowAtIndexPath(IndexPath{1, 0})));
    Bus2StationViewController* line = nullptr;
    ASSERT_TRUE(ui.pumpUntil([&] { return (line = dynamic_cast<Bus2StationViewController*>(topScreen())); }, kWaitMs));
    EXPECT_EQ(line->lid(), first.lid);
    EXPECT_EQ(line->sid(), first.on_id);
}

// On a network slower than the refresh (every search answered in 6.5 s), the list waits behind
// its loading box, and the search shows in the status bar, until the first answer lands.
TEST_F(JourneyFlowTest, OnASlowNetworkTheSolutionsWaitBehindTheLoadingBox)
{
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    const auto [a, b] = stationsWithPlans(true);
    ASSERT_GE(a, 0);
    ASSERT_TRUE(chooseBothStationsAtHome(ui, a, b));
    citysim::Fault slow;
    slow.delayMs = 6500;
    sim->faults().set(QStringLiteral("search/switch.json"), slow);

    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    Sta2StaSearchResultViewController* list = nullptr;
    const auto loadingBox = [&] { return list->view()->viewWithTag(BaseViewController::kLoadingViewTag); };
    ASSERT_TRUE(ui.pumpUntil(
        [&] { return (list = dynamic_cast<Sta2StaSearchResultViewController*>(topScreen())) && loadingBox(); },
        kWaitMs));
    EXPECT_TRUE(statusBarShowsActivity());
    // Still waiting at the tick's interval.
    ui.pump(5000);
    EXPECT_NE(loadingBox(), nullptr);
    EXPECT_FALSE(list->sta2sta().has_value());

    ASSERT_TRUE(ui.pumpUntil([&] { return list->sta2sta().has_value(); }, kWaitMs));
    EXPECT_EQ(loadingBox(), nullptr);
    EXPECT_FALSE(statusBarShowsActivity());
    EXPECT_EQ(list->tableView()->numberOfSections(), citysim::planJourneys(sim->city(), a, b, 50).size());
    EXPECT_NE(list->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}), nullptr);
    EXPECT_EQ(requests("search/switch.json").size(), 1);
}

// Two stations the city's lines do not join: the list says so in one line.
TEST_F(JourneyFlowTest, AJourneyWithoutAPlanSaysSoInTheList)
{
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    const auto [a, b] = stationsWithPlans(false);
    ASSERT_GE(a, 0);
    ASSERT_TRUE(chooseBothStationsAtHome(ui, a, b));

    Sta2StaSearchResultViewController* list = confirmAndWaitForTheList(ui);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->sta2sta()->solution.isEmpty());
    EXPECT_EQ(list->tableView()->numberOfSections(), 0);
    View* said = ui.findByText(Sta2StaSearchResultViewController::noSolutionText());
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(ui.isShown(said));
}

}  // namespace

/*
 * Tests the journey-plan detail screen. The first tests cover the pure Sta2StaDetailRules, which
 * map a transfer code to table sections and rows, upgrade the code when walking distances arrive,
 * build the switch.json URL and format walking, line and share texts. The rest drive
 * Sta2StaDetailViewController_New over JourneyFixture's simulator with map route searches faked,
 * so each test answers a walk by request number. Screen tests compare rows with the plan the
 * simulator's planner computes for the same station pair, and read them through rowText or the
 * accessibility tree. They also tap through to line and walking-route screens, the favourites menu
 * and its alerts. A gallery test saves a screenshot of a place-to-place plan.
 */
#include <QUrl>
#include <functional>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/JourneyHeaderView.h"
#include "Classes/Bus/Sta2StaDetailCell.h"
#include "Classes/Bus/Sta2StaDetailRules.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Services/BMKRouteSearchViewController.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/JourneyFixture.h"
#include "tests/support/ReaderTable.h"
#include "tools/citysim/JourneyPlanner.h"

namespace {

using Sta2StaDetailRules::RowKind;

// Reading the table, 101 and 102 are station-to-station plans: start, the first leg's lines, then
// either the end or a transfer station and the second leg. Codes 103 and 104 prepend a two-row
// start walk, 105 and 106 append a two-row end walk, and 107 and 108 have both. Codes 0 and 109
// give no sections.
TEST(Sta2StaDetailRulesTest, SectionsAndRowsOfEachCode)
{
    struct Case {
        int code;
        QList<int> rows;  // with 3 lines in the first leg and 2 in the second
    } cases[] = {
        {0, {}},
        {101, {1, 3, 1}},
        {102, {1, 3, 1, 2, 1}},
        {103, {2, 1, 3, 1}},
        {104, {2, 1, 3, 1, 2, 1}},
        {105, {1, 3, 1, 2}},
        {106, {1, 3, 1, 2, 1, 2}},
        {107, {2, 1, 3, 1, 2}},
        {108, {2, 1, 3, 1, 2, 1, 2}},
        {109, {}},
    };
    for (const Case& c : cases) {
        QList<int> rows;
        for (RowKind kind : Sta2StaDetailRules::sectionsFor(c.code))
            rows << Sta2StaDetailRules::rowsIn(kind, 3, 2);
        EXPECT_EQ(rows, c.rows) << c.code;
    }
    // For 104 the sections run start walk, start, first leg, transfer, so index 3 is the transfer
    // station.
    EXPECT_EQ(Sta2StaDetailRules::sectionsFor(104).value(3), RowKind::TransferStation);
    EXPECT_EQ(Sta2StaDetailRules::sectionsFor(105).value(2), RowKind::StationToWalk);
}

// Only 101 and 102 change. Both ends places add 6 (107, 108), a station start only adds 4 (105,
// 106) and a station end only adds 2 (103, 104); 104 and 0 stay as they are.
TEST(Sta2StaDetailRulesTest, WalkingAnswersUpgradeOnlyTheFirstCodes)
{
    struct Case {
        int code;
        bool startStation, endStation;
        int after;
    } cases[] = {
        {101, false, false, 107}, {102, false, false, 108}, {101, true, false, 105},  {102, true, false, 106},
        {101, false, true, 103},  {102, false, true, 104},  {104, false, false, 104}, {0, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sta2StaDetailRules::codeAfterWalk(c.code, c.startStation, c.endStation), c.after) << c.code;
}

TEST(Sta2StaDetailRulesTest, RequestAndTexts)
{
    // 南门 = E5 8D 97 E9 97 A8
    EXPECT_EQ(Sta2StaDetailRules::detailUrl(QStringLiteral("http://h/api/"), QStringLiteral("南门"),
                                            QStringLiteral("B C"), QStringLiteral("7"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("http://h/api/switch.json?from=%E5%8D%97%E9%97%A8&to=B%20C&id=7&detail="));
    // From and to are percent-encoded as UTF-8 with a space as %20; the empty detail key is added
    // unless the last argument is false.
    EXPECT_EQ(Sta2StaDetailRules::detailUrl(QStringLiteral("http://h/"), "a", "b", "1", false).toString(),
              QStringLiteral("http://h/switch.json?from=a&to=b&id=1"));
    // Zero or negative distances show the pending text; a positive one is cut to whole metres, so
    // 356.9 reads 356.
    EXPECT_EQ(Sta2StaDetailRules::walkingText(0), QStringLiteral("获取中"));
    EXPECT_EQ(Sta2StaDetailRules::walkingText(-3), QStringLiteral("获取中"));
    EXPECT_EQ(Sta2StaDetailRules::walkingText(356.9), QStringLiteral("步行356米"));
    QList<LineInExtend> lines(2);
    lines[0].lineId = 5;
    lines[0].name = QStringLiteral("5路");
    lines[0].to = QStringLiteral("东站");
    lines[1].lineId = 5;
    lines[1].to = QStringLiteral("西站");
    // Both entries share lineId 5: the name comes from the first, which has one, and the terminus
    // from the second; an unknown id gives an empty name.
    EXPECT_EQ(Sta2StaDetailRules::lineName(5, lines), QStringLiteral("5路"));
    EXPECT_EQ(Sta2StaDetailRules::lineTerminus(5, lines), QStringLiteral("西站"));
    EXPECT_EQ(Sta2StaDetailRules::lineName(6, lines), QString());
}

TEST(Sta2StaDetailRulesTest, ShareTextsAndTheWalksRowsOpen)
{
    auto line = [](const QString& name, qint64 latest) {
        LineIntervalStatusFull item;
        item.name = name;
        item.latest = latest;
        return item;
    };
    const QList<LineIntervalStatusFull> first{line(QStringLiteral("5路"), 3), line(QStringLiteral("12路"), -1)};
    const QList<LineIntervalStatusFull> second{line(QStringLiteral("K1"), 0)};
    // A line with latest 3 gains ",距离3站", latest 0 gains ",距离0站", and latest -1 gains nothing;
    // lines are joined with commas.
    EXPECT_EQ(Sta2StaDetailRules::allLineNames(first), QStringLiteral("5路,距离3站,12路"));
    EXPECT_EQ(Sta2StaDetailRules::directShareText(QStringLiteral("东站"), QStringLiteral("西站"), first, "T"),
              QStringLiteral("从【东站】到【西站】直达: 【5路,距离3站,12路】。T"));
    EXPECT_EQ(Sta2StaDetailRules::transferShareText(QStringLiteral("东站"), QStringLiteral("西站"), first,
                                                    QStringLiteral("南门"), second, "T"),
              QStringLiteral(
                  "从【东站】到【西站】换乘:乘坐【5路,距离3站,12路】到达 【南门】 转乘【K1,距离0站】到达【西站】。T"));

    using W = Sta2StaDetailRules::WalkLeg;
    // Each case names the walk leg a table row belongs to: row 1 of a start-walk section, row 0 of
    // an end-walk section, and None for every other row, including section 9 of 103, which has no
    // such section.
    struct Case {
        int code, section, row;
        W leg;
    } cases[] = {
        {104, 0, 1, W::Start}, {104, 0, 0, W::None}, {107, 4, 0, W::End}, {107, 4, 1, W::None},
        {105, 3, 0, W::End},   {102, 0, 1, W::None}, {108, 6, 0, W::End}, {103, 9, 0, W::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sta2StaDetailRules::walkLegOfRow(c.code, c.section, c.row), c.leg) << c.code << " " << c.section;
}

class PlanDetailTest : public JourneyFixture {
protected:
    // Builds a walking result with one route of the given length; maps keeps the fake searches
    // installed for each test's lifetime.
    static WalkingRouteResult walk(int metres)
    {
        WalkingRouteResult result;
        result.routes.append(WalkingRouteLine());
        result.routes.last().distance = metres;
        return result;
    }

    FakeMapSearchesInstall maps;
};

TEST_F(PlanDetailTest, TransferPlanFromAPlaceGainsTheStartWalkWhenTheDistanceComes)
{
    const auto [a, b] = transferPair();
    ASSERT_GE(a, 0);
    const citysim::City& c = sim->city();
    // A place at the boarding station's stop.
    const TransferPoi start = placeBy(a, QStringLiteral("商场"));
    Sta2StaDetailViewController_New* plan = openFirstPlan(start, station(b));
    ASSERT_NE(plan, nullptr);

    // The detail request ends in an empty detail key and carries the plan's id.
    const QList<citysim::LogEntry> sent = requests("switch.json");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.last().query.endsWith(QStringLiteral("&detail=")));
    EXPECT_TRUE(sent.last().query.contains(QStringLiteral("&id=")));
    EXPECT_EQ(sent.last().verdict, QStringLiteral("ok"));

    // A place start with a station end is 102 until the walk answers; then 104 adds the start-walk
    // section, moving the switch station from section 2 to section 3.
    EXPECT_EQ(plan->transferType(), 102);
    EXPECT_EQ(plan->tableView()->numberOfSections(), 5);
    // No swap button here: the names take their full width.
    ASSERT_NE(plan->headerView(), nullptr);
    // Each label spans 300 wide from x 40, one 40-high row apiece.
    EXPECT_EQ(plan->headerView()->startLabel()->frame(), QRectF(40, 0, 300, 40));
    EXPECT_EQ(plan->headerView()->endLabel()->frame(), QRectF(40, 40, 300, 40));
    EXPECT_FALSE(plan->section1().isEmpty());
    EXPECT_FALSE(plan->section2().isEmpty());
    const citysim::Journey first = citysim::planJourneys(c, a, b, 50).first();
    EXPECT_EQ(rowText(plan, 2, 0), name(first.switchGroup));
    EXPECT_EQ(rowText(plan, 4, 0), name(b));

    // One walking search, from the place to the boarding station; none for the station end.
    ASSERT_EQ(maps.routeSearches.size(), 1);
    ASSERT_EQ(maps.routeSearches[0]->asked.size(), 1);
    const auto asked = maps.routeSearches[0]->asked[0];
    // pos holds longitude at index 0 and latitude at index 1.
    EXPECT_DOUBLE_EQ(asked.from.latitude, start.pos[1].toDouble());
    EXPECT_DOUBLE_EQ(asked.from.longitude, start.pos[0].toDouble());
    // The walk's target lies within 0.01 degrees of the start, because the place sits at the
    // boarding station's stop.
    EXPECT_NEAR(asked.to.latitude, start.pos[1].toDouble(), 0.01);
    maps.routeSearches[0]->respond(asked.number, walk(356));
    ui->pump(50);
    EXPECT_EQ(plan->transferType(), 104);
    EXPECT_EQ(plan->tableView()->numberOfSections(), 6);
    EXPECT_EQ(rowText(plan, 0, 0), QStringLiteral("商场"));
    EXPECT_EQ(rowText(plan, 0, 1), QStringLiteral("步行356米"));
    EXPECT_EQ(rowText(plan, 3, 0), name(first.switchGroup));

    // The walk's row opens the walking route from the place to the boarding station.
    ASSERT_TRUE(ui->tap(plan->tableView()->cellForRowAtIndexPath(IndexPath{0, 1})));
    ASSERT_NE(dynamic_cast<BMKRouteSearchViewController*>(nav->topViewController()), nullptr);
    ui->pump(50);
    ASSERT_EQ(maps.routeSearches.size(), 2);
    ASSERT_FALSE(maps.routeSearches[1]->asked.isEmpty());
    EXPECT_EQ(maps.routeSearches[1]->asked[0].from, asked.from);
    EXPECT_EQ(maps.routeSearches[1]->asked[0].to, asked.to);
    nav->popViewControllerAnimated(false);
    ui->pump(50);

    // The second line of the first leg opens that line at its boarding station.
    ASSERT_GE(plan->section1().size(), 1);
    // Falls back to row 0 when the first leg offers only one line.
    const int row = plan->section1().size() > 1 ? 1 : 0;
    const LineIntervalStatusFull item = plan->section1()[row];
    ASSERT_TRUE(ui->tap(plan->tableView()->cellForRowAtIndexPath(IndexPath{2, row})));
    auto* line = dynamic_cast<Bus2StationViewController*>(nav->topViewController());
    ASSERT_NE(line, nullptr);
    // The opened line screen takes the row's lid and its boarding station on_id.
    EXPECT_EQ(line->lid(), item.lid);
    EXPECT_EQ(line->sid(), item.on_id);
}

// The cards and the plan as a rider who cannot see them meets them, read and pressed through
// QAccessible alone: each card and each leg as one sentence, its pictures in words.
TEST_F(PlanDetailTest, CardsAndLegsSayWhatTheirPicturesShowAndPressAsATap)
{
    // A direct journey first, then ones with a change.
    const auto [a, b] = pairWhere([](const QList<citysim::Journey>& js) {
        // The first journey must be direct and the second must change, with at least two lines on
        // its first leg, so an alternative "或" row appears.
        return js.size() > 1 && js.first().direct && !js[1].direct && js[1].firstLeg.size() > 1;
    });
    ASSERT_GE(a, 0);
    const citysim::City& c = sim->city();
    const QList<citysim::Journey> planned = citysim::planJourneys(c, a, b, 50);
    const citysim::Journey& change = planned[1];
    // Joins a leg's line names with a backslash, the form a plan card reads them in.
    const auto lines = [&](const QList<citysim::Ride>& rides) {
        QStringList names;
        for (const citysim::Ride& ride : rides)
            names << c.lines[ride.line].name;
        return names.join(QLatin1Char('\\'));
    };
    // A line's row: the line, where it runs to and the stops it passes; an alternative says so.
    const auto leg = [&](const citysim::Ride& ride, bool alternative) {
        const citysim::LineDirection& l = c.lines[ride.line];
        // The stop count is off minus on; for example, boarding at stop index 2 and leaving at 7
        // reads "途经5站".
        return QStringLiteral("%1%2 开往%3，途经%4站")
            .arg(alternative ? QStringLiteral("或 ") : QString(), l.name, name(c.stops[l.stops.last()].group))
            .arg(ride.off - ride.on);
    };
    auto* list = Sta2StaSearchResultViewController::initWithTransferPoiStart(station(a), station(b));
    nav->pushViewController(list, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return list->sta2sta().has_value(); }, 5000));
    ui->pump(50);
    Sta2StaDetailViewController_New* plan = nullptr;
    // The ends read as graphics and each plan as a list item; pressing the second plan's card must
    // open the detail screen with code 102.
    const QList<ReaderTable::Row> cards{
        {QStringLiteral("起点"), QAccessible::Graphic},
        {QStringLiteral("终点"), QAccessible::Graphic},
        {QStringLiteral("直达 %1").arg(lines(planned[0].rides)), QAccessible::ListItem},
        {QStringLiteral("方案2：%1 在 %2 换乘 %3")
             .arg(lines(change.firstLeg), name(change.switchGroup), lines(change.secondLeg)),
         QAccessible::ListItem,
         [&] {
             plan = dynamic_cast<Sta2StaDetailViewController_New*>(nav->topViewController());
             return plan && plan->transferType() == 102;
         }},
    };
    // The final argument, given below for the legs, returns to the plan after a press; the cards
    // pass none.
    ReaderTable::check(*ui, window.get(), cards, nullptr);
    ASSERT_NE(plan, nullptr);
    const QList<ReaderTable::Row> legs{
        {QStringLiteral("%1，上车").arg(name(a)), QAccessible::ListItem},
        {leg(change.firstLeg[0], false), QAccessible::ListItem},
        {leg(change.firstLeg[1], true), QAccessible::ListItem,
         [&] {
             auto* opened = dynamic_cast<Bus2StationViewController*>(nav->topViewController());
             return opened && opened->lid() == c.lines[change.firstLeg[1].line].realtimeId;
         }},
        {QStringLiteral("%1，换乘").arg(name(change.switchGroup)), QAccessible::ListItem},
        {leg(change.secondLeg[0], false), QAccessible::ListItem},
        {QStringLiteral("%1，下车").arg(name(b)), QAccessible::ListItem},
    };
    ReaderTable::check(*ui, window.get(), legs, [&] {
        nav->popToViewController(plan, false);
        ui->pump(50);
    });

    // From a place to a place: the plan's ends and the walks between them and the stations.
    nav->popToRootViewControllerAnimated(false);
    plan = openFirstPlan(placeBy(a, QStringLiteral("万达广场"), 0.001), placeBy(b, QStringLiteral("市图书馆"), 0.001));
    ASSERT_NE(plan, nullptr);
    // The start walk's search comes first and the end walk's second; they are answered with 412
    // and 208 metres.
    maps.routeSearches[0]->respond(maps.routeSearches[0]->asked.value(0).number, walk(412));
    maps.routeSearches[1]->respond(maps.routeSearches[1]->asked.value(0).number, walk(208));
    ui->pump(50);
    // Every row, as the list scrolls through them.
    QStringList rows;
    TableView* table = plan->tableView();
    for (int section = 0; section < table->numberOfSections(); ++section) {
        table->scrollToRowAtIndexPath(IndexPath{section, 0}, TableViewScrollPosition::Middle, false);
        ui->pump(20);
        // A row seen at several scroll positions is recorded only once.
        for (QAccessibleInterface* node : AccessibilityProbe(window.get()).nodes())
            if (node->role() == QAccessible::ListItem && !rows.contains(node->text(QAccessible::Name)))
                rows << node->text(QAccessible::Name);
    }
    for (const QString& words :
         {QStringLiteral("万达广场，起点"), QStringLiteral("步行412米"), QStringLiteral("%1，上车").arg(name(a)),
          QStringLiteral("%1，下车").arg(name(b)), QStringLiteral("步行208米"), QStringLiteral("市图书馆，终点")})
        EXPECT_TRUE(rows.contains(words)) << words.toStdString() << "\n" << rows.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlanDetailTest, StationsAndPointsWithoutAPositionAskForNoWalk)
{
    const auto [a, b] = transferPair();
    ASSERT_GE(a, 0);
    const TransferPoi start = station(a);
    TransferPoi end = station(b);
    auto* list = Sta2StaSearchResultViewController::initWithTransferPoiStart(start, end);
    nav->pushViewController(list, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return list->sta2sta().has_value(); }, 5000));
    // A favourite journey's end point without a position.
    end.setType(TransferPoi::MapPlace);
    end.pos = {QStringLiteral("1"), QStringLiteral("1")};
    auto* plan = Sta2StaDetailViewController_New::initWithFrom(list->sta2sta()->from, list->sta2sta()->to,
                                                               list->sta2sta()->solution.value(0).sId, start, end);
    nav->pushViewController(plan, false);
    // A non-zero code means the detail reply has been read.
    ASSERT_TRUE(ui->pumpUntil([&] { return plan->transferType() != 0; }, 5000));
    ui->pump(100);
    EXPECT_TRUE(maps.routeSearches.isEmpty());
    EXPECT_EQ(plan->transferType(), 102);
}

TEST_F(PlanDetailTest, APlanIsKeptAsAFavouriteOnceAndSharedAsText)
{
    const auto [a, b] = transferPair();
    ASSERT_GE(a, 0);
    const TransferPoi start = station(a);
    TransferPoi end = station(b);
    Sta2StaDetailViewController_New* plan = openFirstPlan(start, end);
    ASSERT_NE(plan, nullptr);
    EXPECT_FALSE(plan->navigationItem()->rightBarButtonItems().isEmpty());  // the tool popover's button
    EXPECT_TRUE(plan->isNetworkFinished());
    EXPECT_FALSE(plan->collected());
    const citysim::Journey first = citysim::planJourneys(sim->city(), a, b, 50).first();
    EXPECT_TRUE(plan->shareMessage().startsWith(QStringLiteral("从【%1】到【%2】换乘:乘坐【").arg(name(a), name(b))));
    EXPECT_TRUE(plan->shareMessage().contains(QStringLiteral("到达 【%1】 转乘【").arg(name(first.switchGroup))));

    // ∨ → 收藏, twice: the first keeps the plan and says so, the second says it is kept already
    // (about a plan, not a station) and keeps nothing more.
    const Sta2StaCollectionDBManager journeys(QString::fromLatin1(Sta2StaCollectionDBManager::kTableName));
    const QString said[] = {QStringLiteral("收藏成功"), QStringLiteral("该换乘方案已收藏")};
    for (const QString& text : said) {
        SCOPED_TRACE(text.toStdString());
        // Each round opens the tool popover, chooses 收藏 and dismisses the alert with 确定 before the
        // next round starts.
        ASSERT_TRUE(ui->tap(plan->navigationItem()->rightBarButtonItems().first()->customView()));
        View* keep = nullptr;
        ASSERT_TRUE(ui->pumpUntil([&] { return (keep = ui->findByText(QStringLiteral("收藏"))) != nullptr; }, 3000));
        ASSERT_TRUE(ui->tap(keep));
        ASSERT_TRUE(ui->pumpUntil([&] { return AlertView::visibleAlertViews().size() == 1; }, 3000));
        EXPECT_EQ(AlertView::visibleAlertViews().first()->message(), text);
        ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
        ASSERT_TRUE(ui->pumpUntil([&] { return AlertView::visibleAlertViews().isEmpty(); }, 3000));
        EXPECT_TRUE(plan->collected());
        const QList<Sta2StaCollection> kept = journeys.getAllRecord();
        // Still one record after the second round, with station, switch and line names taken from
        // the plan's two sections.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept[0].fromStationName, name(a));
        EXPECT_EQ(kept[0].switchName, name(first.switchGroup));
        EXPECT_EQ(kept[0].fromLineNames, Sta2StaRules::getAllLineNameWith(plan->section1()));
        EXPECT_EQ(kept[0].toLineNames, Sta2StaRules::getAllLineNameWith(plan->section2()));
    }

    // The same plan opened again knows it is a favourite.
    Sta2StaDetailViewController_New* again = openFirstPlan(start, end);
    ASSERT_NE(again, nullptr);
    // A fresh screen for the same plan reads its favourite state from the stored record.
    EXPECT_TRUE(again->collected());
}

class GalleryPlanDetail : public PlanDetailTest {};

TEST_F(GalleryPlanDetail, PlaceToPlaceWithWalks)
{
    const auto [a, b] = transferPair();
    ASSERT_GE(a, 0);
    Sta2StaDetailViewController_New* plan
        = openFirstPlan(placeBy(a, QStringLiteral("万达广场"), 0.001), placeBy(b, QStringLiteral("市图书馆"), 0.001));
    ASSERT_NE(plan, nullptr);
    // Only the start walk is answered: the code goes to 108, and the end walk's row (section 6,
    // row 0) still shows the pending text.
    ASSERT_EQ(maps.routeSearches.size(), 2);
    maps.routeSearches[0]->respond(maps.routeSearches[0]->asked.value(0).number, walk(412));
    ui->pump(50);
    EXPECT_EQ(plan->transferType(), 108);
    EXPECT_EQ(rowText(plan, 6, 0), QStringLiteral("获取中"));
    ui->saveScreenshot(QStringLiteral("journey_plan_detail"));
}

}  // namespace

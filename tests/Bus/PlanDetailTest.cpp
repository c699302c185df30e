#include <QUrl>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/Sta2StaDetailCell.h"
#include "Classes/Bus/Sta2StaDetailRules.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/BusFixture.h"
#include "tools/citysim/JourneyPlanner.h"

namespace {

using Sta2StaDetailRules::RowKind;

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
    EXPECT_EQ(Sta2StaDetailRules::sectionsFor(104).value(3), RowKind::TransferStation);
    EXPECT_EQ(Sta2StaDetailRules::sectionsFor(105).value(2), RowKind::StationToWalk);
}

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
    EXPECT_EQ(Sta2StaDetailRules::detailUrl(QStringLiteral("http://h/"), "a", "b", "1", false).toString(),
              QStringLiteral("http://h/switch.json?from=a&to=b&id=1"));
    EXPECT_EQ(Sta2StaDetailRules::walkingText(0), QStringLiteral("获取中"));
    EXPECT_EQ(Sta2StaDetailRules::walkingText(-3), QStringLiteral("获取中"));
    EXPECT_EQ(Sta2StaDetailRules::walkingText(356.9), QStringLiteral("步行356米"));
    QList<LineInExtend> lines(2);
    lines[0].lineId = 5;
    lines[0].name = QStringLiteral("5路");
    lines[0].to = QStringLiteral("东站");
    lines[1].lineId = 5;
    lines[1].to = QStringLiteral("西站");
    EXPECT_EQ(Sta2StaDetailRules::lineName(5, lines), QStringLiteral("5路"));
    EXPECT_EQ(Sta2StaDetailRules::lineTerminus(5, lines), QStringLiteral("西站"));
    EXPECT_EQ(Sta2StaDetailRules::lineName(6, lines), QString());
}

class PlanDetailTest : public BusFixture {
protected:
    std::pair<int, int> transferPair() const
    {
        const citysim::City& c = sim->city();
        for (int a = 0; a < c.groups.size(); ++a)
            for (int b = 0; b < c.groups.size(); ++b)
                if (a != b) {
                    const QList<citysim::Journey> js = citysim::planJourneys(c, a, b, 50);
                    if (!js.isEmpty() && !js.first().direct)
                        return {a, b};
                }
        return {-1, -1};
    }

    // A plan opened from the solution list's first card, once its reply is in.
    Sta2StaDetailViewController_New* openFirstPlan(const TransferPoi& start, const TransferPoi& end)
    {
        auto* list = Sta2StaSearchResultViewController::initWithTransferPoiStart(start, end);
        nav->pushViewController(list, false);
        if (!ui->pumpUntil([&] { return list->sta2sta().has_value(); }, 5000) || list->sta2sta()->solution.isEmpty())
            return nullptr;
        ui->pump(50);
        ui->tap(list->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        auto* plan = dynamic_cast<Sta2StaDetailViewController_New*>(nav->topViewController());
        if (!plan || !ui->pumpUntil([&] { return plan->transferType() != 0; }, 5000))
            return nullptr;
        ui->pump(50);
        return plan;
    }

    QString rowText(Sta2StaDetailViewController_New* plan, int section, int row)
    {
        auto* cell
            = dynamic_cast<Sta2StaDetailCell*>(plan->tableView()->cellForRowAtIndexPath(IndexPath{section, row}));
        return cell ? cell->labelLineName->text() : QStringLiteral("<none>");
    }

    QString name(int group) const { return sim->city().groups[group].name; }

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
    int stop = 0;
    while (c.stops[stop].group != a)
        ++stop;
    TransferPoi start;
    start.setType(TransferPoi::MapPlace);
    start.name = QStringLiteral("商场");
    start.pos = {QString::number(c.stops[stop].lon, 'f', 6), QString::number(c.stops[stop].lat, 'f', 6)};
    TransferPoi end;
    end.setType(TransferPoi::BusStation);
    end.name = name(b);
    Sta2StaDetailViewController_New* plan = openFirstPlan(start, end);
    ASSERT_NE(plan, nullptr);

    const QList<citysim::LogEntry> sent = requests("switch.json");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.last().query.endsWith(QStringLiteral("&detail=")));
    EXPECT_TRUE(sent.last().query.contains(QStringLiteral("&id=")));
    EXPECT_EQ(sent.last().verdict, QStringLiteral("ok"));

    EXPECT_EQ(plan->transferType(), 102);
    EXPECT_EQ(plan->tableView()->numberOfSections(), 5);
    EXPECT_FALSE(plan->section1().isEmpty());
    EXPECT_FALSE(plan->section2().isEmpty());
    const citysim::Journey first = citysim::planJourneys(c, a, b, 50).first();
    EXPECT_EQ(rowText(plan, 2, 0), name(first.switchGroup));
    EXPECT_EQ(rowText(plan, 4, 0), name(b));

    // One walking search, from the place to the boarding station; none for the station end.
    ASSERT_EQ(maps.routeSearches.size(), 1);
    ASSERT_EQ(maps.routeSearches[0]->asked.size(), 1);
    const auto asked = maps.routeSearches[0]->asked[0];
    EXPECT_DOUBLE_EQ(asked.from.latitude, start.pos[1].toDouble());
    EXPECT_DOUBLE_EQ(asked.from.longitude, start.pos[0].toDouble());
    EXPECT_NEAR(asked.to.latitude, c.stops[stop].lat, 0.01);
    maps.routeSearches[0]->respond(asked.number, walk(356));
    ui->pump(50);
    EXPECT_EQ(plan->transferType(), 104);
    EXPECT_EQ(plan->tableView()->numberOfSections(), 6);
    EXPECT_EQ(rowText(plan, 0, 0), QStringLiteral("商场"));
    EXPECT_EQ(rowText(plan, 0, 1), QStringLiteral("步行356米"));
    EXPECT_EQ(rowText(plan, 3, 0), name(first.switchGroup));

    // The second line of the first leg opens that line at its boarding station.
    ASSERT_GE(plan->section1().size(), 1);
    const int row = plan->section1().size() > 1 ? 1 : 0;
    const LineIntervalStatusFull item = plan->section1()[row];
    ASSERT_TRUE(ui->tap(plan->tableView()->cellForRowAtIndexPath(IndexPath{2, row})));
    auto* line = dynamic_cast<Bus2StationViewController*>(nav->topViewController());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->lid(), item.lid);
    EXPECT_EQ(line->sid(), item.on_id);
}

TEST_F(PlanDetailTest, StationsAndPointsWithoutAPositionAskForNoWalk)
{
    const auto [a, b] = transferPair();
    ASSERT_GE(a, 0);
    TransferPoi start;
    start.setType(TransferPoi::BusStation);
    start.name = name(a);
    TransferPoi end;
    end.setType(TransferPoi::BusStation);
    end.name = name(b);
    auto* list = Sta2StaSearchResultViewController::initWithTransferPoiStart(start, end);
    nav->pushViewController(list, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return list->sta2sta().has_value(); }, 5000));
    // A favourite journey's end point without a position.
    end.setType(TransferPoi::MapPlace);
    end.pos = {QStringLiteral("1"), QStringLiteral("1")};
    auto* plan = Sta2StaDetailViewController_New::initWithFrom(list->sta2sta()->from, list->sta2sta()->to,
                                                               list->sta2sta()->solution.value(0).sId, start, end);
    nav->pushViewController(plan, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return plan->transferType() != 0; }, 5000));
    ui->pump(100);
    EXPECT_TRUE(maps.routeSearches.isEmpty());
    EXPECT_EQ(plan->transferType(), 102);
}

class GalleryPlanDetail : public PlanDetailTest {};

TEST_F(GalleryPlanDetail, PlaceToPlaceWithWalks)
{
    const auto [a, b] = transferPair();
    ASSERT_GE(a, 0);
    const citysim::City& c = sim->city();
    auto placeAt = [&](int group, const QString& label) {
        int stop = 0;
        while (c.stops[stop].group != group)
            ++stop;
        TransferPoi poi;
        poi.setType(TransferPoi::MapPlace);
        poi.name = label;
        poi.pos = {QString::number(c.stops[stop].lon + 0.001, 'f', 6), QString::number(c.stops[stop].lat, 'f', 6)};
        return poi;
    };
    Sta2StaDetailViewController_New* plan
        = openFirstPlan(placeAt(a, QStringLiteral("万达广场")), placeAt(b, QStringLiteral("市图书馆")));
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(maps.routeSearches.size(), 2);
    maps.routeSearches[0]->respond(maps.routeSearches[0]->asked.value(0).number, walk(412));
    ui->pump(50);
    EXPECT_EQ(plan->transferType(), 108);
    EXPECT_EQ(rowText(plan, 6, 0), QStringLiteral("获取中"));
    ui->saveScreenshot(QStringLiteral("journey_plan_detail"));
}

}  // namespace

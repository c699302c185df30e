#include <gtest/gtest.h>

#include "Classes/Bus/BoardingReminder.h"
#include "Classes/Bus/StationStripModel.h"
#include "tools/citysim/BusMotion.h"
#include "tools/citysim/City.h"
#include "tools/citysim/CityGenerator.h"

using namespace StationStrip;

namespace {

// Stations with ids 101, 102, ... and names "站1", "站2", ...
QList<StationTypePos> line(int count)
{
    QList<StationTypePos> stations;
    for (int i = 1; i <= count; ++i) {
        StationTypePos station;
        station.stationId = 100 + i;
        station.name = QStringLiteral("站%1").arg(i);
        station.pos = {120.0 + i / 100.0, 30.0 + i / 100.0};
        stations.append(station);
    }
    return stations;
}

Status bus(int sno, int stop, int vehicles = 1)
{
    Status status;
    status.sno = sno;
    status.stop = stop;
    for (int i = 0; i < vehicles; ++i)
        status.Vehicles.append(Vehicle());
    return status;
}

}  // namespace

TEST(StationStripModel, TwelveStationsAreNumberedAndSixHundredSeventyTwoPointsWide)
{
    const Layout layout = layOut(line(12), {}, 105, 0);
    ASSERT_EQ(layout.columns.size(), 12);
    const QStringList expected = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(layout.columns[i].number, expected[i]);
        EXPECT_EQ(layout.columns[i].x, 56.0 * i);
        EXPECT_EQ(layout.columns[i].name, QStringLiteral("站%1").arg(i + 1));
    }
    EXPECT_EQ(layout.contentWidth, 672.0);
}

TEST(StationStripModel, CountsAndBusesPerColumn)
{
    // Two statuses standing at 2 (3 vehicles in all), one running from 2, one running from the
    // last station (left out), one of an unknown stop kind (neither), one off the line.
    const QList<Status> statuses = {bus(2, 1, 2), bus(2, 1, 1), bus(2, 0, 4), bus(5, 0),
                                    bus(3, 7),    bus(9, 1),    bus(0, 0)};
    const Layout layout = layOut(line(5), statuses, 103, 0);
    struct Row {
        int column;
        int standing;
        int running;
        bool standingBus;
        bool runningBus;
    };
    const Row rows[] = {
        {0, 0, 0, false, false}, {1, 3, 4, true, true}, {2, 0, 0, false, false},
        {3, 0, 0, false, false}, {4, 0, 1, false, false},  // the runner at the last station is dropped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        const Column& column = layout.columns[row.column];
        EXPECT_EQ(column.standingCount, row.standing);
        EXPECT_EQ(column.runningCount, row.running);
        EXPECT_EQ(column.hasStandingBus, row.standingBus);
        EXPECT_EQ(column.hasRunningBus, row.runningBus);
    }
    EXPECT_EQ(standingText(3), QStringLiteral("3辆到达"));
    EXPECT_EQ(runningText(4), QStringLiteral("4辆开往"));
}

TEST(StationStripModel, MarkersFollowTheBoardingAndGetOffStations)
{
    struct Case {
        const char* name;
        int requested;
        int off;
        QList<Marker> markers;
    };
    using M = Marker;
    const Case cases[] = {
        {"boarding at 2, getting off at 4", 102, 104,
         {M::None, M::Boarding, M::GetOffPossible, M::GetOff, M::GetOffPossible}},
        {"no get-off station", 103, 0, {M::None, M::None, M::Boarding, M::GetOffPossible, M::GetOffPossible}},
        {"boarding at the last station", 105, 0, {M::None, M::None, M::None, M::None, M::Boarding}},
        // A get-off id before the boarding station still shows red where it stands.
        {"get-off before boarding", 104, 101, {M::GetOff, M::None, M::None, M::Boarding, M::GetOffPossible}},
        // Not on the line: nothing is marked as a possible get-off station.
        {"requested id not on the line", 999, 0, {M::None, M::None, M::None, M::None, M::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = layOut(line(5), {}, c.requested, c.off);
        QList<Marker> markers;
        for (const Column& column : layout.columns)
            markers.append(column.marker);
        EXPECT_EQ(markers, c.markers);
    }
}

TEST(StationStripModel, TheLastVisitOfTheRequestedStationIsWhereTheStripScrolls)
{
    QList<StationTypePos> stations = line(6);
    stations[4].stationId = 102;  // a loop line passes station 102 twice
    const Layout layout = layOut(stations, {}, 102, 0, 11);
    EXPECT_EQ(layout.requestedIndex, 4);
    EXPECT_EQ(layout.scrollToX, 224.0);
    EXPECT_TRUE(layout.columns[1].isRequested);
    EXPECT_TRUE(layout.columns[4].isRequested);
    EXPECT_EQ(layout.columns[5].marker, Marker::GetOffPossible);
    EXPECT_EQ(layout.columns[2].marker, Marker::None);
    // Without the requested station on the line the edge stays as it was.
    EXPECT_EQ(layOut(stations, {}, 7, 0, 11).scrollToX, 11.0);
}

TEST(StationStripModel, EmptyLineDrawsNothing)
{
    const Layout layout = layOut({}, {bus(1, 1)}, 101, 0);
    EXPECT_TRUE(layout.columns.isEmpty());
    EXPECT_EQ(layout.contentWidth, 0.0);
    EXPECT_EQ(layout.requestedIndex, -1);
}

TEST(StationStripModel, ScrollOffsetsAtStartMiddleAndEnd)
{
    struct Case {
        double scrollToX;
        double offset;
        double keptX;
    };
    // A 320-point strip over 20 stations (1120 points).
    const Case cases[] = {
        {0, 0, 0},         // first station: no scroll
        {112, 0, 112},     // within the first half screen
        {160, 0, 160},     // exactly half: still none
        {560, 400, 560},   // middle: centred
        {896, 736, 896},   // 224 from the end: still centred
        {1000, 800, 960},  // 120 from the end: held back so the strip ends at its edge
        {1064, 800, 960},  // the last station: the strip's right end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrollToX);
        const ScrollTarget target = scrollOffset(c.scrollToX, 320, 1120);
        EXPECT_EQ(target.offset, c.offset);
        EXPECT_EQ(target.scrollToX, c.keptX);
        EXPECT_LE(target.offset + 320, 1120.0);
    }
}

TEST(StationStripModel, OrderOfGetOffAndBoarding)
{
    EXPECT_EQ(orderOf(5, 3), Order::Allowed);
    EXPECT_EQ(orderOf(2, 3), Order::BoardingAfterGetOff);
    EXPECT_EQ(orderOf(3, 3), Order::SameStation);
    EXPECT_EQ(orderMessage(Order::BoardingAfterGetOff), QStringLiteral("上车站点不能在下车站点之后,请重新设置"));
    EXPECT_EQ(orderMessage(Order::SameStation), QStringLiteral("下车站点和上车站点不能为同一站点,请重新设置"));
    EXPECT_TRUE(orderMessage(Order::Allowed).isEmpty());
    EXPECT_EQ(indexOfStation(line(5), 104), 3);
    EXPECT_EQ(indexOfStation(line(5), 999), 0);
    EXPECT_EQ(toggledGetOff(104, 0), 104);
    EXPECT_EQ(toggledGetOff(104, 103), 104);
    EXPECT_EQ(toggledGetOff(104, 104), 0);
}

TEST(BoardingReminderRules, WhichBusesRaiseTheReminder)
{
    struct Case {
        const char* name;
        QList<Status> statuses;
        int num;
        int column;
    };
    // The rider boards at station 5 (index 4) of 8.
    const Case cases[] = {
        {"standing at the station", {bus(5, 1)}, 0, 4},
        {"num 0: standing one before", {bus(4, 1)}, 0, 4},
        {"num 0: running from the station before", {bus(4, 0)}, 0, 4},
        {"num 0: standing two before", {bus(3, 1)}, 0, -1},
        {"num 0: running from two before", {bus(3, 0)}, 0, -1},
        {"num 2: standing three before", {bus(2, 1)}, 2, 4},
        {"num 2: running from three before", {bus(2, 0)}, 2, 4},
        {"num 2: standing four before", {bus(1, 1)}, 2, -1},
        {"num 2: running from four before", {bus(1, 0)}, 2, -1},
        {"a bus running on from the station", {bus(5, 0)}, 2, -1},
        {"a bus past the station", {bus(6, 1)}, 2, -1},
        {"any non-zero stop counts", {bus(5, 3)}, 0, 4},
        {"the second status decides", {bus(1, 1), bus(4, 1)}, 0, 4},
        {"no buses", {}, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoardingReminder::raisingColumn(line(8), c.statuses, 105, c.num), c.column);
    }
    EXPECT_EQ(BoardingReminder::raisingColumn(line(8), {bus(5, 1)}, 999, 0), -1);
}

// Every line of the simulated city, every station but the first, the first bus of the day looked
// at by refreshes 5, 15 and 30 s apart and by the 35 s keep-alive, from every phase: some answer
// before the bus leaves the rider's station raises the reminder. (At the first station the bus
// only stands, for its stop.)
TEST(BoardingReminderRules, NoRefreshCadenceLetsAnArrivingBusPassUnannounced)
{
    const citysim::City city = citysim::generateCity(7, 12, 80);
    QStringList missed;
    for (const citysim::LineDirection& line : city.lines) {
        QList<StationTypePos> stations;
        for (int stop : line.stops) {
            StationTypePos station;
            station.stationId = city.stops[stop].id;
            stations.append(station);
        }
        const qint64 departure = qint64(line.firstMinute) * 60;
        const qint64 arrival = departure + line.arriveAt.last();
        for (int q = 1; q < stations.size(); ++q) {
            for (int cadence : {5, 15, 30, 35}) {
                for (int phase = 0; phase < cadence; ++phase) {
                    bool raised = false;
                    for (qint64 t = departure + phase; t <= arrival && !raised; t += cadence) {
                        // The first bus of the day runs ahead of all others.
                        const citysim::BusState first = citysim::busesOnLine(city, line, t).value(0);
                        if (first.sno > q + 1 || (first.sno == q + 1 && !first.stop))
                            break;  // gone from the rider's station
                        const QList<Status> statuses = {bus(first.sno, first.stop ? 1 : 0)};
                        raised = BoardingReminder::raisingColumn(stations, statuses, stations[q].stationId, 0) == q;
                    }
                    if (!raised)
                        missed << QStringLiteral("%1 station %2 every %3 s from +%4 s")
                                      .arg(line.name)
                                      .arg(q + 1)
                                      .arg(cadence)
                                      .arg(phase);
                }
            }
        }
    }
    EXPECT_TRUE(missed.isEmpty()) << missed.size() << " passed unannounced, e.g. "
                                  << missed.mid(0, 5).join(QStringLiteral("; ")).toStdString();
}

TEST(BoardingReminderRules, AlertTextTakesTheWholeGap)
{
    struct Case {
        QString nearest;
        QString text;
    };
    const Case cases[] = {
        {QStringLiteral("距离3站"), QStringLiteral("最近一辆公交距离 东门 还有3站")},
        {QStringLiteral("距离12站"), QStringLiteral("最近一辆公交距离 东门 还有12站")},
        {QStringLiteral("已到站"), QStringLiteral("已到站")},
        {QStringLiteral("即将到站"), QStringLiteral("即将到站")},
        {QStringLiteral("暂无信息"), QStringLiteral("暂无信息")},
        {QStringLiteral("距离0站"), QStringLiteral("距离0站")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardingReminder::alertText(c.nearest, QStringLiteral("东门")), c.text) << c.nearest.toStdString();
}

TEST(BoardingReminderRules, SoundsAndNotifications)
{
    using S = BoardingReminder::Sound;
    const std::pair<int, S> modes[] = {{0, S::SystemSound}, {1, S::AppSound}, {2, S::Vibration},
                                       {3, S::Silent},      {4, S::Silent},   {-1, S::Silent}};
    for (const auto& [mode, sound] : modes)
        EXPECT_EQ(BoardingReminder::soundForMode(mode), sound) << mode;
    EXPECT_TRUE(BoardingReminder::notifiesWithBadge(0));
    EXPECT_TRUE(BoardingReminder::notifiesWithBadge(2));
    EXPECT_FALSE(BoardingReminder::notifiesWithBadge(3));
}

TEST(BoardingReminderRules, OkSilencesUntilANewStation)
{
    BoardingReminder::State state;
    auto first = state.drawing(true);
    EXPECT_TRUE(first.raised);
    EXPECT_TRUE(first.showAlert);
    // Left open, each drawing raises it again (sound and notification) but keeps one alert.
    auto second = state.drawing(true);
    EXPECT_TRUE(second.raised);
    EXPECT_FALSE(second.showAlert);
    EXPECT_FALSE(state.drawing(false).raised);

    state.alertDismissed(0);  // "确定"
    EXPECT_TRUE(state.isCancelRemind());
    EXPECT_FALSE(state.drawing(true).raised);
    EXPECT_FALSE(state.drawing(true).raised);

    state.reset();  // another boarding station
    auto again = state.drawing(true);
    EXPECT_TRUE(again.raised);
    EXPECT_TRUE(again.showAlert);
}

/*
 * The tests first open a screen for the first line and wait for its first answer, then record what
 * it shows. They next set the simulator's wrong-types fault on latestio.json and fire the screen's
 * refresh timer. Once that refresh is answered, each value still shown is compared with the
 * recorded one. Both tests share the same helpers, which run in order: set the fault, then wait
 * for the refresh.
 */
#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "tests/Bus/BusFixture.h"

namespace {

// Both line screens showing a line from the server, then a refresh whose answer has every value
// of the wrong type: what they show stays.
class LineScreensWrongTypesTest : public BusFixture {
protected:
    void TearDown() override
    {
        dismissAllAlerts();
        BusFixture::TearDown();
    }

    void scrambleNextAnswers()
    {
        citysim::Fault scramble;
        scramble.kind = citysim::FaultKind::WrongTypes;
        // The fault is keyed by the request name, so only latestio.json answers are scrambled.
        sim->faults().set(QStringLiteral("latestio.json"), scramble);
    }

    bool refreshAnswered(Timer* timer)
    {
        // Counts requests before firing, so the wait below needs exactly one more to arrive.
        const int before = int(requests("latestio.json").size());
        timer->fire();
        if (!waitForRequests("latestio.json", before + 1))
            return false;
        // Gives the screen 200 ms to handle and draw the answer before the checks run.
        ui->pump(200);
        return true;
    }

    RecordedMedia media;
};

}  // namespace

TEST_F(LineScreensWrongTypesTest, TheLineScreenKeepsWhatItShows)
{
    const citysim::LineDirection& l = line(0);
    auto* screen = StaSelectViewController::initWithLid(l.staticId, 24.88, 118.68, l.name);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
    const QString hours = screen->FirstAndLastTime();
    const QStringList stations = screen->currentTableView()->LineAry();
    ASSERT_FALSE(stations.isEmpty());

    scrambleNextAnswers();
    ASSERT_TRUE(refreshAnswered(screen->currentRefreshTimer()));
    // The request itself was answered, so what is tested is the screen's handling of the scrambled
    // body.
    EXPECT_EQ(requests("latestio.json").last().verdict, QStringLiteral("ok"));
    EXPECT_EQ(screen->title(), l.name);
    EXPECT_EQ(screen->keyword(), l.name);
    // Opened with the static id, the screen holds the realtime id from its first answer, and the
    // scrambled answer must not change it.
    EXPECT_EQ(screen->lid(), l.realtimeId);
    EXPECT_EQ(screen->FirstAndLastTime(), hours);
    EXPECT_EQ(screen->price(), l.price);
    EXPECT_EQ(screen->currentTableView()->LineAry(), stations);
    // The table's row count still matches the kept station list.
    EXPECT_EQ(screen->currentTableView()->tableView()->numberOfRowsInSection(0), stations.size());
    EXPECT_NE(ui->findByText(l.price), nullptr);
}

TEST_F(LineScreensWrongTypesTest, TheLineAtStationScreenKeepsItsHeaderAndStrip)
{
    const citysim::LineDirection& l = line(0);
    // Opens at position 3, the line's fourth stop, which requestedIndex is checked against below.
    const int stop = sim->city().stops[l.stops[3]].id;
    auto* screen = Bus2StationViewController::initWithLid(l.staticId, stop, l.name);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
    const QString hours = screen->FirstAndLastTime();

    scrambleNextAnswers();
    ASSERT_TRUE(refreshAnswered(screen->refreshTimer()));
    EXPECT_EQ(screen->keyword(), l.name);
    EXPECT_EQ(screen->lid(), l.realtimeId);
    EXPECT_EQ(screen->FirstAndLastTime(), hours);
    EXPECT_EQ(screen->price(), l.price);
    // The strip keeps one column per stop of the line.
    EXPECT_EQ(screen->strip()->layout().columns.size(), l.stops.size());
    EXPECT_EQ(screen->strip()->layout().requestedIndex, 3);
    EXPECT_NE(ui->findByText(l.price), nullptr);
}

#include <QCoreApplication>
#include <QEvent>

#include "Classes/Bus/BoardingReminder.h"
#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Window.h"
#include "tests/Bus/Bus2Station/LineAtStationFixture.h"
#include "tools/citysim/FaultPlan.h"

namespace {

// The app launched against the simulator, its static data in, a line-at-station screen pushed.
class Bus2StationLaunchTest : public LineAtStationFixture {
protected:
    kavriAppDelegate& launchWithStaticData()
    {
        kavriAppDelegate& app = launch();
        ui = std::make_unique<UIDriver>(app.window());
        EXPECT_TRUE(reachesHome());
        const QString lineId = QString::number(line(0).staticId);
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                return !app.isImporting() && !FMDBCityStaticBusData().selectLineWithLineID(lineId).LineName.isEmpty();
            },
            15000));
        return app;
    }

    Bus2StationViewController* open(kavriAppDelegate& app, int lineIndex, int position)
    {
        const citysim::LineDirection& l = line(lineIndex);
        auto* screen = Bus2StationViewController::initWithLid(l.staticId, stopId(lineIndex, position), l.name);
        app.navigationVctrl()->pushViewController(screen, false);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
        return screen;
    }

    static QList<AlertView*> reminders() { return boardingReminders(); }
};

}  // namespace

TEST_F(Bus2StationLaunchTest, AnArmedGetOffStationReachesTheDelegateAndFiresThere)
{
    kavriAppDelegate& app = launchWithStaticData();
    Bus2StationViewController* screen = open(app, 0, 1);
    Bus2StationSubViewController* strip = screen->strip();
    EXPECT_EQ(app.delegate.get(), static_cast<CallBackDelegate*>(strip));

    ASSERT_TRUE(ui->tap(strip->roadAtIndex(3)));
    EXPECT_EQ(app.offID(), stopId(0, 3));
    EXPECT_TRUE(app.isOffStationArmed());
    EXPECT_EQ(screen->offStaId(), stopId(0, 3));

    // A fix right at the station's "pos" (longitude first) fires it: the strip clears it.
    const StationTypePos getOff = screen->estationFull().lineHome.staInLineHome.at(3);
    const QList<double> pos = getOff.pos;
    ASSERT_EQ(pos.size(), 2);
    locations.last()->deliverFix(pos[1], pos[0]);
    // The alert names the station the rider chose, though the strip clears it on the way.
    QStringList messages;
    for (AlertView* alert : AlertView::visibleAlertViews())
        messages << alert->message();
    EXPECT_EQ(messages, QStringList{QStringLiteral("您设置的下车站:【%1】到了,请准备.").arg(getOff.name)});
    EXPECT_FALSE(app.isOffStationArmed());
    EXPECT_EQ(strip->offStaId(), 0);
    EXPECT_EQ(screen->offStaId(), 0);
    EXPECT_EQ(app.offID(), 0);

    // Closing the screen leaves nothing registered.
    QPointer<Bus2StationViewController> gone(screen);
    app.navigationVctrl()->popViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return gone.isNull();
        },
        3000));
    EXPECT_EQ(app.busArrayNotifyTimer(), nullptr);
    EXPECT_FALSE(app.needBackgroundExec());
    EXPECT_EQ(app.delegate.get(), nullptr);
}

// Once fired, the get-off station stays cleared: the answers that follow do not bring its mark
// back onto the strip.
TEST_F(Bus2StationLaunchTest, AFiredGetOffStationStaysOffTheStripAfterTheNextAnswers)
{
    kavriAppDelegate& app = launchWithStaticData();
    Bus2StationViewController* screen = open(app, 0, 1);
    Bus2StationSubViewController* strip = screen->strip();
    ASSERT_TRUE(ui->tap(strip->roadAtIndex(3)));
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->estationFull().offSid == stopId(0, 3); }));

    const QList<double> pos = screen->estationFull().lineHome.staInLineHome.at(3).pos;
    ASSERT_EQ(pos.size(), 2);
    const int before = int(requests("latestio.json").size());
    locations.last()->deliverFix(pos[1], pos[0]);
    ASSERT_EQ(strip->offStaId(), 0);
    dismissAllAlerts();
    // The request the clearing sent, then a refresh of the screen's own.
    for (int answers = 1; answers <= 2; ++answers) {
        if (answers == 2)
            screen->refreshTimer()->fire();
        ASSERT_TRUE(ui->pumpUntil([&] { return requests("latestio.json").size() >= before + answers; }, 5000));
        ui->pump(300);
        EXPECT_EQ(screen->estationFull().offSid, 0) << "answer " << answers;
        EXPECT_EQ(strip->offStaId(), 0) << "answer " << answers;
        for (const StationStrip::Column& column : strip->layout().columns)
            EXPECT_NE(column.marker, StationStrip::Marker::GetOff)
                << "answer " << answers << ", " << column.name.toStdString();
    }
    EXPECT_FALSE(app.isOffStationArmed());
}

// On a network slower than the refresh, a tick waits for the answer still on its way instead of
// cancelling it: the buses still move on the strip, and the reminder can still see one coming.
TEST_F(Bus2StationLaunchTest, ARefreshSlowerThanItsIntervalIsWaitedForNotCancelled)
{
    kavriAppDelegate& app = launchWithStaticData();
    freezeClock();
    Bus2StationViewController* screen = open(app, 0, 1);
    citysim::Fault slow;
    slow.delayMs = 1500;
    sim->faults().set(QStringLiteral("latestio.json"), slow);
    sim->clock().advance(120);
    const QList<QList<int>> moved = busesNow(0);
    ASSERT_NE(busesShown(screen), moved);

    // Three ticks to an answer.
    const qsizetype asked = requests("latestio.json").size();
    bool shown = false;
    for (int tick = 0; tick < 20 && !shown; ++tick) {
        screen->refreshTimer()->fire();
        shown = TestSupport::waitUntil([&] { return busesShown(screen) == moved; }, 500);
    }
    EXPECT_TRUE(shown);
    EXPECT_LE(requests("latestio.json").size() - asked, 2);
}

TEST_F(Bus2StationLaunchTest, TheReminderSoundsOnceAsTheSimulatedBusArrives)
{
    kavriAppDelegate& app = launchWithStaticData();
    freezeClock();
    const int position = stopWithBusAtLeast(0, 3);
    ASSERT_GE(position, 0);
    Bus2StationViewController* screen = open(app, 0, position);
    EXPECT_TRUE(reminders().isEmpty());

    // Ten seconds a refresh, each drawn before the next: a bus stands twenty at a stop.
    for (int step = 0; step < 180 && reminders().isEmpty(); ++step)
        ASSERT_TRUE(refreshAfter(screen, 0, 10)) << "step " << step;
    ASSERT_EQ(reminders().size(), 1);
    EXPECT_EQ(sounds.played.value(0), SystemSoundID(1002));
    EXPECT_FALSE(notifications.scheduled.isEmpty());

    // "确定": no further sound for this station while the bus is still on its way in.
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    const qsizetype played = sounds.played.size();
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(refreshAfter(screen, 0, 5));
    EXPECT_GE(BoardingReminder::raisingColumn(screen->estationFull().lineHome.staInLineHome,
                                              screen->estationFull().statusArray, stopId(0, position), 0),
              0);
    EXPECT_EQ(sounds.played.size(), played);
    EXPECT_TRUE(reminders().isEmpty());
}

TEST_F(Bus2StationLaunchTest, InTheBackgroundTheKeepAliveRaisesTheReminder)
{
    kavriAppDelegate& app = launchWithStaticData();
    freezeClock();
    const int position = stopWithBusAtLeast(0, 3);
    ASSERT_GE(position, 0);
    Bus2StationViewController* screen = open(app, 0, position);
    EXPECT_EQ(app.busArrayNotifyTimer(), screen->refreshTimer());

    kavriAppDelegate::setKeepAliveIntervalForTesting(0.2);
    app.window()->setHidden(true);
    application.enterBackground();
    EXPECT_TRUE(app.isKeepAliveRunning());
    for (int step = 0; step < 180 && notifications.scheduled.isEmpty(); ++step)
        ASSERT_TRUE(refreshAfter(screen, 0, 10, false)) << "step " << step;
    ASSERT_FALSE(notifications.scheduled.isEmpty());
    EXPECT_EQ(notifications.scheduled.first().alertBody, QStringLiteral("车辆即将到站,请准备上车"));
    EXPECT_EQ(reminders().size(), 1);

    application.enterForeground();
    app.window()->setHidden(false);
    EXPECT_FALSE(app.isKeepAliveRunning());
}

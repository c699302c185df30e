#include "Platform/UI/AlertView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "tests/Bus/Bus2Station/LineAtStationFixture.h"
#include "tools/citysim/FaultPlan.h"

namespace {

// A rider waits at a station with a bus on its way, the line at that station open, and one
// answer of the city server is lost on the way: the app must not give up on the bus.
class FailedRefreshFlowTest : public LineAtStationFixture {
protected:
    // The line at the rider's station, reached by the rider's taps, no bus near it yet.
    Bus2StationViewController* openAwaitingABus()
    {
        freezeClock();
        const int position = stopWithBusAtLeast(0, 3);
        if (position < 0)
            return nullptr;
        Bus2StationViewController* screen = openFromStationMap(position);
        EXPECT_TRUE(boardingReminders().isEmpty());
        return screen;
    }

    // The next `count` answers to the line at a station (every one for -1) come back broken so.
    void breakAnswers(citysim::FaultKind kind, int count)
    {
        citysim::Fault fault;
        fault.kind = kind;
        fault.remaining = count;
        sim->faults().set(QStringLiteral("latestio.json"), fault);
    }
    int brokenAnswers(citysim::FaultKind kind) const
    {
        int broken = 0;
        for (const citysim::LogEntry& entry : requests("latestio.json"))
            broken += entry.fault == citysim::FaultPlan::kindName(kind) ? 1 : 0;
        return broken;
    }
};

}  // namespace

TEST_F(FailedRefreshFlowTest, AfterALostAnswerTheRefreshGoesOnAndTheBusArrivingIsAnnounced)
{
    launchAtHome();
    Bus2StationViewController* screen = openAwaitingABus();
    ASSERT_NE(screen, nullptr);

    // One answer lost: the dialog says so, and the rider does not tap it.
    breakAnswers(citysim::FaultKind::Http500, 1);
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            if (brokenAnswers(citysim::FaultKind::Http500) == 0)
                screen->refreshTimer()->fire();
            return !failureDialogs().isEmpty();
        },
        kWaitMs));

    // The next tick is answered: the dialog goes by itself, and the screen stays.
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            screen->refreshTimer()->fire();
            return failureDialogs().isEmpty();
        },
        kWaitMs));
    EXPECT_EQ(topScreen(), screen);

    for (int step = 0; step < 180 && boardingReminders().isEmpty(); ++step)
        ASSERT_TRUE(refreshAfter(screen, 0, 10)) << "step " << step;
    EXPECT_EQ(boardingReminders().size(), 1);
    EXPECT_EQ(sounds.played.value(0), SystemSoundID(1002));
    ASSERT_FALSE(notifications.scheduled.isEmpty());
    EXPECT_EQ(notifications.scheduled.first().alertBody, QStringLiteral("车辆即将到站,请准备上车"));
    EXPECT_EQ(topScreen(), screen);
}

// In a pocket nobody taps the dialog: the keep-alive goes on asking under it, and the first
// answer that comes takes it away.
TEST_F(FailedRefreshFlowTest, InTheBackgroundLostAnswersNeitherStopTheKeepAliveNorTheReminder)
{
    kavriAppDelegate& app = launchAtHome();
    Bus2StationViewController* screen = openAwaitingABus();
    ASSERT_NE(screen, nullptr);

    kavriAppDelegate::setKeepAliveIntervalForTesting(0.2);
    app.window()->setHidden(true);
    application.enterBackground();
    ASSERT_TRUE(app.isKeepAliveRunning());

    // Answers lost until the dialog is up and the keep-alive has asked again under it.
    breakAnswers(citysim::FaultKind::NotJson, -1);
    ASSERT_TRUE(ui->pumpUntil(
        [&] { return !failureDialogs().isEmpty() && brokenAnswers(citysim::FaultKind::NotJson) >= 3; }, kWaitMs));
    EXPECT_EQ(failureDialogs().size(), 1);
    sim->faults().clear(QStringLiteral("latestio.json"));
    ASSERT_TRUE(ui->pumpUntil([&] { return failureDialogs().isEmpty(); }, kWaitMs));
    EXPECT_EQ(topScreen(), screen);

    for (int step = 0; step < 180 && notifications.scheduled.isEmpty(); ++step)
        ASSERT_TRUE(refreshAfter(screen, 0, 10, false)) << "step " << step;
    ASSERT_FALSE(notifications.scheduled.isEmpty());
    EXPECT_EQ(notifications.scheduled.first().alertBody, QStringLiteral("车辆即将到站,请准备上车"));
    EXPECT_EQ(boardingReminders().size(), 1);
    EXPECT_EQ(topScreen(), screen);

    application.enterForeground();
    app.window()->setHidden(false);
}

// The rider closes the dialog (its button, or Escape) while a refresh is still on its way and
// the screen slides out with animations, as in the real window. The answer fails too; the screen
// that is leaving opens no new dialog for it, asks nothing more, and goes.
TEST_F(FailedRefreshFlowTest, LeavingUnderTheDialogOpensNoOtherAndAsksNothingMore)
{
    struct Way {
        const char* what;
        bool escape;
    };
    const Way ways[] = {{"确定", false}, {"Escape", true}};
    kavriAppDelegate& app = launchAtHome();
    ViewController* home = topScreen();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        QPointer<Bus2StationViewController> screen = openAwaitingABus();
        ASSERT_NE(screen, nullptr);

        citysim::Fault late;
        late.kind = citysim::FaultKind::Http500;
        late.delayMs = 150;
        sim->faults().set(QStringLiteral("latestio.json"), late);
        ASSERT_TRUE(ui->pumpUntil(
            [&] {
                screen->refreshTimer()->fire();
                return !failureDialogs().isEmpty();
            },
            kWaitMs));

        // A tick has the next question at the server as the rider leaves; the slide is held still
        // until its answer is in.
        late.remaining = 1;
        sim->faults().set(QStringLiteral("latestio.json"), late);
        auto clock = std::make_unique<ManualAnimationClock>();
        screen->refreshTimer()->fire();
        ASSERT_TRUE(ui->pumpUntil([&] { return sim->faults().activeSettings().isEmpty(); }, kWaitMs));
        const qsizetype asked = requests("latestio.json").size();
        if (way.escape)
            ui->pressKey(Qt::Key_Escape);
        else
            ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
        clock->advance(0.1);
        ASSERT_TRUE(ui->pumpUntil([&] { return requests("latestio.json").size() > asked; }, kWaitMs));
        ui->pump(300);
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(app.navigationVctrl()->isTransitioning());
        EXPECT_TRUE(failureDialogs().isEmpty());
        // Late ticks, the screen's own and the keep-alive's, come to nothing.
        screen->getDataFromNetWork();
        app.localNotification();
        ui->pump(300);

        clock->advance(0.5);
        EXPECT_TRUE(ui->pumpUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return screen.isNull();
            },
            kWaitMs));
        ui->pump(300);
        EXPECT_TRUE(failureDialogs().isEmpty());
        EXPECT_EQ(requests("latestio.json").size(), asked + 1);

        clock.reset();
        ASSERT_TRUE(backHome(home));
    }
}

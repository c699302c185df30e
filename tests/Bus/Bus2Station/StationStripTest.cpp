/*
 * Drives the bus-to-station strip controller through its views. Each test builds a line with
 * `record`, hands it to setEstationData, and checks the resulting layout, the drawn labels, the
 * scroll offset, the boarding-reminder alerts, sounds and notifications, and the (sid, offID)
 * pairs reported to the Owner delegate. The fixture hosts the strip as a child of a plain screen
 * inside a navigation controller and window, so UIDriver can find and tap its views. RecordedMedia
 * captures what is played and scheduled. TearDown dismisses any alert before the window goes, then
 * waits out a short timeout on a condition that never holds, so the wait always runs its full
 * length.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The owner of the strip, recording what it is told.
class Owner : public QObject, public CallBackDelegate {
public:
    // Appends every report. Tests read the last pair to see the boarding id and get-off id the
    // strip chose; an offID of 0 means no get-off station, as after a second tap disarms one.
    void callBackToChangeSid(int sid, int offID) override { changes.append({sid, offID}); }
    QList<std::pair<int, int>> changes;
};

Status bus(int sno, int stop)
{
    Status status;
    status.sno = sno;
    status.stop = stop;
    // One vehicle per status, so each occupied column shows a count of 1 ("1辆到达" or "1辆开往").
    status.Vehicles.append(Vehicle());
    return status;
}

// A line of `count` stations (ids 101...) with the rider at station `requested` (1-based).
EstationFull record(int count, int requested, const QList<Status>& statuses = {})
{
    QList<StationTypePos> stations;
    for (int i = 1; i <= count; ++i) {
        StationTypePos station;
        station.stationId = 100 + i;
        station.name = QStringLiteral("东门%1").arg(i);
        station.pos = {118.0 + i / 100.0, 24.0 + i / 100.0};
        stations.append(station);
    }
    // With `requested` 5 the rider's id is 105, the fifth station. A count of 0 yields a record
    // with no stations, which the first test uses to clear the strip.
    EstationFull full = EstationFull::initWithLineHomeFullWithStations(stations);
    full.type = QStringLiteral("full");
    full.lineHome.lineInLineHomeFull.name = QStringLiteral("1路");
    full.lineHome.lineInLineHomeFull.lineId = 7;
    full.reqStaId = 100 + requested;
    full.statusArray = statuses;
    return full;
}

class StationStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strip = new Bus2StationSubViewController();
        strip->delegate = &owner;
        auto* screen = new ViewController();
        nav = NavigationController::initWithRootViewController(screen);
        window = std::make_unique<Window>();
        window->setRootViewController(nav);
        screen->addChildViewController(strip);
        // The strip fills the screen. The scroll expectations below rely on the visible width this
        // gives: 320 points, as in 1120 − 320.
        strip->view()->setFrame(screen->view()->bounds());
        screen->view()->addSubview(strip->view());
        ui = std::make_unique<UIDriver>(window.get());
        // Starts each test with no badge, because a nonzero badge stops the reminder from
        // scheduling a notification (see ABusGoneFromTheStationOrAFullBadgeRaiseLess).
        Application::sharedApplication().setApplicationIconBadgeNumber(0);
    }
    void TearDown() override
    {
        dismissAllAlerts();
        ui.reset();
        window.reset();
        TestSupport::waitUntil([] { return false; }, 10);
    }

    static QList<AlertView*> reminders() { return boardingReminders(); }
    QString dialogText() const
    {
        const QList<AlertView*> alerts = AlertView::visibleAlertViews();
        // Returns the message of the newest visible alert, or an empty string when none is shown.
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }

    TestSupport::ScopedAppHome home;
    RecordedMedia media;
    // References into `media`, so tests can check and clear sounds and notifications directly.
    FakeSystemSounds& sounds = media.sounds;
    FakeLocalNotifications& notifications = media.notifications;
    Owner owner;
    Bus2StationSubViewController* strip = nullptr;
    NavigationController* nav = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<UIDriver> ui;
};

}  // namespace

TEST_F(StationStripTest, DrawsOneColumnPerStationAndAnEmptyRecordClearsIt)
{
    // Twelve columns 56 points apart give 12 × 56 = 672 points of content.
    strip->setEstationData(record(12, 6, {bus(2, 1), bus(4, 0)}), false);
    EXPECT_EQ(strip->layout().columns.size(), 12);
    EXPECT_EQ(strip->scrollView()->contentSize().width(), 672.0);
    EXPECT_NE(strip->roadAtIndex(11), nullptr);
    EXPECT_NE(ui->findByText(QStringLiteral("1辆到达")), nullptr);
    EXPECT_NE(ui->findByText(QStringLiteral("1辆开往")), nullptr);
    EXPECT_FALSE(strip->timeLabel()->text().isEmpty());

    // A zero-station record removes every subview and leaves no columns.
    strip->setEstationData(record(0, 1), false);
    EXPECT_TRUE(strip->scrollView()->subviews().isEmpty());
    EXPECT_TRUE(strip->layout().columns.isEmpty());
}

TEST_F(StationStripTest, ReminderRaisesOneAlertSoundsEachDrawingAndOkSilencesIt)
{
    // With `num` 0, a bus standing at station 4 while the rider boards at 5 raises the reminder,
    // one station away. Sound 1002 is the one mode 0 plays, the default.
    strip->setEstationData(record(8, 5, {bus(4, 1)}), false);  // standing one station before
    ASSERT_EQ(reminders().size(), 1);
    EXPECT_EQ(reminders().first()->message(), QStringLiteral("最近一辆公交距离 东门5 还有1站"));
    EXPECT_EQ(sounds.played, QList<SystemSoundID>{1002});
    ASSERT_EQ(notifications.scheduled.size(), 1);
    EXPECT_EQ(notifications.scheduled.first().alertBody, QStringLiteral("车辆即将到站,请准备上车"));

    // The next refresh sounds again but keeps the one alert.
    strip->setEstationData(record(8, 5, {bus(5, 1)}), false);
    // The bus now stands at the rider's station: the sound plays a second time, but the open alert
    // is kept rather than stacked.
    EXPECT_EQ(reminders().size(), 1);
    EXPECT_EQ(sounds.played.size(), 2);

    // Tapping "确定" dismisses with button 0, which sets cancel-remind. Later drawings then raise
    // nothing: no new alert and no sound.
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    EXPECT_TRUE(strip->isCancelRemind());
    strip->setEstationData(record(8, 5, {bus(5, 1)}), false);
    EXPECT_TRUE(reminders().isEmpty());
    EXPECT_EQ(sounds.played.size(), 2);

    // Another boarding station: the reminder may sound again.
    ASSERT_TRUE(ui->tap(strip->nameLabelAtIndex(2)));
    EXPECT_FALSE(strip->isCancelRemind());
    EXPECT_EQ(owner.changes.last(), std::make_pair(103, 0));
    strip->setEstationData(record(8, 3, {bus(2, 1)}), false);
    EXPECT_EQ(reminders().size(), 1);
}

TEST_F(StationStripTest, ABusGoneFromTheStationOrAFullBadgeRaiseLess)
{
    // A bus running on from the rider's station has already left, so nothing is raised.
    strip->setEstationData(record(8, 5, {bus(5, 0)}), false);  // running on from the station
    EXPECT_TRUE(reminders().isEmpty());
    EXPECT_TRUE(sounds.played.isEmpty());

    // With a badge of 3 the alert still shows, carrying "已到站" unchanged, but no notification is
    // scheduled.
    Application::sharedApplication().setApplicationIconBadgeNumber(3);
    strip->setEstationData(record(8, 5, {bus(5, 1)}), false);
    EXPECT_EQ(reminders().size(), 1);
    EXPECT_EQ(reminders().first()->message(), QStringLiteral("已到站"));
    EXPECT_TRUE(notifications.scheduled.isEmpty());
    Application::sharedApplication().setApplicationIconBadgeNumber(0);
}

TEST_F(StationStripTest, ModeChoosesTheSound)
{
    struct Case {
        int mode;
        QList<SystemSoundID> played;
        QStringList created;
    };
    const Case cases[] = {
        {0, {1002}, {}},
        {1, {100000}, {QStringLiteral("tolvo.mp3")}},
        {2, {SystemSounds::kSystemSoundVibrate}, {}},
        {3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        sounds.played.clear();
        sounds.created.clear();
        // The sound is chosen from the "mode" default each time playSounds runs. Mode 1 creates
        // "tolvo.mp3" and plays it; mode 2 vibrates; mode 3 is silent.
        UserDefaults::standard().setInteger(QStringLiteral("mode"), c.mode);
        strip->playSounds();
        // As plain vectors: comparing two empty lists of numbers trips the sanitizer in Qt's own code.
        EXPECT_EQ(std::vector<SystemSoundID>(sounds.played.begin(), sounds.played.end()),
                  std::vector<SystemSoundID>(c.played.begin(), c.played.end()));
        EXPECT_EQ(sounds.created, c.created);
    }
    // Restores mode 0 so later tests hear the system sound.
    UserDefaults::standard().setInteger(QStringLiteral("mode"), 0);
}

TEST_F(StationStripTest, GetOffChoiceKeepsOrderAndASecondTapDisarms)
{
    // Five columns take 5 × 56 = 280 points, within the 320-point strip, so every road can be
    // tapped without scrolling. The rider boards at 102 (index 1).
    strip->setEstationData(record(5, 2), false);  // the whole line in sight
    struct Case {
        int road;
        QString dialog;
    };
    const Case refused[] = {
        {1, QStringLiteral("下车站点和上车站点不能为同一站点,请重新设置")},
        {0, QStringLiteral("上车站点不能在下车站点之后,请重新设置")},
    };
    // Road 1 is the boarding station itself and road 0 lies before it; both are refused with a
    // dialog. The get-off id stays 0 and the delegate hears nothing.
    for (const Case& c : refused) {
        ASSERT_TRUE(ui->tap(strip->roadAtIndex(c.road)));
        EXPECT_EQ(dialogText(), c.dialog);
        AlertView::visibleAlertViews().last()->dismissWithClickedButtonIndex(0, false);
        EXPECT_EQ(strip->offStaId(), 0);
    }
    EXPECT_TRUE(owner.changes.isEmpty());

    // Road 3 is accepted: 104 becomes the get-off station, is drawn as GetOff, and is reported
    // with the boarding id as (102, 104).
    ASSERT_TRUE(ui->tap(strip->roadAtIndex(3)));
    EXPECT_EQ(strip->offStaId(), 104);
    EXPECT_EQ(strip->layout().columns[3].marker, StationStrip::Marker::GetOff);
    EXPECT_EQ(owner.changes.last(), std::make_pair(102, 104));

    // A boarding station after the get-off one is refused.
    ASSERT_TRUE(ui->tap(strip->nameLabelAtIndex(4)));
    EXPECT_EQ(dialogText(), QStringLiteral("上车站点不能在下车站点之后,请重新设置"));
    AlertView::visibleAlertViews().last()->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(owner.changes.size(), 1);

    // Tapping the chosen get-off road again toggles it back to 0, and the column returns to
    // GetOffPossible.
    ASSERT_TRUE(ui->tap(strip->roadAtIndex(3)));  // again: disarmed
    EXPECT_EQ(strip->offStaId(), 0);
    EXPECT_EQ(strip->layout().columns[3].marker, StationStrip::Marker::GetOffPossible);
    EXPECT_EQ(owner.changes.last(), std::make_pair(102, 0));
}

TEST_F(StationStripTest, ReachingTheGetOffStationClearsIt)
{
    EstationFull full = record(8, 2);
    full.offSid = 106;
    strip->setEstationData(full, false);
    EXPECT_EQ(strip->layout().columns[5].marker, StationStrip::Marker::GetOff);
    // Only the "location" keyword clears the get-off station; any other keyword leaves 106 in
    // place.
    strip->callBackWithKeyWord(QStringLiteral("elsewhere"));
    EXPECT_EQ(strip->offStaId(), 106);
    strip->callBackWithKeyWord(QStringLiteral("location"));
    EXPECT_EQ(strip->offStaId(), 0);
    EXPECT_EQ(strip->layout().columns[5].marker, StationStrip::Marker::GetOffPossible);
    EXPECT_EQ(owner.changes.last(), std::make_pair(102, 0));
}

TEST_F(StationStripTest, ScrollsToTheBoardingStationOnceUntilTheDirectionChanges)
{
    strip->setEstationData(record(20, 11), false);
    // The scroll shows up only after pumping, so the test waits for it. Station 11 sits at x 560,
    // and centring it in 320 points gives an offset of 400.
    ui->pumpUntil([&] { return strip->scrollView()->contentOffset().x() > 0; }, 1000);
    EXPECT_EQ(strip->scrollView()->contentOffset().x(), 560.0 - 160.0);
    strip->scrollView()->setContentOffset(QPointF(0, 0));
    // A second record for the same direction does not scroll again: the manual offset of 0 stays.
    strip->setEstationData(record(20, 11), false);
    EXPECT_EQ(strip->scrollView()->contentOffset().x(), 0.0);
    // Passing true for a new direction scrolls once more. Station 20 at x 1064 is held back to
    // 1120 − 320 = 800, so the strip ends at its edge.
    strip->setEstationData(record(20, 20), true);
    ui->pumpUntil([&] { return strip->scrollView()->contentOffset().x() > 0; }, 1000);
    EXPECT_EQ(strip->scrollView()->contentOffset().x(), 1120.0 - 320.0);
}

TEST_F(StationStripTest, ARefreshKeepsTheColumnsAndMovesTheBuses)
{
    strip->setEstationData(record(12, 2, {bus(5, 1), bus(8, 0)}), false);
    View* road = strip->roadAtIndex(6);
    ClickableUIlabel* name = strip->nameLabelAtIndex(6);
    strip->setEstationData(record(12, 2, {bus(6, 1), bus(9, 0)}), false);
    // Back and forth: nothing is made again.
    const qsizetype views = strip->scrollView()->subviews().size();
    strip->setEstationData(record(12, 2, {bus(5, 1), bus(8, 0)}), false);
    strip->setEstationData(record(12, 2, {bus(6, 1), bus(9, 0)}), false);
    EXPECT_EQ(strip->roadAtIndex(6), road);
    EXPECT_EQ(strip->nameLabelAtIndex(6), name);
    EXPECT_EQ(strip->scrollView()->subviews().size(), views);
    const QList<View*> standing = ui->findAllByText(QStringLiteral("1辆到达"));
    ASSERT_EQ(standing.size(), 1);
    const auto xInStrip
        = [&](View* view) { return view->convertRectToView(view->bounds(), strip->scrollView()).center().x(); };
    // The standing count sits near its station's column: index 5 gives 5 × 56 + 21 = 301. The
    // running count from index 8 sits further right, at 8 × 56 + 49 = 497, toward the next
    // station. Both allow a tolerance of 8.
    EXPECT_NEAR(xInStrip(standing.first()), 5 * 56 + 21, 8);
    const QList<View*> running = ui->findAllByText(QStringLiteral("1辆开往"));
    ASSERT_EQ(running.size(), 1);
    EXPECT_NEAR(xInStrip(running.first()), 8 * 56 + 49, 8);

    // A shorter line (the other direction) drops the columns beyond its end.
    strip->setEstationData(record(4, 2), true);
    EXPECT_EQ(strip->roadAtIndex(4), nullptr);
    EXPECT_NE(strip->roadAtIndex(3), nullptr);
    EXPECT_TRUE(ui->findAllByText(QStringLiteral("1辆到达")).isEmpty());
}

TEST_F(StationStripTest, BusCountsAreLegibleAndNeighboursDoNotMeet)
{
    // A bus running on from station 4 and one standing at station 5: their counts side by side.
    strip->setEstationData(record(12, 1, {bus(4, 0), bus(5, 1)}), false);
    auto* running = dynamic_cast<Label*>(ui->findByText(QStringLiteral("1辆开往")));
    auto* standing = dynamic_cast<Label*>(ui->findByText(QStringLiteral("1辆到达")));
    ASSERT_NE(running, nullptr);
    ASSERT_NE(standing, nullptr);
    // One pixel a point: glyphs under 11 pixels are a blur.
    EXPECT_GE(running->font().pointSize, 11);
    EXPECT_GE(standing->font().pointSize, 11);
    // The two labels must not overlap, and each frame must be at least as tall as its font.
    EXPECT_FALSE(running->frame().intersects(standing->frame()));
    EXPECT_GE(running->frame().height(), running->font().pointSize);
}

TEST_F(StationStripTest, AFarColumnIsUpToDateOnceTheStripScrollsThere)
{
    // A long line: the rider's station at its start, the only bus near its end.
    strip->setEstationData(record(120, 1, {bus(100, 1)}), false);
    strip->setEstationData(record(120, 1, {bus(101, 1)}), false);
    strip->scrollView()->setContentOffset(QPointF(95 * 56, 0), false);
    ui->pump(20);
    const QList<View*> standing = ui->findAllByText(QStringLiteral("1辆到达"));
    ASSERT_EQ(standing.size(), 1);
    const double x = standing.first()->convertRectToView(standing.first()->bounds(), strip->scrollView()).center().x();
    EXPECT_NEAR(x, 100 * 56 + 21, 8);
}

/*
 * Tests the app delegate's stop reminder, located-city lookup, URL scheme and background
 * keep-alive against fakes for position fixes, reverse geocoding, notifications, sounds, badge and
 * clock. Each test launches the app, often waits for the home screen, and then drives it through
 * `fix`, which hands a position to the newest location source. A listener stands in for a screen
 * to record what the delegate reports. Reverse geocodings are counted across every fake geocoder,
 * including retired ones, and are answered by hand. Alerts left on screen are dismissed in
 * `TearDown`, so each test starts with none visible.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cmath>

#include "Classes/App/CommonUtils.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "LaunchFixture.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/testing/FakeClock.h"
#include "Platform/Core/testing/FakeLauncherBadge.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/Media/testing/FakeLocalNotifications.h"
#include "Platform/Media/testing/FakeSystemSounds.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// Radius of the sphere `latitudeNorthOf` converts metres on; 300 m north is 300 / 6378137 rad,
// about 0.0026949 degrees.
constexpr double kEarthRadius = 6378137.0;

// A position `metres` due north of (lat, lon), as the app's sphere measures it.
double latitudeNorthOf(double lat, double metres)
{
    return lat + metres / kEarthRadius * 180.0 / M_PI;
}

// Records each delegate callback so a test can check what a screen would have been told and how
// often.
class Listener : public QObject, public CallBackDelegate {
public:
    void callBackWithKeyWord(const QString& keyWord) override { keyWords << keyWord; }
    void callBackLocation() override { ++locations; }
    void callBackWithGeoCityName(const QString& cityName) override { cityNames << cityName; }
    QStringList keyWords;
    QStringList cityNames;
    int locations = 0;
};

class PositionReminderTest : public LaunchFixture {
protected:
    // Dismissing the visible alerts keeps one test's alert from being counted by the next test's
    // `visibleAlertViews` checks.
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
        LaunchFixture::TearDown();
        // Runs after the base teardown and puts the keep-alive interval back to 0, so a test that
        // shortened it leaves no override behind.
        kavriAppDelegate::setKeepAliveIntervalForTesting(0);
    }

    kavriAppDelegate& launchAtHome()
    {
        kavriAppDelegate& app = launch();
        EXPECT_TRUE(reachesHome());
        return app;
    }

    // Delivers to the newest location source, so it needs one to exist; `launch` is always called
    // before it.
    void fix(double lat, double lon) { locations.last()->deliverFix(lat, lon); }

    // Every reverse geocoder made is a fake the test answers.
    FakeMapSearchesInstall maps;
    // Adds the requests of retired geocoders to those still held, so the count keeps growing even
    // when a geocoder is replaced between fixes.
    int geocodings() const
    {
        int n = maps.retiredGeocodings;
        for (const FakeReverseGeocoder* g : maps.geocoders)
            n += int(g->asked.size());
        return n;
    }
    // Answers the newest question on the newest geocoder, so a geocoding must already have been
    // asked; an error code other than `MapSearchNoError` makes the answer a failure.
    void answerGeocoding(const QString& district, const QString& city, int errorCode = MapSearchNoError)
    {
        FakeReverseGeocoder* g = maps.geocoders.last();
        ReverseGeoCodeResult result;
        result.addressDetail.district = district;
        result.addressDetail.city = city;
        g->respond(g->asked.last().number, result, errorCode);
    }
    FakeLocalNotifications notifications;
    FakeSystemSounds sounds;
    FakeLauncherBadge badge;
    // Members are built in declaration order, so each fake exists before the `ScopedService` that
    // is given a reference to it.
    ScopedService<LocalNotifications> useNotifications{notifications};
    ScopedService<SystemSounds> useSounds{sounds};
    ScopedService<LauncherBadge> useBadge{badge};
};

TEST_F(PositionReminderTest, AFiringTellsTheScreenVibratesAlertsNotifiesAndDisarmsOnce)
{
    kavriAppDelegate& app = launchAtHome();
    Listener screen;
    app.delegate = &screen;
    UserDefaults::standard().setInteger(QStringLiteral("notify"), 1);  // 300 m
    application.setApplicationIconBadgeNumber(2);
    app.notifyWithoffId(42, 30.0f, 120.0f, QStringLiteral("东门"));
    EXPECT_TRUE(app.isOffStationArmed());
    EXPECT_EQ(app.offID(), 42);

    // A fix 302 m out and then one 299 m out bracket the 300 m limit from both sides.
    fix(latitudeNorthOf(30.0, 302), 120.0);  // not yet
    EXPECT_TRUE(screen.keyWords.isEmpty());
    EXPECT_TRUE(notifications.scheduled.isEmpty());
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());

    fix(latitudeNorthOf(30.0, 299), 120.0);
    EXPECT_EQ(screen.keyWords, QStringList{QStringLiteral("location")});
    EXPECT_EQ(sounds.vibrations(), 1);
    const QList<AlertView*> alerts = AlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->title(), QStringLiteral("到站提醒"));
    EXPECT_EQ(alerts.first()->message(), QStringLiteral("您设置的下车站:【东门】到了,请准备."));
    EXPECT_EQ(alerts.first()->tag(), 101);
    EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), QStringLiteral("好的"));
    ASSERT_EQ(notifications.scheduled.size(), 1);
    const LocalNotification& n = notifications.scheduled.first();
    EXPECT_EQ(n.alertBody, QStringLiteral("您设置的下车站到了,请准备下车。"));
    EXPECT_EQ(n.alertAction, QStringLiteral("打开"));
    EXPECT_EQ(n.soundName, QStringLiteral("tolvo.mp3"));
    // The icon badge was set to 2 just before, so the notification is expected to carry one more.
    EXPECT_EQ(n.applicationIconBadgeNumber, 3);
    EXPECT_EQ(n.userInfo.value(QStringLiteral("kActivityNearByTotal")).toString(), n.alertBody);
    EXPECT_FALSE(app.isOffStationArmed());
    EXPECT_FALSE(app.needBackgroundExec());
    EXPECT_EQ(app.offID(), 0);  // no screen opened from now on shows it as armed

    // Exactly at the station and still nothing more happens, because the first firing disarmed the
    // reminder.
    fix(30.0, 120.0);  // at the station now: nothing more
    EXPECT_EQ(screen.keyWords.size(), 1);
    EXPECT_EQ(notifications.scheduled.size(), 1);
    EXPECT_EQ(sounds.vibrations(), 1);
    EXPECT_EQ(AlertView::visibleAlertViews().size(), 1);
}

TEST_F(PositionReminderTest, DisarmingAndNamelessReminders)
{
    kavriAppDelegate& app = launchAtHome();
    UserDefaults::standard().setInteger(QStringLiteral("notify"), 3);  // 0 m: only the station itself
    app.notifyWithoffId(7, 30.0f, 120.0f, QStringLiteral("东门"));
    app.notifyWithoffId(0, 30.0f, 120.0f, QStringLiteral("东门"));  // id 0 disarms all of it
    EXPECT_FALSE(app.isOffStationArmed());
    // With the reminder disarmed, going to the background is expected to start no keep-alive.
    application.enterBackground();
    EXPECT_FALSE(app.isKeepAliveRunning());
    application.enterForeground();
    fix(30.0, 120.0);
    EXPECT_TRUE(notifications.scheduled.isEmpty());

    // Without a name the listener hears of every fix there, but nothing alerts and it stays armed.
    Listener screen;
    app.delegate = &screen;
    // Armed under id 8 but with an empty name, which the test expects to report fixes only, with
    // no alert, sound or notification.
    app.notifyWithoffId(8, 30.0f, 120.0f, QString());
    fix(latitudeNorthOf(30.0, 1), 120.0);  // 1 m off: "notify" 3 means exactly there
    EXPECT_TRUE(screen.keyWords.isEmpty());
    fix(30.0, 120.0);
    fix(30.0, 120.0);
    EXPECT_EQ(screen.keyWords, (QStringList{QStringLiteral("location"), QStringLiteral("location")}));
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
    EXPECT_TRUE(notifications.scheduled.isEmpty());
    EXPECT_EQ(sounds.vibrations(), 0);
    EXPECT_TRUE(app.isOffStationArmed());
    // `screen` is a local that dies at the end of the test while the app lives on, so the raw
    // delegate pointer is cleared first.
    app.delegate = nullptr;
}

TEST_F(PositionReminderTest, NoFixTakesTheCityCentreWithoutGeocoding)
{
    kavriAppDelegate& app = launchAtHome();
    Listener screen;
    app.locationUpdateCallbackDelegate = &screen;
    EXPECT_FALSE(app.isGetLoc());
    // Before any fix, both coordinates read 1.0 rather than a real position.
    EXPECT_EQ(app.lat(), 1.0);
    EXPECT_EQ(app.lon(), 1.0);

    // A (0, 0) fix is expected to be replaced by the stored city's centre.
    locations.last()->deliverFix(0, 0);
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
    ASSERT_TRUE(city.has_value());
    ASSERT_EQ(city->pos.size(), 2);
    // The test reads `pos` as longitude at index 0 and latitude at index 1, and compares with a
    // tolerance of 1e-4 degrees.
    EXPECT_NEAR(app.lon(), city->pos.at(0).toDouble(), 1e-4);
    EXPECT_NEAR(app.lat(), city->pos.at(1).toDouble(), 1e-4);
    EXPECT_TRUE(app.isGetLoc());  // the centre counts as a position
    EXPECT_EQ(screen.locations, 1);
    EXPECT_EQ(geocodings(), 0);
    EXPECT_FALSE(app.isGettingLocationCityName());
}

TEST_F(PositionReminderTest, LocatedCityIsAskedAgainAfterAnErrorAndOncePerPlaceWithoutACity)
{
    kavriAppDelegate& app = launchAtHome();
    FakeClock clock;
    ScopedService<Clock> useClock{clock};
    Listener screen;
    app.locationUpdateCallbackDelegate = &screen;
    const QString cityName = sim->city().name;  // as the city list has it

    fix(30.1, 120.1);
    EXPECT_TRUE(app.isGettingLocationCityName());
    ASSERT_EQ(geocodings(), 1);
    EXPECT_EQ(maps.geocoders.last()->asked.last().point, GeoCoordinateMake(30.1, 120.1));
    // The same place while the first question is still open must not start a second one.
    fix(30.1, 120.1);  // still running: no second request
    EXPECT_EQ(geocodings(), 1);

    // An error: nothing is told. Fixes during the pause after it ask nothing, however many; the
    // first fix after it asks again where the rider is.
    answerGeocoding(QString(), QString(), MapSearchResultNotFound);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.isGettingLocationCityName(); }));
    EXPECT_TRUE(screen.cityNames.isEmpty());
    // 120 fixes that move up to 880 m north in 110 m steps ((fixes % 9) * 110) still ask nothing
    // during the pause, so distance does not cut it short.
    for (int fixes = 0; fixes < 120; ++fixes)
        fix(latitudeNorthOf(30.1, (fixes % 9) * 110.0), 120.1);
    EXPECT_EQ(geocodings(), 1);
    // Two seconds on the fake clock ends the pause after the first error.
    clock.advanceSeconds(2);
    fix(30.1, 120.1);
    ASSERT_EQ(geocodings(), 2);

    // Neither part names a city of the list: told "none"; asked again only after a move, however
    // long the rider stays.
    answerGeocoding(QStringLiteral("南岭区"), QStringLiteral("南岭市"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.isGettingLocationCityName(); }));
    EXPECT_EQ(screen.cityNames, QStringList{QString()});
    EXPECT_TRUE(app.currentLocationCity().isEmpty());
    clock.advanceSeconds(600);
    // 600 s later and 500 m away is still not enough to ask again after a "none" answer; at 1500 m
    // it asks.
    fix(latitudeNorthOf(30.1, 500), 120.1);
    EXPECT_EQ(geocodings(), 2);
    fix(latitudeNorthOf(30.1, 1500), 120.1);
    ASSERT_EQ(geocodings(), 3);

    // The district is unknown, the city matches without its "市"; found once for the run.
    answerGeocoding(QStringLiteral("东湖区"), cityName + QStringLiteral("市"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.isGettingLocationCityName(); }));
    EXPECT_EQ(app.currentLocationCity(), cityName);
    EXPECT_EQ(screen.cityNames.last(), cityName);
    clock.advanceSeconds(600);
    // Once a city is found, a fix 600 s later and about a degree away in both directions asks
    // nothing more.
    fix(31.1, 121.1);
    EXPECT_EQ(geocodings(), 3);

    // The selected name carries the "市" suffix while the located city does not, and the two are
    // still expected to count as the same city.
    app.setCurrenSelectedCityName(cityName + QStringLiteral("市"));
    EXPECT_TRUE(app.isSameCity());
    app.setCurrenSelectedCityName(QString());
    EXPECT_FALSE(app.isSameCity());
}

TEST_F(PositionReminderTest, AGeocodingThatCannotStartIsTriedAgain)
{
    kavriAppDelegate& app = launchAtHome();
    int made = 0;
    // Every geocoder this factory makes refuses to start, so each fix needs a fresh one; `made`
    // counting 2 shows a failed start leaves no open request behind.
    ReverseGeocoder::setFactory([&made] {
        ++made;
        auto g = std::make_unique<FakeReverseGeocoder>();
        g->refuses = true;
        return std::unique_ptr<ReverseGeocoder>(std::move(g));
    });
    fix(30.1, 120.1);
    EXPECT_FALSE(app.isGettingLocationCityName());
    fix(30.1, 120.1);
    EXPECT_EQ(made, 2);
}

TEST_F(PositionReminderTest, UrlSchemeStoresTheCallerAndAnnouncesIt)
{
    kavriAppDelegate& app = launch();
    QObject observer;
    int posted = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("caller"),
                                                    [&](const Notification&) { ++posted; });
    // Only a value after `wakeupid=` in the host part is taken, and the trailing `&x=1` is
    // dropped; each accepted value posts "caller" once.
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("kavri://wakeupid=abc&x=1")));
    EXPECT_EQ(app.caller(), QStringLiteral("abc"));
    EXPECT_EQ(posted, 1);
    // A query-form URL, a missing "=" and a value containing a colon are all accepted as opened,
    // yet they change no caller and post nothing.
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("kavri://?wakeupid=1")));
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("kavri://wakeupid")));
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("kavri://wakeupid=javascript:x")));
    EXPECT_EQ(app.caller(), QStringLiteral("abc"));
    EXPECT_EQ(posted, 1);
    // An empty value is still a value: it clears the caller and posts again.
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("kavri://wakeupid=")));
    EXPECT_EQ(app.caller(), QString());
    EXPECT_EQ(posted, 2);
    app.setShareType(1);  // no microblog client here to take a foreign URL
    EXPECT_FALSE(application.openIncomingURL(QStringLiteral("sinaweibosso.123://x")));
    app.setShareType(0);
    // A URL of any other scheme is refused and posts nothing.
    EXPECT_FALSE(application.openIncomingURL(QStringLiteral("https://example.com/")));
    EXPECT_EQ(posted, 2);
}

// A line-at-station screen's refresh timer as the keep-alive sees it.
class RefreshingScreen : public QObject {
public:
    // A repeating timer owned by this object, whose callback only counts refreshes and checks the
    // thread, so its owner's lifetime decides when the timer dies.
    RefreshingScreen()
    {
        timer = Timer::scheduledTimerWithTimeInterval(
            1000.0, this,
            [this] {
                ++refreshes;
                // Once any refresh runs off the application's thread, the flag stays false.
                onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            },
            true);
    }
    Timer* timer = nullptr;
    int refreshes = 0;
    bool onMainThread = true;
};

TEST_F(PositionReminderTest, KeepAliveTicksAtOnceThenEveryIntervalUntilTheForeground)
{
    kavriAppDelegate& app = launch();
    // With a 20 s interval, a refresh seen within the 3 s wait below can only be the tick that
    // comes at once.
    kavriAppDelegate::setKeepAliveIntervalForTesting(20.0);

    // Nothing armed, no screen refreshing: no background work at all.
    application.enterBackground();
    EXPECT_TRUE(application.backgroundTasks().isEmpty());
    EXPECT_FALSE(app.isKeepAliveRunning());
    application.enterForeground();

    // Armed: the first tick comes at once, long before the interval is over.
    RefreshingScreen screen;
    app.setBusArrayNotifyTimer(screen.timer);
    app.notifyWithoffId(5, 30.0f, 120.0f, QStringLiteral("东门"));
    application.enterBackground();
    EXPECT_TRUE(app.needBackgroundExec());
    EXPECT_TRUE(app.isKeepAliveRunning());
    EXPECT_EQ(application.backgroundTasks().size(), 1);
    EXPECT_EQ(application.backgroundTasks().first(), app.backgroundTask());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.refreshes >= 1; }, 3000));
    // The extra 200 ms shows that no second tick follows the first one early.
    TestSupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(screen.refreshes, 1);
    application.enterForeground();
    EXPECT_TRUE(application.backgroundTasks().isEmpty());

    // Then one tick every interval, each on the main thread.
    kavriAppDelegate::setKeepAliveIntervalForTesting(0.05);
    application.enterBackground();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.refreshes >= 5; }));
    EXPECT_TRUE(screen.onMainThread);

    application.setApplicationIconBadgeNumber(3);
    application.enterForeground();
    EXPECT_FALSE(app.isKeepAliveRunning());
    EXPECT_TRUE(application.backgroundTasks().isEmpty());
    // Coming to the foreground is expected to reset the badge that was set to 3 just before.
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(badge.updates().last(), (FakeLauncherBadge::Update{0, false}));
    const int refreshes = screen.refreshes;
    // The refresh count stays fixed for 400 ms after the foreground, so the keep-alive has stopped
    // firing the timer.
    TestSupport::waitUntil([] { return false; }, 400);
    EXPECT_EQ(screen.refreshes, refreshes);
    EXPECT_TRUE(app.needBackgroundExec());  // the foreground leaves it as it was
}

TEST_F(PositionReminderTest, AClosedScreensTimerIsNeverFiredAndExpiryEndsTheWork)
{
    kavriAppDelegate& app = launch();
    kavriAppDelegate::setKeepAliveIntervalForTesting(0.05);
    auto screen = std::make_unique<RefreshingScreen>();
    // The `QPointer` becomes null when the timer is destroyed, which lets the test see it die
    // together with its screen.
    const QPointer<Timer> timer = screen->timer;
    app.setBusArrayNotifyTimer(screen->timer);
    app.setNeedBackgroundExec(true);
    screen.reset();  // the screen closes while the delegate still holds its timer
    EXPECT_TRUE(timer.isNull());
    // The delegate must stop holding the destroyed timer as well, or its keep-alive ticks would
    // fire a dead object.
    EXPECT_EQ(app.busArrayNotifyTimer(), nullptr);
    application.enterBackground();
    EXPECT_TRUE(app.isKeepAliveRunning());
    TestSupport::waitUntil([] { return false; }, 200);  // ticks run and find nothing to fire

    // Expiring the background tasks must end the keep-alive and invalidate the delegate's task
    // handle, not just drop it from the list.
    application.expireBackgroundTasks();
    EXPECT_FALSE(app.isKeepAliveRunning());
    EXPECT_TRUE(application.backgroundTasks().isEmpty());
    EXPECT_EQ(app.backgroundTask(), kBackgroundTaskInvalid);
    application.enterForeground();
}

// The map kit's own geocoder against the simulator's map service.
class LocatedCityOverTheMapServiceTest : public LaunchFixture {};

// The geocoding pause grows after each error: 2 s is enough after the first error but not after
// the second. An unanswered question stays open for 19 s and is found given up 20 s after it was
// asked. A fix 8 s later asks again, and by then the service has no faults and answers with the
// city.
TEST_F(LocatedCityOverTheMapServiceTest, ErrorsAndUnansweredQuestionsAreAskedAgainUntilTheCityIsFound)
{
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(reachesHome());
    FakeClock clock;
    ScopedService<Clock> useClock{clock};
    Listener screen;
    app.locationUpdateCallbackDelegate = &screen;
    const citysim::Stop& stop = sim->city().stops.first();  // a street of the city
    const auto fixAtStop = [&] { locations.last()->deliverFix(stop.lat, stop.lon); };
    const auto asked = [&] { return requests("geocode").size(); };
    const auto answered = [&] { return TestSupport::waitUntil([&] { return !app.isGettingLocationCityName(); }); };

    sim->faults().set(QStringLiteral("geocode"), {citysim::FaultKind::Http500, 0, QString(), -1});
    fixAtStop();
    ASSERT_TRUE(answered());
    EXPECT_EQ(asked(), 1);
    for (int fixes = 0; fixes < 5; ++fixes)
        fixAtStop();
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(asked(), 1);
    // The fixes above, made within the pause, must ask the service nothing.
    clock.advanceSeconds(2);  // the first pause
    fixAtStop();
    ASSERT_TRUE(answered());
    EXPECT_EQ(asked(), 2);
    clock.advanceSeconds(2);  // the second pause is longer
    fixAtStop();
    EXPECT_FALSE(app.isGettingLocationCityName());

    // A question the service never answers is given up, then asked again after the next pause.
    sim->faults().set(QStringLiteral("geocode"), {citysim::FaultKind::NoAnswer, 0, QString(), -1});
    clock.advanceSeconds(2);
    fixAtStop();
    // The NoAnswer fault leaves this question open. Faults are cleared next, so only a later
    // question can be answered.
    EXPECT_TRUE(app.isGettingLocationCityName());
    sim->faults().clearAll();
    clock.advanceSeconds(19);
    fixAtStop();
    EXPECT_TRUE(app.isGettingLocationCityName());
    clock.advanceSeconds(1);
    fixAtStop();
    EXPECT_FALSE(app.isGettingLocationCityName());
    clock.advanceSeconds(8);
    fixAtStop();
    ASSERT_TRUE(answered());
    EXPECT_EQ(app.currentLocationCity(), sim->city().name);
    EXPECT_EQ(screen.cityNames, QStringList{sim->city().name});
}

class GalleryReminder : public PositionReminderTest {};

TEST_F(GalleryReminder, OffStationAlert)
{
    kavriAppDelegate& app = launchAtHome();
    const citysim::City& city = sim->city();
    // Arms the fourth stop of the first line and delivers a fix exactly there, so the alert is the
    // one the screenshot captures.
    const citysim::Stop& stop = city.stops.at(city.lines.first().stops.at(3));
    app.notifyWithoffId(stop.id, float(stop.lat), float(stop.lon), city.groups.at(stop.group).name);
    fix(stop.lat, stop.lon);
    ASSERT_EQ(AlertView::visibleAlertViews().size(), 1);
    TestSupport::waitUntil([] { return false; }, 400);  // the alert has faded in
    UIDriver ui(app.window());
    ui.saveScreenshot(QStringLiteral("reminder_alert"));
}

}  // namespace

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTimeZone>
#include <QWindow>

#include "Classes/App/CommonUtils.h"
#include "LaunchFixture.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/testing/FakeLauncherBadge.h"
#include "Platform/Media/DesktopNotifications.h"
#include "Platform/Media/testing/FakeDesktopNotificationService.h"
#include "Platform/Media/testing/FakeSystemSounds.h"
#include "Platform/UI/AlertView.h"
#include "tools/citysim/NmeaDrive.h"

namespace {

// Hears the reminder as the line-at-station screen would, noting where the rider was then.
class RiderScreen : public QObject, public CallBackDelegate {
public:
    explicit RiderScreen(kavriAppDelegate& app) : _app(app) {}
    void callBackWithKeyWord(const QString& keyWord) override
    {
        if (keyWord == QLatin1String("location"))
            firedAt.append({_app.lat(), _app.lon()});
    }
    QList<std::pair<double, double>> firedAt;

private:
    kavriAppDelegate& _app;
};

void hideWindows()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Window && window->isVisible())
            window->hide();
    }
}

// The whole app: the simulator's city, the drive replayed from its NMEA log as the device's
// position, the desktop's own application state, notifications and sounds.
class ReminderDriveTest : public LaunchFixture {
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        LocationService::setFactory({});  // the real service, replaying the log
        Application::setShared(nullptr);  // the desktop's application: the window decides
    }
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
        LaunchFixture::TearDown();
    }

    FakeDesktopNotificationService desktop;
    FakeSystemSounds sounds;
    FakeLauncherBadge badge;
    ScopedService<DesktopNotificationService> useDesktop{desktop};
    ScopedService<SystemSounds> useSounds{sounds};
    ScopedService<LauncherBadge> useBadge{badge};
};

TEST_F(ReminderDriveTest, HiddenWindowRidingToTheArmedStationNotifiesAndAlertsExactlyOnce)
{
    const citysim::City& city = sim->city();
    const QList<int>& stops = city.lines.first().stops;
    ASSERT_GE(stops.size(), 6);
    const citysim::Stop& station = city.stops.at(stops.at(3));
    const citysim::Stop& later = city.stops.at(stops.at(5));

    // The drive, at a speed that passes a stop every second or two of replay, after a short
    // wait at the first stop while the rider arms the reminder.
    double length = 0;
    for (int i = 0; i + 1 < 6; ++i) {
        const citysim::Stop& a = city.stops.at(stops.at(i));
        const citysim::Stop& b = city.stops.at(stops.at(i + 1));
        length += CommonUtils::getDisFromLat1(a.lat, a.lon, b.lat, b.lon);
    }
    const QString drivePath = home.path() + QStringLiteral("/drive.nmea");
    QFile drive(drivePath);
    ASSERT_TRUE(drive.open(QIODevice::WriteOnly));
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc());
    drive.write(citysim::nmeaDrive(city, start, length / 5.0, 1));
    drive.close();
    Config config = sim->appConfig();
    config.set(Config::kNmeaLog, drivePath);
    Config::setShared(config);

    delegate = std::make_unique<kavriAppDelegate>();
    kavriAppDelegate& app = *delegate;
    Application::sharedApplication().launch(delegate.get());
    ASSERT_TRUE(reachesHome());
    RiderScreen screen(app);
    app.delegate = &screen;
    app.notifyWithoffId(stops.at(3), float(station.lat), float(station.lon),
                        city.groups.at(station.group).name);  // "notify" unset: within 100 m
    hideWindows();
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return Application::sharedApplication().applicationState() == ApplicationState::Background; }));
    EXPECT_TRUE(app.isKeepAliveRunning());

    // Ride on, two stops past the station.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return CommonUtils::getDisFromLat1(app.lat(), app.lon(), later.lat, later.lon) < 1.0; }, 20000));
    TestSupport::waitUntil([] { return false; }, 100);

    ASSERT_EQ(screen.firedAt.size(), 1);
    const double metres = CommonUtils::getDisFromLat1(screen.firedAt.first().first, screen.firedAt.first().second,
                                                      station.lat, station.lon);
    EXPECT_LE(metres, 100.0);  // not before the rider got there
    ASSERT_EQ(desktop.shown().size(), 1);
    EXPECT_EQ(desktop.shown().first().body, QStringLiteral("您设置的下车站到了,请准备下车。"));
    EXPECT_EQ(sounds.played.size(), 2);  // the vibration and the app's chime
    EXPECT_EQ(sounds.vibrations(), 1);
    EXPECT_EQ(Application::sharedApplication().applicationIconBadgeNumber(), 1);
    const QList<AlertView*> alerts = AlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->message(),
              QStringLiteral("您设置的下车站:【%1】到了,请准备.").arg(city.groups.at(station.group).name));
    EXPECT_FALSE(app.isOffStationArmed());

    // The rider chooses the notification: the app receives it and clears the badge.
    desktop.shown().first().onDefaultAction();
    EXPECT_EQ(Application::sharedApplication().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(badge.updates().last(), (FakeLauncherBadge::Update{0, false}));
}

}  // namespace

/*
 * Tests how local notifications and system sounds behave on the desktop. DesktopNotifications
 * hands a scheduled notification to the application's delegate while the app is active. In the
 * background it shows the notification instead, either in its own shown() list or through a
 * DesktopNotificationService, raises the badge, and plays the sound through SystemSounds. Each
 * test installs fakes with ScopedService so the shared services resolve to them for that scope.
 * Delivery comes after the call returns, so results are polled with TestSupport::waitUntil.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QObject>

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/testing/FakeApplication.h"
#include "Platform/Core/DBusLauncherBadge.h"
#include "Platform/Media/DBusNotificationService.h"
#include "Platform/Media/DesktopNotifications.h"
#include "Platform/Media/DesktopSystemSounds.h"
#include "Platform/Media/testing/FakeDesktopNotificationService.h"
#include "Platform/Media/testing/FakeLocalNotifications.h"
#include "Platform/Media/testing/FakeSystemSounds.h"
#include "tests/support/TestSupport.h"

namespace {

// Collects the alert body of each notification the application passes to its delegate, in arrival
// order, so a test can tell whether the delegate or the desktop got it.
class NotificationListener : public QObject, public ApplicationDelegate {
public:
    QStringList received;
    void applicationDidReceiveLocalNotification(Application*, const LocalNotification& n) override
    {
        received << n.alertBody;
    }
};

// Every reminder has the same action label and sound file, so tests vary only the body and the
// badge; the sound fakes later report the file as "tolvo.mp3".
LocalNotification reminder(const QString& body, int badge)
{
    LocalNotification n;
    n.alertBody = body;
    n.alertAction = QStringLiteral("打开");
    n.soundName = QStringLiteral("tolvo.mp3");
    n.applicationIconBadgeNumber = badge;
    return n;
}

TEST(DesktopNotificationsTest, DeliveredAsAPhoneDoesInTheForegroundAndTheBackground)
{
    FakeApplication app;
    NotificationListener delegate;
    FakeSystemSounds sounds;
    // Each ScopedService makes the matching shared() service return the given object until the
    // scope ends; the last test shows this for LocalNotifications and SystemSounds.
    ScopedService<Application> useApp(app);
    ScopedService<SystemSounds> useSounds(sounds);
    app.launch(&delegate);
    // Passing false keeps shown notifications in the object's own shown() list; the default
    // constructor in the next test hands them to the installed DesktopNotificationService instead.
    DesktopNotifications notifications(/*useDesktopService=*/false);

    // Active: the delegate gets it; nothing shown, no badge, no sound.
    notifications.scheduleLocalNotification(reminder(QStringLiteral("车辆即将到站,请准备上车"), 1));
    // This is an ASSERT because the checks below mean nothing if the delegate never received the
    // notification.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !delegate.received.isEmpty(); }));
    EXPECT_TRUE(notifications.shown().isEmpty());
    // The notification asked for badge 1, but an active app keeps the badge at 0.
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(sounds.played.isEmpty());

    // Background: shown, badge raised, the app's sound played.
    app.enterBackground();
    notifications.scheduleLocalNotification(reminder(QStringLiteral("您设置的下车站到了,请准备下车。"), 2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !notifications.shown().isEmpty(); }));
    EXPECT_EQ(notifications.shown().first().alertBody, QStringLiteral("您设置的下车站到了,请准备下车。"));
    EXPECT_EQ(app.applicationIconBadgeNumber(), 2);
    // The sound is created once, under its full file name.
    EXPECT_EQ(sounds.created, (QStringList{"tolvo.mp3"}));
    EXPECT_EQ(sounds.played.size(), 1);
    // The count is still 1, so the background notification never went to the delegate.
    EXPECT_EQ(delegate.received.size(), 1);
}

TEST(DesktopNotificationsTest, TheDesktopServiceGetsBodyActionAndSoundAndTheAppPlaysWhatItCannot)
{
    FakeApplication app;
    FakeSystemSounds sounds;
    FakeDesktopNotificationService desktop;
    NotificationListener delegate;
    ScopedService<Application> useApp(app);
    ScopedService<SystemSounds> useSounds(sounds);
    ScopedService<DesktopNotificationService> useDesktop(desktop);
    app.launch(&delegate);
    app.enterBackground();
    DesktopNotifications notifications;

    notifications.scheduleLocalNotification(reminder(QStringLiteral("您设置的下车站到了,请准备下车。"), 1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return desktop.shown().size() == 1; }));
    const DesktopNotificationService::Request shown = desktop.shown().first();
    EXPECT_EQ(shown.body, QStringLiteral("您设置的下车站到了,请准备下车。"));
    // The action list holds the "default" key followed by the notification's alertAction label.
    EXPECT_EQ(shown.actions, (QStringList{QStringLiteral("default"), QStringLiteral("打开")}));
    // The hint is a path to a file that exists and ends in the sound's name, so a desktop that
    // plays sounds can play it directly.
    const QString soundFile = shown.hints.value(QStringLiteral("sound-file")).toString();
    EXPECT_TRUE(soundFile.endsWith(QStringLiteral("/tolvo.mp3"))) << soundFile.toStdString();
    EXPECT_TRUE(QFileInfo::exists(soundFile));
    EXPECT_EQ(sounds.played.size(), 1);  // this desktop plays no sounds: the app does
    ASSERT_TRUE(shown.onDefaultAction);
    // Calling the request's default-action callback is how a notification the rider picks reaches
    // the delegate, even while the app is in the background.
    shown.onDefaultAction();  // the rider chooses it: the app receives it
    EXPECT_EQ(delegate.received, QStringList{QStringLiteral("您设置的下车站到了,请准备下车。")});

    // A desktop that plays the hinted sound itself: the app stays quiet, so it is heard once.
    desktop.servicePlaysSounds = true;
    notifications.scheduleLocalNotification(reminder(QStringLiteral("again"), 2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return desktop.shown().size() == 2; }));
    // The count stays at 1 rather than 2, so the sound was heard once, from the desktop.
    EXPECT_EQ(sounds.played.size(), 1);

    // A notification without a sound carries no hint.
    LocalNotification silent = reminder(QStringLiteral("silent"), 3);
    // With soundName empty, no sound-file hint is added.
    silent.soundName.clear();
    notifications.scheduleLocalNotification(silent);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return desktop.shown().size() == 3; }));
    EXPECT_FALSE(desktop.shown().last().hints.contains(QStringLiteral("sound-file")));
}

TEST(DesktopNotificationsTest, WithoutASessionBusTheRealServiceFailsQuietly)
{
    // Both variables are cleared so that no session bus can be found. They are restored only if
    // they were non-empty, so a variable that was unset stays unset.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    DBusNotificationService service;
    DesktopNotificationService::Request request;
    request.body = QStringLiteral("x");
    EXPECT_FALSE(service.notify(request));
    EXPECT_FALSE(service.playsSounds());
    // With no bus, the badge update must return without crashing.
    DBusLauncherBadge().update(3, true);  // nothing to tell, nothing breaks
    if (!saved.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    if (!savedRuntime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST(DesktopSystemSoundsTest, TheAppsChimePlaysOrFailsQuietlyWithoutAnAudioDevice)
{
    DesktopSystemSounds sounds;
    const SystemSoundID chime = sounds.createSystemSoundWithResource(QStringLiteral("tolvo"), QStringLiteral("mp3"));
    // An id of 0 means the resource was not found, as the missing-resource test shows.
    ASSERT_NE(chime, 0u);
    // "tolvo.mp3" with no type names the same resource as "tolvo" plus "mp3", so it gets the same
    // id back.
    EXPECT_EQ(sounds.createSystemSoundWithResource(QStringLiteral("tolvo.mp3"), QString()), chime);
    sounds.playAlertSound(chime);
    sounds.playAlertSound(chime);  // again at once: starts over
    // The predicate is always false, so this just runs the event loop for 300 ms while playback
    // starts or fails. A missing audio device still leaves unplayable() empty.
    TestSupport::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(sounds.unplayable().isEmpty());
}

TEST(DesktopNotificationsTest, AFutureFireDateWaitsForIt)
{
    FakeApplication app;
    FakeSystemSounds sounds;
    ScopedService<Application> useApp(app);
    ScopedService<SystemSounds> useSounds(sounds);
    app.launch(nullptr);
    app.enterBackground();
    DesktopNotifications notifications(false);
    LocalNotification later = reminder(QStringLiteral("later"), 0);
    // The fire date is one second ahead. The 50 ms check below must find nothing shown, and the
    // second wait must then see the notification appear.
    later.fireDate = QDateTime::currentDateTime().addMSecs(1000);
    notifications.scheduleLocalNotification(later);
    TestSupport::waitUntil([] { return false; }, 50);
    EXPECT_TRUE(notifications.shown().isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return notifications.shown().size() == 1; }));
}

TEST(DesktopSystemSoundsTest, VibrationIsCountedAndMissingResourcesMakeNoSound)
{
    DesktopSystemSounds sounds;
    // The vibrate id counts as a vibration through either play call, giving 2. The id 1002 has no
    // resource, so it is listed as unplayable.
    sounds.playSystemSound(SystemSounds::kSystemSoundVibrate);
    sounds.playAlertSound(SystemSounds::kSystemSoundVibrate);
    sounds.playSystemSound(1002);
    EXPECT_EQ(sounds.vibrationCount(), 2);
    EXPECT_EQ(sounds.unplayable(), (QList<SystemSoundID>{1002}));
    EXPECT_EQ(sounds.createSystemSoundWithResource(QStringLiteral("no-such-sound"), QStringLiteral("mp3")), 0u);
}

TEST(MediaFakesTest, RecordWhatTheAppAsksFor)
{
    FakeLocalNotifications notifications;
    FakeSystemSounds sounds;
    ScopedService<LocalNotifications> useNotifications(notifications);
    ScopedService<SystemSounds> useSounds(sounds);
    LocalNotifications::shared().scheduleLocalNotification(reminder(QStringLiteral("x"), 1));
    SystemSounds::shared().playSystemSound(SystemSounds::kSystemSoundVibrate);
    SystemSounds::shared().playAlertSound(
        SystemSounds::shared().createSystemSoundWithResource(QStringLiteral("tolvo"), QStringLiteral("mp3")));
    ASSERT_EQ(notifications.scheduled.size(), 1);
    EXPECT_EQ(notifications.scheduled.first().alertAction, QStringLiteral("打开"));
    EXPECT_EQ(sounds.vibrations(), 1);
    EXPECT_EQ(sounds.created, (QStringList{"tolvo.mp3"}));
    // The last sound played is the created one, and the fake is expected to have handed it the id
    // 100000.
    EXPECT_EQ(sounds.played.last(), 100000u);
}

}  // namespace

/*
 * Delivers local notifications at their fire date, as a phone would. scheduleLocalNotification()
 * hops to the main thread and delivers at once or after a single-shot timer. deliver() then hands
 * the notification to the app if it is active. Otherwise it sets the badge, records the
 * notification in _shown, offers it to the desktop service and plays the sound unless that service
 * plays it. _shown is read and written only under _mutex.
 */
#include "Platform/Media/DesktopNotifications.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include "Platform/Core/AppResources.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Core/SystemApplication.h"
#include "Platform/Media/DesktopNotificationService.h"
#include "Platform/Media/SystemSounds.h"


DesktopNotifications::DesktopNotifications(bool useDesktopService) : _useDesktopService(useDesktopService) {}

void DesktopNotifications::scheduleLocalNotification(const LocalNotification& notification)
{
    // Reading the clock and starting the timer inside the main-thread hop keeps the wait and the
    // delivery on the main thread.
    Dispatch::toMainThread(this, [this, notification] {
        const QDateTime now = Clock::shared().now();
        // An invalid fire date or one already past gives wait <= 0 and delivers at once; a fire
        // date 90 s ahead waits 90000 ms.
        const qint64 wait = notification.fireDate.isValid() ? now.msecsTo(notification.fireDate) : 0;
        if (wait <= 0)
            deliver(notification);
        else
            QTimer::singleShot(std::chrono::milliseconds(wait), this, [this, notification] { deliver(notification); });
    });
}

QList<LocalNotification> DesktopNotifications::shown() const
{
    QMutexLocker lock(&_mutex);
    return _shown;
}

void DesktopNotifications::deliver(const LocalNotification& notification)
{
    Application& app = Application::sharedApplication();
    // An active app receives the notification directly, with no badge, record, desktop bubble or
    // sound.
    if (app.applicationState() == ApplicationState::Active) {
        app.receiveLocalNotification(notification);
        return;
    }
    // A badge number of zero or less leaves the current badge as it is.
    if (notification.applicationIconBadgeNumber > 0)
        app.setApplicationIconBadgeNumber(notification.applicationIconBadgeNumber);
    const QString soundPath
        = notification.soundName.isEmpty() ? QString() : AppResources::pathForResource(notification.soundName);
    {
        QMutexLocker lock(&_mutex);
        _shown.append(notification);
    }
    // The order matters. With the service disabled, nothing is shown and nothing is asked.
    // playsSounds() is asked only after the desktop accepted the notification, so a refused
    // notification still gets its sound from the app.
    const bool desktopPlays
        = _useDesktopService && showOnDesktop(notification, soundPath) && DesktopNotificationService::shared().playsSounds();
    // The desktop's service plays the sound itself where it can; otherwise the app does.
    if (!soundPath.isEmpty() && !desktopPlays) {
        SystemSounds& sounds = SystemSounds::shared();
        // A zero id means no sound could be made from the resource, and nothing plays.
        if (const SystemSoundID sound = sounds.createSystemSoundWithResource(notification.soundName, QString()))
            sounds.playAlertSound(sound);
    }
}

bool DesktopNotifications::showOnDesktop(const LocalNotification& notification, const QString& soundPath)
{
    DesktopNotificationService::Request request;
    request.appName = QGuiApplication::applicationDisplayName();
    request.summary = request.appName;
    request.body = notification.alertBody;
    if (!notification.alertAction.isEmpty())
        request.actions = QStringList{QStringLiteral("default"), notification.alertAction};
    if (!soundPath.isEmpty())
        request.hints.insert(QStringLiteral("sound-file"), soundPath);
    // Choosing it opens the app, which then receives the notification, as on a phone.
    QPointer<DesktopNotifications> guard(this);
    request.onDefaultAction = [guard, notification] {
        if (!guard)
            return;
        SystemApplication::bringWindowsForward();
        Application::sharedApplication().receiveLocalNotification(notification);
    };
    return DesktopNotificationService::shared().notify(request);
}

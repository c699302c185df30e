#include "Platform/Media/DesktopNotifications.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QTimer>

#include "Platform/Core/Application.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Media/SystemSounds.h"

#ifdef APP_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

DesktopNotifications::DesktopNotifications(bool useDesktopService) : _useDesktopService(useDesktopService) {}

void DesktopNotifications::scheduleLocalNotification(const LocalNotification& notification)
{
    Dispatch::toMainThread(this, [this, notification] {
        const QDateTime now = Clock::shared().now();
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
    if (app.applicationState() == ApplicationState::Active) {
        app.receiveLocalNotification(notification);
        return;
    }
    if (notification.applicationIconBadgeNumber > 0)
        app.setApplicationIconBadgeNumber(notification.applicationIconBadgeNumber);
    if (!notification.soundName.isEmpty()) {
        SystemSounds& sounds = SystemSounds::shared();
        if (const SystemSoundID sound = sounds.createSystemSoundWithResource(notification.soundName, QString()))
            sounds.playAlertSound(sound);
    }
    {
        QMutexLocker lock(&_mutex);
        _shown.append(notification);
    }
    if (_useDesktopService)
        showOnDesktop(notification);
}

bool DesktopNotifications::showOnDesktop(const LocalNotification& notification)
{
#ifdef APP_HAVE_DBUS
    static const QString service = QStringLiteral("org.freedesktop.Notifications");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                                       service, QStringLiteral("Notify"));
    const QString appName = QGuiApplication::applicationDisplayName();
    // app name, replaces id, icon, summary, body, actions, hints, time-out (server's default)
    call << appName << quint32(0) << QString() << appName << notification.alertBody << QStringList() << QVariantMap()
         << qint32(-1);
    return bus.send(call);
#else
    Q_UNUSED(notification);
    return false;
#endif
}

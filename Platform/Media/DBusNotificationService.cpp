#include "Platform/Media/DBusNotificationService.h"

#include <QMutexLocker>

#include "Platform/Core/SessionBus.h"

#ifdef APP_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#endif

namespace {

#ifdef APP_HAVE_DBUS
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The session bus when it has the notification service; nothing otherwise.
std::optional<QDBusConnection> serviceBus()
{
    if (!SessionBus::exists())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return std::nullopt;
    return bus;
}
#endif

}  // namespace

bool DBusNotificationService::notify(const Request& request)
{
#ifdef APP_HAVE_DBUS
    std::optional<QDBusConnection> bus = serviceBus();
    if (!bus)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, time-out (the server's own)
    call << request.appName << quint32(0) << QString() << request.summary << request.body << request.actions
         << request.hints << qint32(-1);
    return bus->send(call);
#else
    Q_UNUSED(request);
    return false;
#endif
}

bool DBusNotificationService::playsSounds()
{
    QMutexLocker lock(&_mutex);
    if (_playsSounds)
        return *_playsSounds;
    bool plays = false;
#ifdef APP_HAVE_DBUS
    if (std::optional<QDBusConnection> bus = serviceBus()) {
        const QDBusMessage call
            = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities"));
        const QDBusReply<QStringList> reply = bus->call(call, QDBus::Block, 2000);
        plays = reply.isValid() && reply.value().contains(QStringLiteral("sound"));
    }
#endif
    _playsSounds = plays;
    return plays;
}

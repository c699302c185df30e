/*
 * Shows notifications through org.freedesktop.Notifications and routes the rider's choice back to
 * the app. Every call first checks that a session bus exists and that the service is registered
 * there. Without APP_HAVE_DBUS, notify() and playsSounds() answer false. A notification with a
 * default action is sent asynchronously, so the id in the reply can key the action in
 * _defaultActions. The ActionInvoked and NotificationClosed handlers then take or drop that entry.
 */
#include "Platform/Media/DBusNotificationService.h"

#include <QMutexLocker>

#include "Platform/Core/SessionBus.h"

#ifdef APP_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#endif

namespace {

#ifdef APP_HAVE_DBUS
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The session bus when it has the notification service; nothing otherwise.
std::optional<QDBusConnection> serviceBus()
{
    // Returns before touching QDBusConnection when SessionBus reports no session bus.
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
    // Without an action no id is needed, so the message goes out without waiting for a reply.
    if (!request.onDefaultAction)
        return bus->send(call);
    // The signals are connected before the call is sent, so the handlers exist by the time the
    // service can report a choice.
    listenForAnswers();
    // The service answers with the notification's id, which its later signals name.
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, action = request.onDefaultAction](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                // An error reply stores nothing, so that notification's action can never run.
                if (reply.isValid())
                    _defaultActions.insert(reply.value(), action);
                finished->deleteLater();
            });
    return true;
#else
    Q_UNUSED(request);
    return false;
#endif
}

void DBusNotificationService::listenForAnswers()
{
#ifdef APP_HAVE_DBUS
    if (_listening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only the ActionInvoked connection sets _listening, so if that connect fails, the next
    // notification with an action tries again.
    _listening = bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                             SLOT(actionInvoked(uint, QString)));
    bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
#endif
}

void DBusNotificationService::actionInvoked(uint id, const QString& actionKey)
{
    // Only the default action runs a callback; other action keys are ignored.
    if (actionKey != QLatin1String("default"))
        return;
    // take() removes the entry, so a repeated ActionInvoked for the same id runs nothing.
    const std::function<void()> action = _defaultActions.take(id);
    if (action)
        action();
}

void DBusNotificationService::notificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    // Any close reason drops the action, so dismissed notifications do not pile up in the map.
    _defaultActions.remove(id);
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
        // Blocks for at most 2000 ms; a timeout or an error reply is invalid and counts as no
        // sound.
        const QDBusReply<QStringList> reply = bus->call(call, QDBus::Block, 2000);
        plays = reply.isValid() && reply.value().contains(QStringLiteral("sound"));
    }
#endif
    // The answer is cached even when false, so a service that appears later is not asked again.
    _playsSounds = plays;
    return plays;
}

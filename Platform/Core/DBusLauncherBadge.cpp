/*
 * Sends the app's badge count to the desktop launcher as a signal on the session bus. This is
 * built only when D-Bus support is compiled in; otherwise update does nothing.
 */
#include "Platform/Core/DBusLauncherBadge.h"

#include <QVariantMap>

#include "Platform/Core/SessionBus.h"

#ifdef APP_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

DBusLauncherBadge::DBusLauncherBadge(const QString& desktopId) : _appUri(QStringLiteral("application://") + desktopId)
{
}

void DBusLauncherBadge::update(int count, bool visible)
{
#ifdef APP_HAVE_DBUS
    // Together with the connection check below, this makes update a silent no-op whenever no bus
    // can be reached.
    if (!SessionBus::exists())
        return;  // no launcher to tell
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/kavri/launcherentry"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties;
    // The count goes as a 64-bit integer.
    properties.insert(QStringLiteral("count"), qint64(count));
    properties.insert(QStringLiteral("count-visible"), visible);
    signal << _appUri << properties;
    bus.send(signal);
#else
    Q_UNUSED(count);
    Q_UNUSED(visible);
#endif
}

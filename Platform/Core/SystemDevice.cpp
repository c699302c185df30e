/*
 * Answers the device questions with fixed phone-like values. The exception is the install id,
 * which is read from the user defaults and made once when it is missing or is not a UUID.
 */
#include "Platform/Core/SystemDevice.h"

#include <QMutexLocker>
#include <QUuid>

#include "Platform/Core/UserDefaults.h"

#ifndef APP_VERSION
#define APP_VERSION "0"
#endif

QString SystemDevice::systemVersion() const
{
    return QStringLiteral("8.0");
}

QString SystemDevice::model() const
{
    return QStringLiteral("Desktop");
}

QString SystemDevice::carrierNetworkCode() const
{
    return QString();
}

QString SystemDevice::identifierForInstall() const
{
    // The lock covers the read, the creation and the store, so concurrent first calls return the
    // same id.
    QMutexLocker lock(&_mutex);
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QString::fromLatin1(kInstallIdKey);
    const QString stored = defaults.stringForKey(key);
    // A hand-edited or damaged value is replaced rather than sent to the server.
    if (!QUuid::fromString(stored).isNull())
        return stored;
    // Stored in upper case without braces, a form that QUuid::fromString accepts on the next read.
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults.setString(key, made);
    defaults.synchronize();
    return made;
}

QSizeF SystemDevice::screenSize() const
{
    return QSizeF(320, 568);
}

double SystemDevice::screenScale() const
{
    return 2.0;
}

QString SystemDevice::appVersion() const
{
    return QStringLiteral(APP_VERSION);
}

/*
 * Holds the process-wide factory that create() consults, and the delivery path shared by every
 * location service. A fix is stored as lastFix and passed to the delegate only while the service
 * reports itself started.
 */
#include "Platform/Location/LocationService.h"

#include <QMutex>
#include <QMutexLocker>

#include "Platform/Core/Config.h"
#include "Platform/Location/PositioningLocationService.h"

namespace {
QMutex& factoryMutex()
{
    static QMutex mutex;
    return mutex;
}
LocationService::Factory& installedFactory()
{
    static LocationService::Factory factory;
    return factory;
}
}  // namespace

std::unique_ptr<LocationService> LocationService::create()
{
    LocationService::Factory factory;
    {
        QMutexLocker lock(&factoryMutex());
        // The factory is copied under the lock and called after it is released, so a factory that
        // calls setFactory cannot block on this mutex.
        factory = installedFactory();
    }
    if (factory)
        return factory();
    return std::make_unique<PositioningLocationService>(Config::shared().value(Config::kNmeaLog));
}

void LocationService::setFactory(Factory factory)
{
    QMutexLocker lock(&factoryMutex());
    installedFactory() = std::move(factory);
}

LocationService::~LocationService() = default;

void LocationService::deliver(const LocationFix& fix)
{
    if (!isStarted())
        return;
    // An invalid fix also replaces the stored one, so lastFix reads no fix after a source fails.
    _lastFix = fix;
    if (LocationServiceDelegate* d = _delegate.get())
        d->locationServiceDidUpdate(this, fix);
}

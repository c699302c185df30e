#include "Platform/Location/PositioningLocationService.h"

#include <QFile>

#include "Platform/Core/AppModule.h"
#include "Platform/Location/NmeaLog.h"

namespace {

PositionSourceFactory sourceFactory()
{
    static const auto factory = reinterpret_cast<PositionSourceFactory>(
        AppModule::entry(QStringLiteral(APP_POSITIONING_MODULE_NAME), QStringLiteral(APP_POSITIONING_MODULE),
                         APP_POSITION_SOURCE_FACTORY));
    return factory;
}

}  // namespace

PositioningLocationService::PositioningLocationService(const QString& nmeaLogPath) : _nmeaLogPath(nmeaLogPath) {}

PositioningLocationService::~PositioningLocationService() = default;

void PositioningLocationService::start()
{
    if (_started)
        return;
    _started = true;
    if (!_sourceMade) {
        _sourceMade = true;
        _source = makeSource();
    }
    if (_source)
        _source->startUpdates();
    else  // after start() returns, as a real source's answer would come
        QMetaObject::invokeMethod(this, &PositioningLocationService::positionSourceFailed, Qt::QueuedConnection);
}

void PositioningLocationService::stop()
{
    if (!_started)
        return;
    _started = false;
    if (_source)
        _source->stopUpdates();
}

std::unique_ptr<PositionSource> PositioningLocationService::makeSource()
{
    const PositionSourceFactory factory = sourceFactory();
    if (!factory)
        return nullptr;
    if (_nmeaLogPath.isEmpty())
        return std::unique_ptr<PositionSource>(factory(QByteArray(), this));
    // Only what the log holds of real fixes is replayed: a sentence that says it has none or
    // whose position is malformed would be taken as a position. A log with no fix at all
    // (empty, unreadable, or only such sentences) is no source.
    QFile file(_nmeaLogPath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    bool hasFix = false;
    const QByteArray usable = NmeaLog::usableSentences(file.readAll(), &hasFix);
    if (!hasFix || usable.isEmpty())
        return nullptr;
    return std::unique_ptr<PositionSource>(factory(usable, this));
}

void PositioningLocationService::positionSourceUpdated(const LocationFix& fix)
{
    deliver(fix);
}

void PositioningLocationService::positionSourceFailed()
{
    deliver(LocationFix::noFix());
}

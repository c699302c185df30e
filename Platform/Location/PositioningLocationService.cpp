#include "Platform/Location/PositioningLocationService.h"

#include <QBuffer>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

#include "Platform/Location/NmeaLog.h"

PositioningLocationService::PositioningLocationService(const QString& nmeaLogPath) : _nmeaLogPath(nmeaLogPath) {}

PositioningLocationService::~PositioningLocationService()
{
    if (_source)
        _source->stopUpdates();
}

void PositioningLocationService::start()
{
    if (_started)
        return;
    _started = true;
    if (!_sourceMade) {
        _sourceMade = true;
        _source = makeSource();
        if (_source) {
            connect(_source, &QGeoPositionInfoSource::positionUpdated, this,
                    &PositioningLocationService::positionUpdated);
            connect(_source, &QGeoPositionInfoSource::errorOccurred, this, &PositioningLocationService::sourceFailed);
        }
    }
    if (_source)
        _source->startUpdates();
    else  // after start() returns, as a real source's answer would come
        QMetaObject::invokeMethod(this, &PositioningLocationService::sourceFailed, Qt::QueuedConnection);
}

void PositioningLocationService::stop()
{
    if (!_started)
        return;
    _started = false;
    if (_source)
        _source->stopUpdates();
}

QGeoPositionInfoSource* PositioningLocationService::makeSource()
{
    if (_nmeaLogPath.isEmpty())
        return QGeoPositionInfoSource::createDefaultSource(this);
    // Only what the log holds of real fixes is replayed: a sentence that says it has none or
    // whose position is malformed would be taken as a position. A log with no fix at all
    // (empty, unreadable, or only such sentences) is no source.
    QFile file(_nmeaLogPath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    bool hasFix = false;
    const QByteArray usable = NmeaLog::usableSentences(file.readAll(), &hasFix);
    if (!hasFix)
        return nullptr;
    auto* log = new QBuffer(this);
    log->setData(usable);
    log->open(QIODevice::ReadOnly);
    _log = log;
    auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, this);
    source->setDevice(_log);
    return source;
}

void PositioningLocationService::positionUpdated(const QGeoPositionInfo& info)
{
    const QGeoCoordinate c = info.coordinate();
    if (!c.isValid()) {
        deliver(LocationFix::noFix());
        return;
    }
    LocationFix fix = LocationFix::at(c.latitude(), c.longitude(), info.timestamp());
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        fix.horizontalAccuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    deliver(fix);
}

void PositioningLocationService::sourceFailed()
{
    deliver(LocationFix::noFix());
}

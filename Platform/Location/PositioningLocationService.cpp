#include "Platform/Location/PositioningLocationService.h"

#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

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
    _log = new QFile(_nmeaLogPath, this);
    if (!_log->open(QIODevice::ReadOnly))
        return nullptr;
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

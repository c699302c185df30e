#pragma once

#include <QObject>
#include <QString>

#include "Platform/Location/LocationService.h"

class QIODevice;
class QGeoPositionInfo;
class QGeoPositionInfoSource;

// Positions from Qt Positioning's default source, or, when a log is named, from an NMEA log
// replayed at the pace of its own time stamps (a recorded drive), less its sentences without a
// fix or with a malformed position. Without a source (also a log with no fix in it), or when
// the source fails, the delegate hears the no-fix state once, so the app falls back to the
// city centre instead of waiting.
class PositioningLocationService : public QObject, public LocationService {
public:
    explicit PositioningLocationService(const QString& nmeaLogPath = QString());
    ~PositioningLocationService() override;

    void start() override;
    void stop() override;
    bool isStarted() const override { return _started; }

private:
    QGeoPositionInfoSource* makeSource();
    void positionUpdated(const QGeoPositionInfo& info);
    void sourceFailed();

    QString _nmeaLogPath;
    QIODevice* _log = nullptr;
    QGeoPositionInfoSource* _source = nullptr;
    bool _sourceMade = false;
    bool _started = false;
};

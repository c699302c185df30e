#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "Platform/Location/LocationService.h"
#include "Platform/Location/detail/PositionSource.h"

// Positions from Qt Positioning's default source, or, when a log is named, from an NMEA log
// replayed at the pace of its own time stamps (a recorded drive), less its sentences without a
// fix or with a malformed position. Without a source (also a log with no fix in it, or when Qt
// Positioning's module cannot be loaded), or when the source fails, the delegate hears the
// no-fix state once, so the app falls back to the city centre instead of waiting.
class PositioningLocationService : public QObject, public LocationService, private PositionSourceClient {
public:
    explicit PositioningLocationService(const QString& nmeaLogPath = QString());
    ~PositioningLocationService() override;

    void start() override;
    void stop() override;
    bool isStarted() const override { return _started; }

private:
    std::unique_ptr<PositionSource> makeSource();
    void positionSourceUpdated(const LocationFix& fix) override;
    void positionSourceFailed() override;

    QString _nmeaLogPath;
    std::unique_ptr<PositionSource> _source;
    bool _sourceMade = false;
    bool _started = false;
};

#pragma once

#include <QByteArray>

#include "Platform/Location/LocationFix.h"

// The seam between the location service and Qt Positioning, which lives in a library of its own
// that is loaded when positions are first asked for (after a launch's first frame). Only pure
// interfaces and the header-only LocationFix cross it.

// What a source tells its service, on the main thread.
class PositionSourceClient {
public:
    // A fix, or LocationFix::noFix() for a position the source reports without coordinates.
    virtual void positionSourceUpdated(const LocationFix& fix) = 0;
    virtual void positionSourceFailed() = 0;

protected:
    ~PositionSourceClient() = default;
};

// A source of positions. Main thread only.
class PositionSource {
public:
    virtual ~PositionSource() = default;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
};

// The positioning library's one entry point, looked up by this name. `nmeaSentences` empty: the
// system's default source (null when there is none); otherwise those sentences are replayed at
// the pace of their own time stamps.
#define APP_POSITION_SOURCE_FACTORY "appCreatePositionSource"
using PositionSourceFactory = PositionSource* (*)(const QByteArray& nmeaSentences, PositionSourceClient* client);

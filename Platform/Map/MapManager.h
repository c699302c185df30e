#pragma once

#include <QObject>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Map/MapGeneralDelegate.h"

// The map kit as a whole: started once at launch, before any map or the user-location service
// is used, and stopped at teardown. Main thread only.
class MapManager : public QObject {
public:
    MapManager() = default;
    ~MapManager() override;

    // Answers whether the kit started; starting twice is harmless. The general delegate hears
    // the kit's network state once the start has gone through.
    bool start(MapGeneralDelegate* generalDelegate);
    // Answers whether the kit was running.
    bool stop();
    bool isStarted() const { return _started; }

private:
    DelegatePointer<MapGeneralDelegate> _generalDelegate;
    bool _started = false;
};

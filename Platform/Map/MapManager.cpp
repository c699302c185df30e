#include "Platform/Map/MapManager.h"

MapManager::~MapManager()
{
    stop();
}

bool MapManager::start(MapGeneralDelegate* generalDelegate)
{
    _generalDelegate = generalDelegate;
    if (_started)
        return true;
    _started = true;
    // Tiles and searches are fetched over plain HTTP per request; there is no session to open,
    // so the kit reports itself reachable as soon as the launch is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (_started && _generalDelegate)
                _generalDelegate->onGetNetworkState(0);
        },
        Qt::QueuedConnection);
    return true;
}

bool MapManager::stop()
{
    const bool wasStarted = _started;
    _started = false;
    return wasStarted;
}

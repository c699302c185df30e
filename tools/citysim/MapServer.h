#pragma once

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;
class TileRenderer;
class OfflineMaps;

// The map service, below "/map/": tiles, reverse geocoding, place search, walking routes and
// the offline catalogue with its packages. Its JSON answers carry their own envelope
// {"status": 0 ok | 1 nothing found | 2 bad request, "message", "result"}. No signing.
class MapServer {
public:
    MapServer(SimContext& context, const TileRenderer& tiles, OfflineMaps& offline);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    Reply tile(const Call& call);
    Reply reverseGeocode(const Call& call);
    Reply placeSearch(const Call& call);
    Reply walking(const Call& call);
    Reply offlineCities(const Call& call);
    Reply offlinePackage(const Call& call);

    SimContext& _context;
    const TileRenderer& _tiles;
    OfflineMaps& _offline;
    ServerHost _host;
};

}  // namespace citysim

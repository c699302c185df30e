#pragma once

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;

// The city's real-time server below the base URL the city record gives: lines with their
// moving buses, stations, nearby stations and journeys. Every request must carry
// "Authorization: Basic <city credential>"; without it the answer is 401 and "success" 0.
// Line ids of either numbering are understood; answers use the real-time ones.
class CityServer {
public:
    explicit CityServer(SimContext& context);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    Reply latest(const Call& call);
    Reply searchLine(const Call& call);
    Reply station(const Call& call);
    Reply searchStation(const Call& call);
    Reply nearby(const Call& call);
    Reply searchJourney(const Call& call);
    Reply journey(const Call& call);

    SimContext& _context;
    ServerHost _host;
};

}  // namespace citysim

#pragma once

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;

// The static-data endpoint: "/IGet/StaticBusData.json?area=<code>&full=" behind the fixed
// Basic credential, answering the document whose MD5 the city record announces.
class StaticDataServer {
public:
    explicit StaticDataServer(SimContext& context);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    Reply document(const Call& call);

    SimContext& _context;
    ServerHost _host;
};

}  // namespace citysim

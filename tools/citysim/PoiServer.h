#pragma once

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;

// The place endpoint: "/poi/SinglePOI.ashx?category=&id=&sign=", signed like the
// configuration server. It does not ask for the city credential (a client may send it; the
// log masks it).
class PoiServer {
public:
    explicit PoiServer(SimContext& context);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    Reply singlePoi(const Call& call);

    SimContext& _context;
    ServerHost _host;
};

}  // namespace citysim

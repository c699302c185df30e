#pragma once

#include <functional>

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;

// The simulator's own control endpoint, for a person or a script beside a running app. Its root
// lists what it takes (kEndpoints in the .cpp); the README describes each answer.
class ControlServer {
public:
    ControlServer(SimContext& context, std::function<QJsonObject()> status);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    Reply root() const;
    Reply fault(const Call& call);
    Reply clearFault(const Call& call);
    Reply clock(const Call& call);

    SimContext& _context;
    ServerHost _host;
};

}  // namespace citysim

#pragma once

#include <functional>

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;

// The simulator's own control endpoint, for a person or a script beside a running app:
//   /fault?endpoint=E&kind=K[&delay=MS][&count=N][&message=T]   set a fault ("*": every endpoint)
//   /fault/clear[?endpoint=E]                                     clear one or all
//   /log, /log/clear                                              the request log as JSON
//   /clock[?advance=S | ?set=HH:MM[:SS] | ?speed=X]               the simulated time
//   /version?latest=V                                             the version the update check offers
//   /status                                                       every server's base URL
class ControlServer {
public:
    ControlServer(SimContext& context, std::function<QJsonObject()> status);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    Reply fault(const Call& call);
    Reply clearFault(const Call& call);
    Reply clock(const Call& call);

    SimContext& _context;
    ServerHost _host;
};

}  // namespace citysim

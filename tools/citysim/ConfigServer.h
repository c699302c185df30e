#pragma once

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;

// The maker's configuration server ("/tolvo/…ashx"): launch handshakes, the city list and
// records, the version check, notices and feedback. Every request's signature is checked
// exactly; a wrong one is answered with "success" 0 and a message. It also serves the
// start-screen images and the small pages its records point to.
class ConfigServer {
public:
    explicit ConfigServer(SimContext& context);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    Reply startFirst(const Call& call);
    Reply startRecord(const Call& call);
    Reply areaList(const Call& call);
    Reply singleArea(const Call& call);
    Reply versionCheck(const Call& call);
    Reply notice(const Call& call);
    Reply feedbackSubmit(const Call& call);
    Reply feedbackAll(const Call& call);
    Reply feedbackSingle(const Call& call);
    Reply image(const Call& call);
    Reply page(const Call& call);

    SimContext& _context;
    ServerHost _host;
};

}  // namespace citysim

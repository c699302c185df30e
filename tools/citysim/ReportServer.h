#pragma once

#include "tools/citysim/ServerHost.h"

namespace citysim {

class SimContext;

// The error-report endpoint: an unsigned form POST to "/System/UserFeedbackAdd.ashx". It
// takes any report with content; the log keeps the fields.
class ReportServer {
public:
    explicit ReportServer(SimContext& context);

    bool start(const QString& host, int port) { return _host.start(host, port); }
    void stop() { _host.stop(); }
    int port() const { return _host.port(); }

private:
    ServerHost _host;
};

}  // namespace citysim

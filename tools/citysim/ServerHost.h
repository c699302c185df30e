#pragma once

#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tools/citysim/FaultPlan.h"
#include "tools/citysim/Reply.h"
#include "tools/citysim/ServerFront.h"

namespace citysim {

class HttpConnection;
class RequestLog;
struct RequestHead;

// One HTTP server: routes requests to handlers, logs each one, and applies the faults set for
// its endpoint. The front reads each request's head, which is read once (RequestHead) and
// routed; a request that must wait (a delay, a hold) waits in the front, on a timer, and takes a
// worker thread only once it is answered; one whose client hangs up during the wait is dropped
// there. Started once and stopped once; stopping releases every held or delayed request at once.
class ServerHost {
public:
    using Handler = std::function<Reply(const Call&)>;

    ServerHost(const QString& serverName, FaultPlan& faults, RequestLog& log);
    ~ServerHost();
    ServerHost(const ServerHost&) = delete;
    ServerHost& operator=(const ServerHost&) = delete;

    // Routes are set up before start().
    // `path` is literal (no pattern); `endpoint` names it in the log and in fault settings.
    void get(const QString& path, const QString& endpoint, Handler handler);
    void post(const QString& path, const QString& endpoint, Handler handler);
    // Routes whose path starts with `prefix` (images, pages); the handler sees the full path.
    void getPrefix(const QString& prefix, const QString& endpoint, Handler handler);
    // Routes `prefix` followed by a path matching the regular expression `tail` ("[0-9]+/[0-9]+").
    void getPattern(const QString& prefix, const std::string& tail, const QString& endpoint, Handler handler);

    // Binds `host`:`port` (0: any free port) and starts serving. False when the port is taken.
    bool start(const QString& host, int port);
    void stop();
    int port() const { return _front.port(); }

    // The control endpoint keeps its own requests out of the log it serves, and no fault set
    // through it may stop it from clearing that fault again.
    void setInternal(bool on) { _internal = on; }

private:
    struct Route {
        std::regex pattern;
        QString endpoint;
        Handler handler;
    };

    void addRoute(std::vector<Route>& routes, const std::string& pattern, const QString& endpoint, Handler handler);
    const Route& routeFor(const std::string& method, const std::string& path) const;
    ServerFront::Admission admit(const std::string& received);
    // On a worker: reads the body, answers and logs.
    void serve(HttpConnection& connection, const RequestHead& head, const Route& route,
               const std::optional<Fault>& fault);
    Reply answer(const Route& route, const Call& call, const std::optional<Fault>& fault) const;

    QString _name;
    FaultPlan& _faults;
    RequestLog& _log;
    std::vector<Route> _gets;
    std::vector<Route> _posts;
    Route _unknown;
    QThreadPool _workers;
    ServerFront _front;
    bool _started = false;
    bool _internal = false;
};

}  // namespace citysim

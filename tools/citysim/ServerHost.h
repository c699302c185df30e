#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "tools/citysim/Reply.h"

namespace httplib {
class Server;
}

namespace citysim {

class FaultPlan;
class RequestLog;

// One HTTP server on its own threads: routes requests to handlers, logs each one, and applies
// the faults set for its endpoint. Started once and stopped once; stopping releases every
// held or delayed request at once.
class ServerHost {
public:
    using Handler = std::function<Reply(const Call&)>;

    ServerHost(const QString& serverName, FaultPlan& faults, RequestLog& log);
    ~ServerHost();
    ServerHost(const ServerHost&) = delete;
    ServerHost& operator=(const ServerHost&) = delete;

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
    int port() const { return _port; }

    // The control endpoint keeps its own requests out of the log it serves, and no fault set
    // through it may stop it from clearing that fault again.
    void setInternal(bool on) { _internal = on; }

private:
    void handle(const void* request, void* response, const QString& endpoint, const Handler& handler);
    bool sleepUnlessStopping(int ms);
    void noteRoute(const QString& endpoint);  // true when the server is stopping

    QString _name;
    FaultPlan& _faults;
    RequestLog& _log;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::atomic<bool> _finished{false};
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    bool _internal = false;
};

}  // namespace citysim

/*
 * Builds the simulator's control endpoint on its own ServerHost. The constructor registers each
 * path, and each handler reads the call's query parameters, changes the shared SimContext (fault
 * plan, request log, clock, latest version) and answers with Reply::success or a "bad-param"
 * Reply::failure. The status answer comes from the function handed in, so this server needs no
 * knowledge of the other servers. kEndpoints is only the text the root lists; the real routes are
 * the ones registered in the constructor, so the two have to be kept in step by hand.
 */
#include "tools/citysim/ControlServer.h"

#include <QJsonArray>
#include <QTime>

#include "tools/citysim/FaultPlan.h"
#include "tools/citysim/RequestLog.h"
#include "tools/citysim/SimClock.h"
#include "tools/citysim/SimContext.h"

namespace citysim {
namespace {

// One row of the root's listing: the path, its query syntax with optional parts in brackets, and a
// description of what it answers.
struct Endpoint {
    const char* path;
    const char* query;
    const char* answers;
};

// What the root answers: every path of the control endpoint.
constexpr Endpoint kEndpoints[] = {
    {"/", "", "this list"},
    {"/fault", "endpoint=E&kind=K[&delay=MS][&count=N][&message=T]",
     "sets E's fault (E: an endpoint name, or * for every endpoint without a fault of its own) for its next N "
     "requests, or all; kind=none with no delay clears E's own fault instead"},
    {"/fault/clear", "[endpoint=E]", "clears E's own fault, or every fault"},
    {"/log", "", "the requests the servers took, oldest first (the latest 10,000; none of the control endpoint's)"},
    {"/log/clear", "", "empties the log"},
    {"/clock", "[advance=S][&set=HH:MM[:SS]][&speed=X]", "the simulated time, after the change asked for"},
    {"/version", "[latest=V]", "the version the update check offers, after setting it"},
    {"/status", "", "every server's base URL, the seed, the city's size and its static data's MD5"},
};

}  // namespace

// The host is given the context's fault plan and request log. Every handler captures this, which
// holds because _host is a member and goes away with the server.
ControlServer::ControlServer(SimContext& context, std::function<QJsonObject()> status)
    : _context(context), _host(QStringLiteral("control"), context.faults, context.log)
{
    _host.setInternal(true);
    _host.get(QStringLiteral("/"), QStringLiteral("control"), [this](const Call&) { return root(); });
    _host.get(QStringLiteral("/fault"), QStringLiteral("control"), [this](const Call& call) { return fault(call); });
    _host.get(QStringLiteral("/fault/clear"), QStringLiteral("control"),
              [this](const Call& call) { return clearFault(call); });
    _host.get(QStringLiteral("/log"), QStringLiteral("control"),
              [this](const Call&) { return Reply::success(_context.log.toJson()); });
    _host.get(QStringLiteral("/log/clear"), QStringLiteral("control"), [this](const Call&) {
        _context.log.clear();
        return Reply::success(QJsonObject());
    });
    _host.get(QStringLiteral("/clock"), QStringLiteral("control"), [this](const Call& call) { return clock(call); });
    _host.get(QStringLiteral("/version"), QStringLiteral("control"), [this](const Call& call) {
        if (call.has(QStringLiteral("latest")))
            _context.setLatestVersion(call.param(QStringLiteral("latest")));
        return Reply::success(QJsonObject{{QStringLiteral("latest"), _context.latestVersion()}});
    });
    // The status function is captured by value and called on each request, so the answer reflects
    // the moment it is asked.
    _host.get(QStringLiteral("/status"), QStringLiteral("control"),
              [status](const Call&) { return Reply::success(status()); });
}

// Lists kEndpoints in table order as an array of {path, query, answers} objects under "endpoints".
Reply ControlServer::root() const
{
    QJsonArray endpoints;
    for (const Endpoint& e : kEndpoints)
        endpoints.append(QJsonObject{{QStringLiteral("path"), QString::fromUtf8(e.path)},
                                     {QStringLiteral("query"), QString::fromUtf8(e.query)},
                                     {QStringLiteral("answers"), QString::fromUtf8(e.answers)}});
    return Reply::success(QJsonObject{{QStringLiteral("endpoints"), endpoints}});
}

// Example: endpoint=latestio.json&kind=http500&count=2 stores an Http500 fault with remaining 2. A
// missing, zero or non-numeric count reads as 0 through toInt and becomes -1, meaning every
// request. A negative delay is clamped to 0.
Reply ControlServer::fault(const Call& call)
{
    const QString endpoint = call.param(QStringLiteral("endpoint"));
    const auto kind = FaultPlan::kindFromName(call.param(QStringLiteral("kind")));
    // Kind names match case-insensitively, but endpoint names do not; endpointError explains a
    // near miss.
    if (endpoint.isEmpty() || !kind)
        return Reply::failure(
            QStringLiteral("endpoint and kind (%1) are needed").arg(FaultPlan::kindNames().join(QStringLiteral(", "))),
            QStringLiteral("bad-param"));
    const QString endpointProblem = FaultPlan::endpointError(endpoint);
    if (!endpointProblem.isEmpty())
        return Reply::failure(endpointProblem, QStringLiteral("bad-param"));
    Fault f;
    f.kind = *kind;
    f.delayMs = std::max(0, call.param(QStringLiteral("delay")).toInt());
    f.message = call.param(QStringLiteral("message"));
    const int count = call.param(QStringLiteral("count")).toInt();
    f.remaining = count > 0 ? count : -1;
    if (f.kind == FaultKind::None && f.delayMs == 0) {
        // Setting "nothing" for an endpoint takes its own fault away, so that it follows "*" again
        // (an override that does nothing would keep it out of every later "*").
        _context.faults.clear(endpoint);
        return Reply::success(QJsonObject{{QStringLiteral("endpoint"), endpoint}, {QStringLiteral("cleared"), true}});
    }
    // Replaces any fault already set for the endpoint; the reply echoes count as -1 when it is
    // unlimited.
    _context.faults.set(endpoint, f);
    return Reply::success(QJsonObject{{QStringLiteral("endpoint"), endpoint},
                                      {QStringLiteral("kind"), FaultPlan::kindName(f.kind)},
                                      {QStringLiteral("delay"), f.delayMs},
                                      {QStringLiteral("count"), f.remaining}});
}

// An endpoint given here is not checked, so an unknown name clears nothing; "*" clears only the
// wildcard fault.
Reply ControlServer::clearFault(const Call& call)
{
    if (call.has(QStringLiteral("endpoint")))
        _context.faults.clear(call.param(QStringLiteral("endpoint")));
    else
        _context.faults.clearAll();
    return Reply::success(QJsonObject());
}

// Changes apply in the order advance, set, speed, and the answer shows the clock after all of
// them.
Reply ControlServer::clock(const Call& call)
{
    SimClock& clock = _context.clock;
    if (call.has(QStringLiteral("advance")))
        clock.advance(call.param(QStringLiteral("advance")).toLongLong());
    if (call.has(QStringLiteral("set"))) {
        const QString text = call.param(QStringLiteral("set"));
        QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(text, QStringLiteral("HH:mm"));
        // Returning here leaves an advance from the same request already applied, and the speed
        // unchanged.
        if (!t.isValid())
            return Reply::failure(QStringLiteral("set=HH:MM[:SS]"), QStringLiteral("bad-param"));
        // Seconds since midnight, e.g. 08:30 gives 30600.
        clock.setTimeOfDay(t.msecsSinceStartOfDay() / 1000);
    }
    if (call.has(QStringLiteral("speed")))
        clock.setSpeed(call.param(QStringLiteral("speed")).toDouble());
    const qint64 now = clock.now();
    // Only the time of day is shown: now = 90061 gives 90061 % 86400 = 3661, i.e. 01:01:01.
    const QTime time = QTime(0, 0).addSecs(int(now % 86400));
    return Reply::success(QJsonObject{{QStringLiteral("now"), double(now)},
                                      {QStringLiteral("time"), time.toString(QStringLiteral("HH:mm:ss"))},
                                      {QStringLiteral("speed"), clock.speed()}});
}

}  // namespace citysim

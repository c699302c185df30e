/*
 * Serves one HTTP server's routes on top of ServerFront, logging each request and applying faults.
 * start() binds the front and hands it admit(), which runs on the front's thread: it parses the
 * head, picks a route, takes at most one fault and says how long the connection waits and what
 * then serves it. Serving queues a job on the worker pool, where serve() reads the body, answer()
 * runs the handler and bends its reply by the fault, and the entry is logged and the reply
 * written. Every route must be added before start(), because admit() keeps pointers into the route
 * vectors.
 */
#include "tools/citysim/ServerHost.h"

#include <algorithm>
#include <memory>

#include "tools/citysim/HttpConnection.h"
#include "tools/citysim/RequestHead.h"
#include "tools/citysim/RequestLog.h"

namespace citysim {
namespace {

// Only answers being made or written keep one; waiting requests keep none.
constexpr int kWorkers = 16;

// Every character but letters, digits, '/', '_' and '-' gets a backslash, so the path matches only
// itself as a regular expression: "/a.b" becomes "/a\.b".
std::string literalPattern(const QString& path)
{
    QString escaped;
    for (const QChar c : path) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('/') && c != QLatin1Char('_') && c != QLatin1Char('-'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped.toStdString();
}

// Only an Authorization value is masked, with its name compared case-insensitively: the scheme
// word and its space stay and the rest becomes ***, so "Basic abc" logs as "Basic ***" and a value
// with no space as just "***".
QString maskedHeader(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
        return value;
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    return (blank < 0 ? QString() : value.left(blank + 1)) + QStringLiteral("***");
}

// A request as handlers read it.
Call callOf(const RequestHead& head, const std::string& body)
{
    Call call;
    call.method = QString::fromStdString(head.method);
    call.path = QString::fromStdString(head.path);
    const QByteArray rawQuery = QByteArray::fromStdString(head.query);
    call.query = QString::fromUtf8(rawQuery);
    call.params = decodeForm(rawQuery);
    // rfind at position 0 is a prefix test, so a Content-Type with a charset suffix still counts;
    // body parameters come after the query's.
    if (head.method == "POST" && head.field("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
        call.params += decodeForm(QByteArray::fromStdString(body));
    for (const auto& [name, value] : head.fields)
        call.headers.append({QString::fromStdString(name), QString::fromStdString(value)});
    return call;
}

LogEntry entryOf(const QString& server, const QString& endpoint, const Call& call)
{
    LogEntry entry;
    entry.server = server;
    entry.endpoint = endpoint;
    entry.method = call.method;
    entry.path = call.path;
    entry.query = call.query;
    entry.params = call.params;
    for (const auto& [name, value] : call.headers)
        entry.headers.append({name, maskedHeader(name, value)});
    return entry;
}

}  // namespace

// _unknown has an empty regex and is never matched; routeFor falls back to it when nothing fits.
ServerHost::ServerHost(const QString& serverName, FaultPlan& faults, RequestLog& log)
    : _name(serverName), _faults(faults), _log(log)
{
    // Anything not routed is answered 404 and still logged, so a wrong path shows in the log.
    _unknown = {std::regex(), QStringLiteral("unknown"), [](const Call&) {
                    return Reply::failure(QStringLiteral("not found"), QStringLiteral("unknown-path"), 404);
                }};
    _workers.setMaxThreadCount(kWorkers);
}

ServerHost::~ServerHost()
{
    stop();
}

void ServerHost::get(const QString& path, const QString& endpoint, Handler handler)
{
    addRoute(_gets, literalPattern(path), endpoint, std::move(handler));
}

void ServerHost::post(const QString& path, const QString& endpoint, Handler handler)
{
    addRoute(_posts, literalPattern(path), endpoint, std::move(handler));
}

void ServerHost::getPrefix(const QString& prefix, const QString& endpoint, Handler handler)
{
    // The tail needs at least one of these characters and allows no '/', and regex_match must
    // cover the whole path: with prefix "/img/", "/img/a.png" matches but "/img/" and
    // "/img/x/y.png" do not.
    addRoute(_gets, literalPattern(prefix) + "[A-Za-z0-9_.@-]+", endpoint, std::move(handler));
}

void ServerHost::getPattern(const QString& prefix, const std::string& tail, const QString& endpoint, Handler handler)
{
    addRoute(_gets, literalPattern(prefix) + tail, endpoint, std::move(handler));
}

void ServerHost::addRoute(std::vector<Route>& routes, const std::string& pattern, const QString& endpoint,
                          Handler handler)
{
    routes.push_back({std::regex(pattern), endpoint, std::move(handler)});
    // The control endpoint takes no faults, so its routes are not offered as fault targets.
    if (!_internal)
        _faults.noteRoute(endpoint);
}

const ServerHost::Route& ServerHost::routeFor(const std::string& method, const std::string& path) const
{
    // HEAD is answered as GET without the body; other methods have no routes.
    const bool get = method == "GET" || method == "HEAD";
    if (get || method == "POST") {
        // Routes are tried in the order they were added and the first full match wins, so a broad
        // route added early hides later ones.
        for (const Route& route : get ? _gets : _posts) {
            if (std::regex_match(path, route.pattern))
                return route;
        }
    }
    return _unknown;
}

bool ServerHost::start(const QString& host, int port)
{
    if (_started || !_front.listen(host.toStdString(), port))
        return false;
    _started = true;
    _front.start([this](const std::string& received) { return admit(received); });
    return true;
}

void ServerHost::stop()
{
    // Waiting requests are let go with the front; answers under way and handed on are finished.
    _front.stop();
    // The front goes first: once its thread has joined, no new job can be queued, so waitForDone
    // covers the last one.
    _workers.waitForDone();
}

ServerFront::Admission ServerHost::admit(const std::string& received)
{
    auto head = std::make_shared<const RequestHead>(RequestHead::parse(received));
    // A refused head gets no route and no fault; its job only writes the refusal status.
    const Route* route = head->refusal == 0 ? &routeFor(head->method, head->path) : nullptr;
    // The fault is drawn once, at admission, so a delayed request keeps what it drew; the control
    // endpoint draws none.
    const std::optional<Fault> fault = route && !_internal ? _faults.take(route->endpoint) : std::nullopt;
    ServerFront::Admission admission;
    admission.serve = [this, head, route, fault](int socket, std::string bytes) {
        _workers.start([this, socket, head, route, fault, bytes = std::move(bytes)]() mutable {
            // Bytes past the head's length are the start of the body and are handed on so readBody
            // keeps them; min keeps substr in range.
            HttpConnection connection(socket, bytes.substr(std::min(head->length, bytes.size())));
            if (route)
                serve(connection, *head, *route, fault);
            else
                connection.write(HttpConnection::refusal(head->refusal));
        });
    };
    if (!fault)
        return admission;

    // What was read of the request is all the log gets of one that is never answered.
    LogEntry entry = entryOf(_name, route->endpoint, callOf(*head, {}));
    entry.fault = FaultPlan::kindName(fault->kind);
    if (fault->kind == FaultKind::NoAnswer) {
        entry.verdict = QStringLiteral("held");
        _log.append(entry);
        // A hold is logged as it begins and lasts delayMs, or, with no positive delay, until the
        // front stops and closes it unanswered; gone stays empty, so a hang-up adds nothing.
        admission.waitMs = fault->delayMs > 0 ? fault->delayMs : -1;
    } else if (fault->delayMs > 0) {
        admission.waitMs = fault->delayMs;
        entry.verdict = QStringLiteral("cancelled");
        // A hang-up during the delay logs this entry as cancelled; a request that waits it out is
        // logged in serve instead. A fault with no delay drops this entry.
        admission.gone = [this, entry] { _log.append(entry); };
    }
    return admission;
}

void ServerHost::serve(HttpConnection& connection, const RequestHead& head, const Route& route,
                       const std::optional<Fault>& fault)
{
    const FaultKind kind = fault ? fault->kind : FaultKind::None;
    if (kind == FaultKind::NoAnswer) {
        // The hold is over; it was logged when it began.
        connection.write(HttpConnection::responseHead(504, {}, {}, 0));
        return;
    }
    // A client that waits to be asked for its body is asked once the request is to be answered.
    if (head.expectsContinue && head.bodyLength > 0 && !connection.write("HTTP/1.1 100 Continue\r\n\r\n"))
        return;
    std::string body;
    if (!connection.readBody(head.bodyLength, body))
        return;  // gone or stalled before its body was in: nothing to answer

    const Call call = callOf(head, body);
    LogEntry entry = entryOf(_name, route.endpoint, call);
    if (fault)
        entry.fault = FaultPlan::kindName(kind);
    const Reply reply = answer(route, call, fault);
    entry.status = reply.status;
    entry.verdict = reply.verdict;
    if (!_internal)
        _log.append(entry);

    // Cut and truncated answers announce the whole body, send part of it and close.
    qsizetype sent = reply.body.size();
    if (kind == FaultKind::Cut && reply.status == 200)
        sent = fault->keepBytes >= 0 ? qsizetype(std::min<qint64>(fault->keepBytes, sent)) : sent / 2;
    else if (kind == FaultKind::Truncated)
        sent /= 2;
    // HEAD sends no body bytes while its head announces the full length.
    if (head.method == "HEAD")
        sent = 0;
    connection.write(
        HttpConnection::responseHead(reply.status, reply.contentType, reply.headers, size_t(reply.body.size()))
        + std::string(reply.body.constData(), size_t(sent)));
}

Reply ServerHost::answer(const Route& route, const Call& call, const std::optional<Fault>& fault) const
{
    // The handler always runs first, so its side effects and verdict stand even when the fault
    // replaces the reply.
    Reply reply = route.handler(call);
    switch (fault ? fault->kind : FaultKind::None) {
    case FaultKind::Http500:
        reply = Reply::bytes("Internal Server Error", "text/plain; charset=utf-8");
        reply.status = 500;
        break;
    case FaultKind::NotJson:
        reply = Reply::bytes("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html; charset=utf-8");
        break;
    case FaultKind::Failure:
        // A fault with an empty message uses a fixed default; the handler's verdict is kept.
        reply = Reply::failure(fault->message.isEmpty() ? QStringLiteral("服务器繁忙，请稍后再试") : fault->message,
                               reply.verdict);
        break;
    case FaultKind::WrongTypes:
        if (reply.isJson())
            reply.body = scrambleJsonTypes(reply.body);
        break;
    case FaultKind::Body: {
        const QString verdict = reply.verdict;
        reply = Reply::bytes(fault->body, "application/json; charset=utf-8");
        reply.status = fault->status;
        reply.verdict = verdict;
        break;
    }
    default: break;
    }
    return reply;
}

}  // namespace citysim

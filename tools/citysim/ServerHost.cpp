#include "tools/citysim/ServerHost.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>

#include "tools/citysim/FaultPlan.h"
#include "tools/citysim/RequestLog.h"

namespace citysim {
namespace {

constexpr int kWorkers = 16;  // held requests each keep one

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

QString maskedHeader(const std::string& name, const std::string& value)
{
    if (QString::fromStdString(name).compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
        return QString::fromStdString(value);
    const auto blank = value.find(' ');
    return QString::fromStdString(blank == std::string::npos ? std::string() : value.substr(0, blank + 1))
        + QStringLiteral("***");
}

}  // namespace

ServerHost::ServerHost(const QString& serverName, FaultPlan& faults, RequestLog& log)
    : _name(serverName), _faults(faults), _log(log), _server(std::make_unique<httplib::Server>())
{
    _server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // One request per connection: a client's idle keep-alive connection would otherwise hold
    // a worker (and a stop) for seconds.
    _server->set_keep_alive_max_count(1);
    _server->set_keep_alive_timeout(2);
    _server->set_read_timeout(5, 0);
    // Rebinding a port in TIME_WAIT is fine; sharing one another server listens on is not
    // (the library's default would let a second simulator take half of the first's requests).
    _server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

ServerHost::~ServerHost()
{
    stop();
}

void ServerHost::get(const QString& path, const QString& endpoint, Handler handler)
{
    noteRoute(endpoint);
    _server->Get(literalPattern(path), [this, endpoint, handler](const httplib::Request& req, httplib::Response& res) {
        handle(&req, &res, endpoint, handler);
    });
}

void ServerHost::post(const QString& path, const QString& endpoint, Handler handler)
{
    noteRoute(endpoint);
    _server->Post(literalPattern(path), [this, endpoint, handler](const httplib::Request& req, httplib::Response& res) {
        handle(&req, &res, endpoint, handler);
    });
}

void ServerHost::getPrefix(const QString& prefix, const QString& endpoint, Handler handler)
{
    noteRoute(endpoint);
    _server->Get(literalPattern(prefix) + "[A-Za-z0-9_.@-]+",
                 [this, endpoint, handler](const httplib::Request& req, httplib::Response& res) {
                     handle(&req, &res, endpoint, handler);
                 });
}

void ServerHost::getPattern(const QString& prefix, const std::string& tail, const QString& endpoint, Handler handler)
{
    noteRoute(endpoint);
    _server->Get(literalPattern(prefix) + tail, [this, endpoint, handler](const httplib::Request& req, httplib::Response& res) {
        handle(&req, &res, endpoint, handler);
    });
}

void ServerHost::noteRoute(const QString& endpoint)
{
    // The control endpoint takes no faults, so its routes are not offered as fault targets.
    if (!_internal)
        _faults.noteRoute(endpoint);
}

bool ServerHost::start(const QString& host, int port)
{
    if (_thread.joinable())
        return false;
    // Anything not routed is answered 404 and still logged, so a wrong path shows in the log.
    auto unknown = [this](const httplib::Request& req, httplib::Response& res) {
        handle(&req, &res, QStringLiteral("unknown"), [](const Call&) {
            return Reply::failure(QStringLiteral("not found"), QStringLiteral("unknown-path"), 404);
        });
    };
    _server->Get(".*", unknown);
    _server->Post(".*", unknown);

    const std::string h = host.toStdString();
    if (port == 0) {
        _port = _server->bind_to_any_port(h);
        if (_port <= 0)
            return false;
    } else {
        if (!_server->bind_to_port(h, port))
            return false;
        _port = port;
    }
    _thread = std::thread([this] {
        _server->listen_after_bind();
        _finished = true;
    });
    return true;
}

void ServerHost::stop()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (!_thread.joinable())
        return;
    // The server's own stop does nothing until its accept loop runs; wait for that.
    while (!_server->is_running() && !_finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _server->stop();
    _thread.join();
}

bool ServerHost::sleepUnlessStopping(int ms)
{
    std::unique_lock lock(_mutex);
    if (ms <= 0) {
        _wake.wait(lock, [this] { return _stopping; });
        return true;
    }
    return _wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _stopping; });
}

void ServerHost::handle(const void* request, void* response, const QString& endpoint, const Handler& handler)
{
    const auto& req = *static_cast<const httplib::Request*>(request);
    auto& res = *static_cast<httplib::Response*>(response);

    Call call;
    call.method = QString::fromStdString(req.method);
    call.path = QString::fromStdString(req.path);
    const auto mark = req.target.find('?');
    const QByteArray rawQuery
        = mark == std::string::npos ? QByteArray() : QByteArray::fromStdString(req.target.substr(mark + 1));
    call.query = QString::fromUtf8(rawQuery);
    call.params = decodeForm(rawQuery);
    const std::string type = req.get_header_value("Content-Type");
    if (req.method == "POST" && type.rfind("application/x-www-form-urlencoded", 0) == 0)
        call.params += decodeForm(QByteArray::fromStdString(req.body));
    for (const auto& [name, value] : req.headers)
        call.headers.append({QString::fromStdString(name), QString::fromStdString(value)});

    LogEntry entry;
    entry.server = _name;
    entry.endpoint = endpoint;
    entry.method = call.method;
    entry.path = call.path;
    entry.query = call.query;
    entry.params = call.params;
    for (const auto& [name, value] : req.headers)
        entry.headers.append({QString::fromStdString(name), maskedHeader(name, value)});

    const std::optional<Fault> fault = _internal ? std::nullopt : _faults.take(endpoint);
    const FaultKind kind = fault ? fault->kind : FaultKind::None;
    if (fault)
        entry.fault = FaultPlan::kindName(kind);

    if (kind == FaultKind::NoAnswer) {
        entry.verdict = QStringLiteral("held");
        if (!_internal)
            _log.append(entry);
        sleepUnlessStopping(fault->delayMs);
        res.status = 504;
        return;
    }
    if (fault && fault->delayMs > 0 && sleepUnlessStopping(fault->delayMs)) {
        res.status = 503;
        return;
    }

    Reply reply = handler(call);
    switch (kind) {
    case FaultKind::Http500:
        reply = Reply::bytes("Internal Server Error", "text/plain; charset=utf-8");
        reply.status = 500;
        break;
    case FaultKind::NotJson:
        reply = Reply::bytes("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html; charset=utf-8");
        break;
    case FaultKind::Failure:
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
    entry.status = reply.status;
    entry.verdict = reply.verdict;
    if (!_internal)
        _log.append(entry);

    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name.toStdString(), value.toStdString());
    if (reply.ownRanges) {
        // The library would slice the body again by the request's Range; the handler has done so.
        const_cast<httplib::Request&>(req).ranges.clear();
    }
    if (kind == FaultKind::Cut && reply.status == 200) {
        const auto body = std::make_shared<QByteArray>(reply.body);
        const qsizetype keep = fault->keepBytes >= 0 ? qsizetype(std::min<qint64>(fault->keepBytes, body->size()))
                                                     : body->size() / 2;
        res.set_content_provider(size_t(body->size()), reply.contentType.toStdString(),
                                 [body, keep](size_t, size_t, httplib::DataSink& sink) {
                                     if (keep > 0)
                                         sink.write(body->constData(), size_t(keep));
                                     return false;
                                 });
        return;
    }
    if (kind == FaultKind::Truncated) {
        // Announce the whole body, send half of it, then drop the connection.
        const auto body = std::make_shared<QByteArray>(reply.body);
        res.set_content_provider(size_t(body->size()), reply.contentType.toStdString(),
                                 [body](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(body->constData(), size_t(body->size() / 2));
                                     return false;
                                 });
        return;
    }
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

}  // namespace citysim

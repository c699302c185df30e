#include "tools/citysim/ServerHost.h"

#include <httplib.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "tools/citysim/RequestLog.h"

namespace citysim {
namespace {

// Only answers being made or written keep one; waiting requests keep none.
constexpr int kWorkers = 16;
constexpr int kReadTimeoutMs = 5000;
constexpr int kWriteTimeoutMs = 5000;
constexpr size_t kReadAhead = 4096;

// The fault the front took for the request a worker is serving. The library calls the handler
// on the worker's own thread, from inside Backend::answer(), and has no other way to hand it on.
thread_local const std::optional<Fault>* tFault = nullptr;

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

QString maskedHeader(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
        return value;
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    return (blank < 0 ? QString() : value.left(blank + 1)) + QStringLiteral("***");
}

// A request as handlers read it.
Call callOf(const std::string& method, const std::string& path, const std::string& target,
            const httplib::Headers& headers, const std::string& body)
{
    Call call;
    call.method = QString::fromStdString(method);
    call.path = QString::fromStdString(path);
    const auto mark = target.find('?');
    const QByteArray rawQuery
        = mark == std::string::npos ? QByteArray() : QByteArray::fromStdString(target.substr(mark + 1));
    call.query = QString::fromUtf8(rawQuery);
    call.params = decodeForm(rawQuery);
    const auto type = headers.equal_range("Content-Type");
    if (method == "POST" && type.first != type.second
        && type.first->second.rfind("application/x-www-form-urlencoded", 0) == 0)
        call.params += decodeForm(QByteArray::fromStdString(body));
    for (const auto& [name, value] : headers)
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

// The request line and the header lines the front read whole, split as the library splits them.
struct Head {
    std::string method;
    std::string target;
    std::string path;
    httplib::Headers headers;
};

Head parseHead(const std::string& bytes)
{
    Head head;
    size_t from = 0;
    for (size_t end = bytes.find('\n'); end != std::string::npos; from = end + 1, end = bytes.find('\n', from)) {
        std::string line = bytes.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (from == 0) {
            // The library refuses a longer request line before it routes anything.
            if (end + 1 > CPPHTTPLIB_REQUEST_URI_MAX_LENGTH)
                return head;
            std::vector<std::string> parts;
            httplib::detail::split(line.data(), line.data() + line.size(), ' ',
                                   [&](const char* b, const char* e) { parts.emplace_back(b, e); });
            if (parts.size() != 3)
                return head;
            head.method = parts[0];
            head.target = parts[1];
            head.path = httplib::detail::decode_url(head.target.substr(0, head.target.find('?')), false);
            continue;
        }
        if (line.empty())
            break;
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            head.headers.emplace(line.substr(0, colon), httplib::detail::trim_copy(line.substr(colon + 1)));
    }
    return head;
}

// A connection's socket as the library reads and writes it, with what the front already read
// served first. Each step waits at most the read or write time-out, as the library's own do.
class FrontedStream final : public httplib::Stream {
public:
    FrontedStream(int socket, std::string head) : _socket(socket), _buffer(std::move(head)) {}

    bool is_readable() const override { return _offset < _buffer.size() || ready(POLLIN, kReadTimeoutMs); }
    bool is_writable() const override { return ready(POLLOUT, kWriteTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (_offset == _buffer.size()) {
            // Read ahead: the library reads its lines a byte at a time.
            _buffer.resize(kReadAhead);
            _offset = 0;
            const ssize_t n
                = step(POLLIN, kReadTimeoutMs, [&] { return ::recv(_socket, _buffer.data(), kReadAhead, 0); });
            _buffer.resize(size_t(std::max<ssize_t>(n, 0)));
            if (n <= 0)
                return n;
        }
        const size_t n = std::min(size, _buffer.size() - _offset);
        std::memcpy(ptr, _buffer.data() + _offset, n);
        _offset += n;
        return ssize_t(n);
    }

    // All of it or nothing: the library takes any count as the whole of what it wrote.
    ssize_t write(const char* ptr, size_t size) override
    {
        for (size_t sent = 0; sent < size;) {
            const ssize_t n = step(POLLOUT, kWriteTimeoutMs,
                                   [&] { return ::send(_socket, ptr + sent, size - sent, MSG_NOSIGNAL); });
            if (n < 0)
                return -1;
            sent += size_t(n);
        }
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(::getsockname, ip, port); }
    socket_t socket() const override { return _socket; }

private:
    bool ready(short events, int timeoutMs) const
    {
        pollfd p{_socket, events, 0};
        int n;
        do {
            n = ::poll(&p, 1, timeoutMs);
        } while (n < 0 && errno == EINTR);
        return n > 0;
    }

    // One read or write on the non-blocking socket, once it is ready for it.
    template <class Io>
    ssize_t step(short events, int timeoutMs, Io io) const
    {
        for (;;) {
            if (!ready(events, timeoutMs))
                return -1;
            const ssize_t n = io();
            if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return n;
        }
    }

    void address(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const
    {
        sockaddr_storage a{};
        socklen_t length = sizeof(a);
        char host[NI_MAXHOST];
        char service[NI_MAXSERV];
        if (name(_socket, reinterpret_cast<sockaddr*>(&a), &length) == 0
            && ::getnameinfo(reinterpret_cast<sockaddr*>(&a), length, host, sizeof(host), service, sizeof(service),
                             NI_NUMERICHOST | NI_NUMERICSERV)
                == 0) {
            ip = host;
            port = std::atoi(service);
        }
    }

    int _socket;
    std::string _buffer;
    size_t _offset = 0;
};

}  // namespace

// The library's reading, routing and writing of one request, on a connection the front hands on.
class ServerHost::Backend : public httplib::Server {
public:
    void answer(httplib::Stream& stream)
    {
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }

    // The library ends a streamed body early once its listening socket is gone. The front
    // listens in its place, so the backend counts as listening while the front does.
    void setListening(bool on) { svr_sock_ = on ? kListeningMark : INVALID_SOCKET; }

private:
    static constexpr socket_t kListeningMark = INT_MAX;  // never a descriptor of ours
};

ServerHost::ServerHost(const QString& serverName, FaultPlan& faults, RequestLog& log)
    : _name(serverName), _faults(faults), _log(log), _backend(std::make_unique<Backend>())
{
    // Anything not routed is answered 404 and still logged, so a wrong path shows in the log.
    _unknown = {std::regex(), QStringLiteral("unknown"), [](const Call&) {
                    return Reply::failure(QStringLiteral("not found"), QStringLiteral("unknown-path"), 404);
                }};
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    _backend->Get(".*", handler);
    _backend->Post(".*", handler);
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

const ServerHost::Route* ServerHost::routeFor(const std::string& method, const std::string& path) const
{
    // As the library routes: HEAD as GET, and no routes for other methods.
    const bool get = method == "GET" || method == "HEAD";
    if (!get && method != "POST")
        return nullptr;
    for (const Route& route : get ? _gets : _posts) {
        if (std::regex_match(path, route.pattern))
            return &route;
    }
    return &_unknown;
}

bool ServerHost::start(const QString& host, int port)
{
    if (_started || !_front.listen(host.toStdString(), port))
        return false;
    _started = true;
    _workers = std::make_unique<httplib::ThreadPool>(kWorkers);
    _backend->setListening(true);
    _front.start([this](const std::string& head) { return admit(head); });
    return true;
}

void ServerHost::stop()
{
    // Waiting requests are let go with the front; answers under way are finished, a streamed
    // one cut short.
    _front.stop();
    _backend->setListening(false);
    if (_workers) {
        _workers->shutdown();
        _workers.reset();
    }
}

ServerFront::Admission ServerHost::admit(const std::string& head)
{
    const Head h = parseHead(head);
    const Route* route = routeFor(h.method, h.path);
    const std::optional<Fault> fault = route && !_internal ? _faults.take(route->endpoint) : std::nullopt;
    ServerFront::Admission admission;
    admission.serve = [this, fault](int socket, std::string bytes) {
        _workers->enqueue([this, socket, bytes = std::move(bytes), fault] { serve(socket, bytes, fault); });
    };
    if (!fault)
        return admission;

    // What was read of the request is all the log gets of one that is never answered.
    LogEntry entry = entryOf(_name, route->endpoint, callOf(h.method, h.path, h.target, h.headers, {}));
    entry.fault = FaultPlan::kindName(fault->kind);
    if (fault->kind == FaultKind::NoAnswer) {
        entry.verdict = QStringLiteral("held");
        _log.append(entry);
        admission.waitMs = fault->delayMs > 0 ? fault->delayMs : -1;
    } else if (fault->delayMs > 0) {
        admission.waitMs = fault->delayMs;
        entry.verdict = QStringLiteral("cancelled");
        admission.gone = [this, entry] { _log.append(entry); };
    }
    return admission;
}

void ServerHost::serve(int socket, const std::string& head, const std::optional<Fault>& fault)
{
    FrontedStream stream(socket, head);
    tFault = &fault;
    _backend->answer(stream);
    tFault = nullptr;
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void ServerHost::handle(const httplib::Request& req, httplib::Response& res)
{
    const Route* found = routeFor(req.method, req.path);
    const Route& route = found ? *found : _unknown;
    const std::optional<Fault> fault = tFault ? *tFault : std::nullopt;
    const FaultKind kind = fault ? fault->kind : FaultKind::None;
    if (kind == FaultKind::NoAnswer) {
        // The hold is over; it was logged when it began.
        res.status = 504;
        return;
    }

    const Call call = callOf(req.method, req.path, req.target, req.headers, req.body);
    LogEntry entry = entryOf(_name, route.endpoint, call);
    if (fault)
        entry.fault = FaultPlan::kindName(kind);

    Reply reply = route.handler(call);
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
        const qsizetype keep
            = fault->keepBytes >= 0 ? qsizetype(std::min<qint64>(fault->keepBytes, body->size())) : body->size() / 2;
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

#include "tools/citysim/ServerFront.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <utility>

#include "tools/citysim/HttpConnection.h"
#include "tools/citysim/RequestHead.h"

namespace citysim {
namespace {

using Clock = std::chrono::steady_clock;

// A client has this long from its connection to send its request's head. One that has sent
// nothing by then is let go; one that has sent part of a head is told so (408) and let go: a
// head that is not whole is never handed on, so stalled clients never hold a worker.
constexpr auto kHeadTimeout = std::chrono::seconds(5);
// Out of file descriptors, accepting pauses for a while rather than spinning on the backlog.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

int msUntil(Clock::time_point t)
{
    if (t == Clock::time_point::max())
        return -1;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
    return int(std::clamp<long long>(ms, 0, INT_MAX));
}

}  // namespace

struct ServerFront::Connection {
    int socket = -1;  // -1 once closed or handed on
    std::string head;
    Clock::time_point deadline;  // for the head, then for the wait
    bool admitted = false;
    Admission admission;
};

ServerFront::~ServerFront()
{
    stop();
}

bool ServerFront::listen(const std::string& host, int port)
{
    if (_listener >= 0)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    for (const addrinfo* a = found; a && _listener < 0; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        // Rebinding a port in TIME_WAIT is fine; sharing one another server listens on is not
        // (port sharing would let a second simulator take half of the first's requests).
        const int yes = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(s, a->ai_addr, a->ai_addrlen) == 0 && ::listen(s, SOMAXCONN) == 0)
            _listener = s;
        else
            ::close(s);
    }
    ::freeaddrinfo(found);
    _wake = _listener < 0 ? -1 : ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    if (_wake < 0 || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        closeSockets();
        return false;
    }
    _port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                              : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
    return true;
}

void ServerFront::start(Admit admit)
{
    if (_listener < 0 || _thread.joinable())
        return;
    _admit = std::move(admit);
    _thread = std::thread([this] { run(); });
}

void ServerFront::stop()
{
    _stopping = true;
    if (_thread.joinable()) {
        ::eventfd_write(_wake, 1);
        _thread.join();
    }
    closeSockets();
}

void ServerFront::closeSockets()
{
    for (int* fd : {&_listener, &_wake}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void ServerFront::run()
{
    std::vector<Connection> connections;
    std::vector<pollfd> watched;
    Clock::time_point acceptFrom;
    while (!_stopping) {
        const bool accepting = Clock::now() >= acceptFrom;
        watched.assign({{_wake, POLLIN, 0}, {accepting ? _listener : -1, POLLIN, 0}});
        Clock::time_point next = accepting ? Clock::time_point::max() : acceptFrom;
        for (const Connection& c : connections) {
            // A waiting request's unread bytes stay unread; only its client's hang-up is watched.
            watched.push_back({c.socket, short(c.admitted ? POLLRDHUP : POLLIN), 0});
            next = std::min(next, c.deadline);
        }
        if (::poll(watched.data(), watched.size(), msUntil(next)) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        const auto now = Clock::now();
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            const bool stirred = watched[i + 2].revents != 0;
            if (!c.admitted && stirred) {
                readHead(c);
            } else if (!c.admitted && now >= c.deadline) {
                if (!c.head.empty()) {
                    // A few bytes into an idle socket's buffer: sent at once or not at all.
                    const std::string timedOut = HttpConnection::refusal(408);
                    ::send(c.socket, timedOut.data(), timedOut.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                }
                ::close(std::exchange(c.socket, -1));
            } else if (c.admitted && stirred) {
                if (c.admission.gone)
                    c.admission.gone();
                ::close(std::exchange(c.socket, -1));
            } else if (c.admitted && now >= c.deadline) {
                serve(c);
            }
        }
        std::erase_if(connections, [](const Connection& c) { return c.socket < 0; });
        if (accepting && (watched[1].revents & POLLIN) && !acceptAll(connections))
            acceptFrom = now + kAcceptPause;
    }
    for (const Connection& c : connections)
        ::close(c.socket);
}

bool ServerFront::acceptAll(std::vector<Connection>& connections)
{
    for (;;) {
        const int s = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (s >= 0) {
            Connection c;
            c.socket = s;
            c.deadline = Clock::now() + kHeadTimeout;
            connections.push_back(std::move(c));
        } else if (errno != EINTR && errno != ECONNABORTED) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
}

void ServerFront::readHead(Connection& c)
{
    char buffer[4096];
    for (;;) {
        const size_t room = std::min(sizeof(buffer), RequestHead::kMaxLength - c.head.size());
        const ssize_t n = ::recv(c.socket, buffer, room, 0);
        if (n > 0) {
            c.head.append(buffer, size_t(n));
            if (RequestHead::isWhole(c.head))
                return admit(c);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else if (n == 0 || errno != EINTR) {
            // Gone before its request was in: there is nothing to answer.
            ::close(std::exchange(c.socket, -1));
            return;
        }
    }
}

void ServerFront::admit(Connection& c)
{
    c.admission = _admit(c.head);
    c.admitted = true;
    if (c.admission.waitMs == 0)
        return serve(c);
    c.deadline = c.admission.waitMs < 0 ? Clock::time_point::max()
                                        : Clock::now() + std::chrono::milliseconds(c.admission.waitMs);
}

void ServerFront::serve(Connection& c)
{
    const int socket = std::exchange(c.socket, -1);
    if (c.admission.serve)
        c.admission.serve(socket, std::move(c.head));
    else
        ::close(socket);
}

}  // namespace citysim

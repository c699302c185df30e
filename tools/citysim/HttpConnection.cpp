/*
 * Serves one accepted socket for a worker. readBody hands out the bytes already received past the
 * head before it reads the rest from the socket, and write sends until every byte is out. Both
 * block in wait() on a poll time-out, so a silent peer ends the exchange with false rather than
 * hanging. responseHead and refusal only build text; each answer they build says Connection:
 * close. The object owns the descriptor: the destructor shuts it down both ways and closes it.
 */
#include "tools/citysim/HttpConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace citysim {
namespace {

// Each poll waits at most five seconds, and the clock restarts for every chunk, so a slow but
// steady peer is not cut off.
constexpr int kReadTimeoutMs = 5000;
constexpr int kWriteTimeoutMs = 5000;

// Any other code still gets a well-formed status line, with the generic phrase.
const char* reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

// These statuses must not carry a body, so responseHead gives them no Content-Type or
// Content-Length.
bool carriesNoBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

}  // namespace

HttpConnection::HttpConnection(int socket, std::string received) : _socket(socket), _received(std::move(received)) {}

HttpConnection::~HttpConnection()
{
    // Whatever the client still sends is not read: the answer is all it gets.
    ::shutdown(_socket, SHUT_RDWR);
    ::close(_socket);
}

bool HttpConnection::wait(short events) const
{
    pollfd p{_socket, events, 0};
    int n;
    do {
        // After a signal the poll restarts with the full time-out; a time-out (0) or an error
        // gives false.
        n = ::poll(&p, 1, events == POLLOUT ? kWriteTimeoutMs : kReadTimeoutMs);
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

bool HttpConnection::readBody(size_t length, std::string& body)
{
    // The pre-read bytes are moved out and _received is cleared, so a second call does not hand
    // them out again.
    body = std::move(_received);
    _received.clear();
    // Bytes past `length` are dropped.
    if (body.size() >= length) {
        body.resize(length);
        return true;
    }
    const size_t had = body.size();
    // Example: with length 100 and 40 bytes pre-read, body grows to 100 and recv fills positions
    // 40 to 99.
    body.resize(length);
    for (size_t got = had; got < length;) {
        if (!wait(POLLIN))
            return false;
        const ssize_t n = ::recv(_socket, body.data() + got, length - got, 0);
        // 0 means the peer closed; EAGAIN, EWOULDBLOCK and EINTR go round to wait again.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
        // A retried negative count adds nothing.
        got += size_t(std::max<ssize_t>(n, 0));
    }
    return true;
}

bool HttpConnection::write(std::string_view bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        if (!wait(POLLOUT))
            return false;
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the failure comes back as an
        // error instead.
        const ssize_t n = ::send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        sent += size_t(std::max<ssize_t>(n, 0));
    }
    return true;
}

std::string HttpConnection::responseHead(int status, const QByteArray& contentType,
                                         const QList<QPair<QByteArray, QByteArray>>& fields, size_t contentLength)
{
    // For example "HTTP/1.1 404 Not Found\r\n".
    std::string head = "HTTP/1.1 " + std::to_string(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!carriesNoBody(status)) {
        if (!contentType.isEmpty())
            head += "Content-Type: " + contentType.toStdString() + "\r\n";
        head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    }
    for (const auto& [name, value] : fields)
        head += name.toStdString() + ": " + value.toStdString() + "\r\n";
    // The blank line ends the head; the caller appends the body.
    head += "Connection: close\r\n\r\n";
    return head;
}

std::string HttpConnection::refusal(int status)
{
    // The reason phrase doubles as the plain-text body, and its length goes into Content-Length.
    const std::string text = reasonPhrase(status);
    return responseHead(status, "text/plain; charset=utf-8", {}, text.size()) + text;
}

}  // namespace citysim

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <string>
#include <string_view>

namespace citysim {

// One connection as a worker serves it, with the bytes the front read past the request's head
// (the start of its body) taken first. Each read or write waits at most its time-out. The
// connection is closed when the object goes.
class HttpConnection {
public:
    HttpConnection(int socket, std::string received);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // The body's `length` bytes; false when the client hung up or stalled before they came.
    bool readBody(size_t length, std::string& body);
    // All of `bytes` or false.
    bool write(std::string_view bytes);

    // An answer's status line and header fields, up to its blank line. The connection ends
    // with the answer. No length for the statuses that carry no body (1xx, 204, 304).
    static std::string responseHead(int status, const QByteArray& contentType,
                                    const QList<QPair<QByteArray, QByteArray>>& fields, size_t contentLength);
    // The answer to a request refused before it was routed.
    static std::string refusal(int status);

private:
    bool wait(short events) const;

    int _socket;
    std::string _received;
};

}  // namespace citysim

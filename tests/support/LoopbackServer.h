#pragma once

// A small HTTP server on 127.0.0.1 and a free port, for transport tests. It records every
// request and answers by path:
//   /hold      waits until the test releases it (or the server stops), then answers "held"
//   /reply     answers the body, content type and headers set with setReply(), with its status
//              and a Content-Length; /reply?chunked=1 sends the same body chunked
//   /declared?bytes=N  announces a Content-Length of N, then holds until released before
//                      sending a single byte of the body
//   /chunked?bytes=N   sends N bytes chunked, with no Content-Length, then holds until
//                      released before ending the body
//   /trickle?pieces=N&ms=M  sends N pieces of 100 bytes chunked, one every M ms, then ends
//   anything   answers "ok" as text/plain
// Header-only: link PkgConfig::HTTPLIB into the test binary that includes it.

#include <httplib.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

namespace TestSupport {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query, as sent
        std::multimap<std::string, std::string> headers;
        std::string body;

        bool hasHeader(const std::string& name) const { return headerCount(name) != 0; }
        size_t headerCount(const std::string& name) const
        {
            size_t n = 0;
            for (const auto& [key, value] : headers)
                n += strcasecmp(key.c_str(), name.c_str()) == 0 ? 1 : 0;
            return n;
        }
        std::string header(const std::string& name) const
        {
            for (const auto& [key, value] : headers) {
                if (strcasecmp(key.c_str(), name.c_str()) == 0)
                    return value;
            }
            return {};
        }
    };

    LoopbackServer()
    {
        _server.set_keep_alive_max_count(1);
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(_mutex);
            _requests.push_back({req.method, req.target, {req.headers.begin(), req.headers.end()}, req.body});
        };
        auto hold = [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            awaitRelease();
            res.set_content("held", "text/plain");
        };
        auto declared = [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            const size_t size = std::stoul(req.get_param_value("bytes"));
            res.set_content_provider(size, "application/octet-stream",
                                     [this, size](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0 && !awaitRelease())
                                             return false;
                                         const std::string piece(std::min(kPiece, size - offset), 'x');
                                         return sink.write(piece.data(), piece.size());
                                     });
        };
        auto chunked = [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            const size_t size = std::stoul(req.get_param_value("bytes"));
            res.set_chunked_content_provider("application/octet-stream",
                                             [this, size](size_t offset, httplib::DataSink& sink) {
                                                 if (offset < size) {
                                                     const std::string piece(std::min(kPiece, size - offset), 'x');
                                                     if (!sink.write(piece.data(), piece.size()))
                                                         return false;
                                                     _chunkedBytesSent += qint64(piece.size());
                                                     return true;
                                                 }
                                                 if (!awaitRelease())
                                                     return false;
                                                 sink.done();
                                                 return true;
                                             });
        };
        auto trickle = [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            const size_t pieces = std::stoul(req.get_param_value("pieces"));
            const int ms = std::stoi(req.get_param_value("ms"));
            res.set_chunked_content_provider("application/octet-stream",
                                             [pieces, ms](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= pieces * 100) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                                 const std::string piece(100, 'x');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        };
        auto reply = [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::lock_guard lock(_mutex);
            res.status = _status;
            for (const auto& [name, value] : _headers)
                res.set_header(name, value);
            if (req.get_param_value("chunked") != "1") {
                res.set_content(_body, _contentType.c_str());
                return;
            }
            res.set_chunked_content_provider(_contentType, [body = _body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body.data() + offset, std::min(kPiece, body.size() - offset));
            });
        };
        auto plain = [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("ok", "text/plain");
        };
        _server.Get("/hold", hold);
        _server.Get("/reply", reply);
        _server.Get("/declared", declared);
        _server.Get("/chunked", chunked);
        _server.Get("/trickle", trickle);
        _server.Post("/reply", reply);
        _server.Get(".*", plain);
        _server.Post(".*", plain);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() does nothing until the accept loop runs; a server stopped earlier would never end.
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer()
    {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _released.notify_all();
        _server.stop();
        _thread.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return _port; }
    QString url(const QString& pathAndQuery) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(pathAndQuery);
    }

    // A body of a text type is compressed by the server itself when the request accepts that.
    void setReply(const QByteArray& body, const std::string& contentType, int status = 200,
                  const std::multimap<std::string, std::string>& headers = {})
    {
        std::lock_guard lock(_mutex);
        _body.assign(body.constData(), size_t(body.size()));
        _contentType = contentType;
        _status = status;
        _headers = headers;
    }

    // Lets one held request answer.
    void releaseOne()
    {
        {
            std::lock_guard lock(_mutex);
            ++_permits;
        }
        _released.notify_one();
    }

    // How many bytes of /chunked bodies the server has handed to the connection so far.
    qint64 chunkedBytesSent() const { return _chunkedBytesSent; }

    int requestCount() const
    {
        std::lock_guard lock(_mutex);
        return int(_requests.size());
    }
    Request request(int index) const
    {
        std::lock_guard lock(_mutex);
        return _requests.at(size_t(index));
    }

private:
    static constexpr size_t kPiece = 16 * 1024;

    // Waits for releaseOne(); false when the server stops first.
    bool awaitRelease()
    {
        std::unique_lock lock(_mutex);
        _released.wait(lock, [this] { return _permits > 0 || _stopping; });
        if (_permits == 0)
            return false;
        --_permits;
        return true;
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    std::vector<Request> _requests;
    int _permits = 0;
    bool _stopping = false;
    std::string _body;
    std::string _contentType = "text/plain";
    int _status = 200;
    std::multimap<std::string, std::string> _headers;
    std::atomic<qint64> _chunkedBytesSent{0};
};

}  // namespace TestSupport

/*
 * A cpp-httplib server is bound in the constructor, runs its listen loop on its own thread, and is
 * stopped and joined in the destructor. Tests fill tiles, canned replies and packages through the
 * setters. The handlers read those maps, so one mutex guards the maps, the one-shot cut and the
 * request log. Every handler first logs its request, which tests read back through seen() and
 * count(). The package handler also sets an ETag from the body's SHA-256 and can break the body
 * after a set number of bytes.
 */
#pragma once

// A small map server on 127.0.0.1 and a free port for the kit's clients: tiles, the three
// searches with canned replies, the offline catalogue and packages with Range and a cut fault.
// Header-only: link PkgConfig::HTTPLIB.

#include <httplib.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QUrl>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace MapTest {

class MapTestServer {
public:
    // Holds the request target and the Range and If-Range headers as they arrived; a header is an
    // empty string when it was absent.
    struct Seen {
        std::string target;
        std::string range;
        std::string ifRange;
    };

    MapTestServer()
    {
        // Each connection serves at most one request, so every client request arrives on a
        // connection of its own.
        _server.set_keep_alive_max_count(1);
        _server.Get(R"(/map/tiles/(\d+)/(\d+)/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::lock_guard lock(_mutex);
            // The key has the same "z/x/y" form that setTile builds; any tile never set gets a
            // 404.
            const std::string key = req.matches[1].str() + "/" + req.matches[2].str() + "/" + req.matches[3].str();
            auto it = _tiles.find(key);
            if (it == _tiles.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        _server.Get(R"(/map/(geocode/reverse|place/search|route/walking|offline/cities))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        record(req);
                        std::lock_guard lock(_mutex);
                        auto it = _replies.find(req.matches[1].str());
                        // An unknown path gets a 404 with no body. A stored reply keeps its own
                        // status and JSON body, even when the status is not 200.
                        res.status = it == _replies.end() ? 404 : it->second.first;
                        if (it != _replies.end())
                            res.set_content(it->second.second, "application/json; charset=utf-8");
                    });
        _server.Get(R"(/map/offline/packages/(\d+)\.mbtiles)", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::string body;
            size_t cut = 0;
            {
                // The body is copied and _cutOnce is reset under the lock, so the cut applies to
                // one download only and the provider never touches the map.
                std::lock_guard lock(_mutex);
                auto it = _packages.find(std::stoi(req.matches[1].str()));
                if (it == _packages.end()) {
                    res.status = 404;
                    return;
                }
                body = it->second;
                cut = _cutOnce;
                _cutOnce = 0;
            }
            // The server library answers "Range: bytes=N-" itself (206 and Content-Range) for a
            // body given by a provider; If-Range is checked here.
            const std::string etag = "\"" + sha256(body) + "\"";
            res.set_header("ETag", etag);
            const std::string ifRange = req.get_header_value("If-Range");
            if (!ifRange.empty() && ifRange != etag)
                return;  // handled below as a whole reply
            // Remembers the offset of the first chunk served. If a resumed download starts at byte
            // 1000 with a cut of 500, bytes 1000 to 1499 go out and then the provider returns
            // false.
            auto first = std::make_shared<size_t>(SIZE_MAX);
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [body, cut, first](size_t offset, size_t length, httplib::DataSink& sink) {
                                         if (*first == SIZE_MAX)
                                             *first = offset;
                                         const size_t sent = offset - *first;
                                         if (cut > 0 && sent >= cut)
                                             return false;  // the connection breaks part-way
                                         // The chunk is limited by what is left of the body and,
                                         // when cutting, by what is left before the cut.
                                         size_t n = std::min(length, body.size() - offset);
                                         if (cut > 0)
                                             n = std::min(n, cut - sent);
                                         return sink.write(body.data() + offset, n);
                                     });
        });
        // Binds to a free port on loopback only. The constructor spins until the listen loop is
        // running, so clients can connect as soon as it returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~MapTestServer()
    {
        // stop() has to come first, because the listen loop blocks the thread until the server is
        // stopped.
        _server.stop();
        _thread.join();
    }

    // The base ends in "/map/", so clients can resolve relative paths such as "tiles/..." against
    // it.
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/map/").arg(_port)); }
    int port() const { return _port; }

    void setTile(int z, int x, int y, const QByteArray& png)
    {
        std::lock_guard lock(_mutex);
        _tiles[std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y)] = png.toStdString();
    }
    // path: "geocode/reverse", "place/search", "route/walking", "offline/cities".
    void setReply(const std::string& path, const QByteArray& body, int status = 200)
    {
        std::lock_guard lock(_mutex);
        _replies[path] = {status, body.toStdString()};
    }
    void setPackage(int id, const QByteArray& bytes)
    {
        std::lock_guard lock(_mutex);
        _packages[id] = bytes.toStdString();
    }
    // The next package download breaks after this many body bytes.
    void cutNextDownloadAfter(size_t bytes)
    {
        std::lock_guard lock(_mutex);
        _cutOnce = bytes;
    }
    std::vector<Seen> seen()
    {
        std::lock_guard lock(_mutex);
        return _seen;
    }
    // Counts logged targets that begin with prefix (rfind at position 0). For example,
    // "/map/tiles/" counts every tile request.
    int count(const std::string& prefix)
    {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const Seen& s : _seen)
            n += s.target.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Gives the hex SHA-256 of the bytes, which the package handler wraps in quotes to form the
    // ETag.
    static std::string sha256(const std::string& bytes)
    {
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
    }

private:
    void record(const httplib::Request& req)
    {
        std::lock_guard lock(_mutex);
        _seen.push_back({req.target, req.get_header_value("Range"), req.get_header_value("If-Range")});
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::map<std::string, std::string> _tiles;
    std::map<std::string, std::pair<int, std::string>> _replies;
    std::map<int, std::string> _packages;
    // Zero means the next download is not cut.
    size_t _cutOnce = 0;
    std::vector<Seen> _seen;
};

}  // namespace MapTest

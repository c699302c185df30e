#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Net/qt/QtHttpClient.h"
#include "tests/Platform/Net/Compressed.h"
#include "tests/support/TestSupport.h"

using TestSupport::compressed;
using TestSupport::waitUntil;

namespace {

// The warnings Qt prints while it is installed.
class QtWarnings {
public:
    QtWarnings()
    {
        std::lock_guard lock(_mutex);
        _seen.clear();
        _previous = qInstallMessageHandler(&QtWarnings::record);
    }
    ~QtWarnings() { qInstallMessageHandler(_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    QStringList seen() const
    {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        std::lock_guard lock(_mutex);
        _seen.append(message);
    }

    static inline std::mutex _mutex;
    static inline QStringList _seen;
    QtMessageHandler _previous = nullptr;
};

// A server on 127.0.0.1 that answers every connection with a script of raw bytes: it reads the
// request's head, writes the script's pieces with a pause before each, then closes (or resets)
// the connection, or keeps it open, silent, until the server goes or (Cut) until cut() closes
// every connection at once.
class RawServer {
public:
    struct Script {
        QList<QByteArray> pieces;
        int pauseMs = 0;
        enum class End { Close, Reset, Silence, Cut } end = End::Close;
        QByteArray last = {};  // sent on cut(), just before the close
    };

    explicit RawServer(Script script) : _script(std::move(script))
    {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { serve(); });
    }
    ~RawServer()
    {
        _stopping = true;
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        _thread.join();
        for (std::thread& answer : _answers)
            answer.join();
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // Closes the connections held open by a Cut script, all at once.
    void cut() { _cut = true; }
    // How many connections have had every piece of the script.
    int answered() const { return _answered.load(); }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/latest").arg(_port); }

private:
    void serve()
    {
        for (;;) {
            const int connection = ::accept(_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            _answers.emplace_back([this, connection] { answer(connection); });
        }
    }

    void answer(int connection)
    {
        QByteArray head;
        char buffer[4096];
        while (!head.contains("\r\n\r\n")) {
            const ssize_t n = ::read(connection, buffer, sizeof buffer);
            if (n <= 0)
                break;
            head.append(buffer, qsizetype(n));
        }
        for (const QByteArray& piece : _script.pieces) {
            std::this_thread::sleep_for(std::chrono::milliseconds(_script.pauseMs));
            ::send(connection, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL);
        }
        ++_answered;
        if (_script.end == Script::End::Silence || _script.end == Script::End::Cut) {
            while (!_stopping && !(_cut && _script.end == Script::End::Cut))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::send(connection, _script.last.constData(), size_t(_script.last.size()), MSG_NOSIGNAL);
        } else if (_script.end == Script::End::Reset) {
            const linger abrupt{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
        }
        ::close(connection);
    }

    Script _script;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<bool> _cut{false};
    std::atomic<int> _answered{0};
    std::thread _thread;
    std::vector<std::thread> _answers;
};

QByteArray headWithLength(qsizetype length, const QByteArray& extra = {})
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(length) + "\r\n"
        + extra + "\r\n";
}

const QByteArray kHeadChunked
    = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";

}  // namespace

// Every way an exchange can end badly, held or streamed: the request completes once, failed,
// and Qt never complains that the reply's error was raised twice.
TEST(QtHttpClientEndTest, AnExchangeCutShortCompletesOnceWithoutQtComplaining)
{
    const QByteArray body(4000, 'a');
    const QByteArray gzip = compressed(body, 31);
    using End = RawServer::Script::End;
    struct Case {
        const char* what;
        RawServer::Script script;
        bool timesOut;
    };
    const Case cases[] = {
        {"closed before any answer", {{}, 0, End::Close}, false},
        {"reset before any answer", {{}, 0, End::Reset}, false},
        {"closed after the head", {{headWithLength(body.size())}, 0, End::Close}, false},
        {"closed mid-body with a length", {{headWithLength(body.size()), body.left(2000)}, 20, End::Close}, false},
        {"reset mid-body with a length", {{headWithLength(body.size()), body.left(2000)}, 20, End::Reset}, false},
        {"closed mid-chunk", {{kHeadChunked, "fa0\r\n" + body.left(1000)}, 20, End::Close}, false},
        {"gzip cut short and closed",
         {{headWithLength(gzip.size(), "Content-Encoding: gzip\r\n"), gzip.left(gzip.size() / 2)}, 20, End::Close},
         false},
        {"silent after the head", {{headWithLength(body.size())}, 0, End::Silence}, true},
        {"silent mid-body", {{headWithLength(body.size()), body.left(2000)}, 20, End::Silence}, true},
    };
    for (const Case& c : cases) {
        for (const bool streamed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (streamed ? ", streamed" : ", held"));
            RawServer server(c.script);
            QtWarnings warnings;
            QtHttpClient client;
            HttpRequest request = HttpRequest::get(QUrl(server.url()));
            request.timeoutSeconds = 0.4;
            int calls = 0;
            HttpResponse response;
            const auto done = [&](const HttpResponse& r) {
                ++calls;
                response = r;
            };
            if (streamed)
                client.sendStreamed(request, {}, done);
            else
                client.send(request, done);
            EXPECT_TRUE(waitUntil([&] { return calls > 0; }, 5000));
            waitUntil([] { return false; }, 300);  // anything late would show now
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(response.failed);
            EXPECT_EQ(response.timedOut, c.timesOut);
            EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(u'\n').toStdString();
        }
    }
}

// The server goes while several requests are on their way, and the failure of the first makes
// its caller drop the others (as a screen that gives up on a set of requests does): each dropped
// one delivers nothing, and Qt never raises an error twice on a reply whose end was already queued.
TEST(QtHttpClientEndTest, RequestsDroppedWhenTheServerGoesDeliverNothing)
{
    const QByteArray body(4000, 'a');
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "held");
        RawServer server({{headWithLength(body.size()), body.left(2000)}, 0, RawServer::Script::End::Cut});
        QtWarnings warnings;
        QtHttpClient client;
        HttpRequest request = HttpRequest::get(QUrl(server.url()));
        request.timeoutSeconds = 30.0;
        constexpr int kRequests = QtHttpClient::kMaxInFlight;
        std::vector<HttpClient::RequestId> ids;
        int calls = 0;
        int arrived = 0;
        HttpStreamReceiver receiver;
        receiver.body = [&](QByteArrayView) {
            ++arrived;
            return true;
        };
        const auto done = [&](const HttpResponse& response) {
            ++calls;
            EXPECT_TRUE(response.failed);
            for (const HttpClient::RequestId id : ids)
                client.cancel(id);
        };
        for (int i = 0; i < kRequests; ++i)
            ids.push_back(streamed ? client.sendStreamed(request, receiver, done) : client.send(request, done));
        // Every reply has its head and half its body; then all connections end while the main
        // thread is busy, so that every reply's error is raised before any of them finishes.
        // (A loaded machine may take a while to connect all four.)
        if (streamed)
            EXPECT_TRUE(waitUntil([&] { return arrived >= kRequests; }, 20000));
        else
            EXPECT_TRUE(waitUntil([&] { return server.answered() >= kRequests; }, 20000));
        waitUntil([] { return false; }, 100);  // the pieces sent have reached the replies
        server.cut();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }, 20000));
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(client.inFlightCount(), 0);
        EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(u'\n').toStdString();
    }
}

// The server goes while the app is busy, so that the reply's end is already queued when the
// client next looks: a time-out that fell due meanwhile, or a receiver that cancels on the last
// piece, ends the request once, and Qt never hears of a second error.
TEST(QtHttpClientEndTest, AnEndQueuedWhileTheAppIsBusyIsTheOnlyEnd)
{
    const QByteArray body(4000, 'a');
    struct Case {
        const char* what;
        double timeoutSeconds;
        bool cancelOnLastPiece;
        int completions;
    };
    const Case cases[] = {
        {"a time-out due meanwhile", 0.3, false, 1},
        {"the receiver cancels on the last piece", 30.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer server(
            {{headWithLength(body.size()), body.left(1000)}, 0, RawServer::Script::End::Cut, body.mid(1000, 1000)});
        QtWarnings warnings;
        QtHttpClient client;
        HttpRequest request = HttpRequest::get(QUrl(server.url()));
        request.timeoutSeconds = c.timeoutSeconds;
        HttpClient::RequestId id = 0;
        int calls = 0;
        qsizetype arrived = 0;
        HttpStreamReceiver receiver;
        receiver.body = [&](QByteArrayView piece) {
            arrived += piece.size();
            if (c.cancelOnLastPiece && arrived > 1000)
                client.cancel(id);
            return true;
        };
        id = client.sendStreamed(request, receiver, [&](const HttpResponse& response) {
            ++calls;
            EXPECT_TRUE(response.failed);
        });
        EXPECT_TRUE(waitUntil([&] { return arrived >= 1000; }, 5000));
        server.cut();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        waitUntil([] { return false; }, 500);
        EXPECT_EQ(calls, c.completions);
        EXPECT_EQ(client.inFlightCount(), 0);
        EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(u'\n').toStdString();
    }
}

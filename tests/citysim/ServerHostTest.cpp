#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SimClient.h"
#include "tests/support/TestSupport.h"

using namespace citysim;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

const QString kSalt(13, QLatin1Char('k'));
const QString kEndpoint = QStringLiteral("AreaList.ashx");
// Well beyond the simulator's worker threads, so that requests that each kept a worker would
// queue behind one another.
constexpr int kMany = 64;

// A connection of the test's own, so that it can send what it likes, stall, or hang up whenever
// it likes.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            hangUp();
    }
    ~RawConnection() { hangUp(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& bytes)
    {
        if (_socket >= 0 && ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()))
            return true;
        hangUp();
        return false;
    }

    void hangUp()
    {
        if (_socket >= 0)
            ::close(_socket);
        _socket = -1;
    }

    // Reads what the server sends until it closes the connection (true) or `deadline` passes;
    // a deadline already passed only takes what has come.
    bool readToClose(Clock::time_point deadline) { return readUntil(deadline, {}); }
    // Reads until `text` has come (true), the server closes the connection or `deadline` passes.
    bool readUntil(Clock::time_point deadline, const std::string& text)
    {
        char buffer[4096];
        while (!_closed && _socket >= 0 && (text.empty() || _received.find(text) == std::string::npos)) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            pollfd p{_socket, POLLIN, 0};
            if (::poll(&p, 1, int(std::max<long long>(left, 0))) <= 0)
                return false;
            const ssize_t n = ::recv(_socket, buffer, sizeof(buffer), 0);
            if (n <= 0)
                _closed = true;
            else
                _received.append(buffer, size_t(n));
        }
        return text.empty() ? _closed : _received.find(text) != std::string::npos;
    }

    const std::string& received() const { return _received; }
    // The status of the answer received, after any interim one (100 Continue); 0 when none came.
    int status() const
    {
        int code = 0;
        for (size_t at = 0; at != std::string::npos && (code == 0 || code / 100 == 1);) {
            if (std::sscanf(_received.c_str() + at, "HTTP/1.1 %d", &code) != 1)
                return 0;
            at = _received.find("\r\n\r\n", at);
            at = at == std::string::npos ? at : at + 4;
        }
        return code;
    }

private:
    int _socket = -1;
    std::string _received;
    bool _closed = false;
};

// One GET on a connection of its own.
class RawRequest : public RawConnection {
public:
    RawRequest(int port, const std::string& target) : RawConnection(port)
    {
        send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }

    // The answer's status once the server has closed the connection; 0 when no whole answer
    // came by `deadline`.
    int status(Clock::time_point deadline) { return readToClose(deadline) ? RawConnection::status() : 0; }
};

int openFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

class ServerHostTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim = SimClient::startedSim()); }

    std::string areaListTarget() const
    {
        return "/tolvo/AreaList.ashx?platform=ios&sign=" + SimClient::md5("ios" + kSalt).toStdString();
    }
    int configPort() const { return sim->port(SimServer::Config); }
    int logged() const { return int(sim->log().entriesFor(kEndpoint).size()); }

    std::unique_ptr<CitySim> sim;
};

// Requests that wait (a delay, a hold) and are given up by their client during the wait leave
// nothing behind: no thread, no connection, no answer computed. A request after them is answered
// on time.
TEST_F(ServerHostTest, AWaitGivenUpByItsClientFreesEverythingAtOnce)
{
    struct Case {
        const char* what;
        FaultKind kind;
        int delayMs;
        const char* verdict;  // logged for each request given up
    };
    const Case cases[] = {
        {"a long delay", FaultKind::None, 60000, "cancelled"},
        {"a hold until the simulator stops", FaultKind::NoAnswer, 0, "held"},
    };
    // One answer first, so that whatever a first request opens for good is open before counting.
    RawRequest(configPort(), areaListTarget()).status(Clock::now() + milliseconds(5000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int filesBefore = openFiles();
        const int loggedBefore = logged();
        Fault wait;
        wait.kind = c.kind;
        wait.delayMs = c.delayMs;
        wait.remaining = kMany;
        sim->faults().set(kEndpoint, wait);
        std::vector<std::unique_ptr<RawRequest>> given;
        for (int i = 0; i < kMany; ++i)
            given.push_back(std::make_unique<RawRequest>(configPort(), areaListTarget()));
        // Each request has taken its fault once the count is used up.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return sim->faults().activeSettings().isEmpty(); }, 10000));
        for (auto& r : given)
            r->hangUp();

        // Every connection is closed on the server's side too, long before the wait would end.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return openFiles() <= filesBefore; }, 5000))
            << openFiles() << " files open, " << filesBefore << " before";
        EXPECT_TRUE(sim->log().waitFor(kEndpoint, loggedBefore + kMany, 5000));
        int withVerdict = 0;
        for (const LogEntry& e : sim->log().entriesFor(kEndpoint).mid(loggedBefore))
            withVerdict += e.verdict == QLatin1String(c.verdict) ? 1 : 0;
        EXPECT_EQ(withVerdict, kMany);

        Fault shortDelay;
        shortDelay.delayMs = 300;
        shortDelay.remaining = 1;
        sim->faults().set(kEndpoint, shortDelay);
        const auto asked = Clock::now();
        EXPECT_EQ(RawRequest(configPort(), areaListTarget()).status(asked + milliseconds(8000)), 200);
        EXPECT_GE(Clock::now() - asked, milliseconds(300));
    }
}

// Many delayed requests at once are all answered one delay after they came, not one worker's
// turn after another.
TEST_F(ServerHostTest, ConcurrentDelayedRequestsWaitSideBySide)
{
    constexpr int kDelayMs = 2500;
    Fault slow;
    slow.delayMs = kDelayMs;
    sim->faults().set(kEndpoint, slow);
    const auto asked = Clock::now();
    std::vector<std::unique_ptr<RawRequest>> requests;
    for (int i = 0; i < kMany; ++i)
        requests.push_back(std::make_unique<RawRequest>(configPort(), areaListTarget()));

    // Taken a worker's turn at a time, the last would come several delays on; one delay and as
    // much again for a loaded machine is well short of that.
    const auto deadline = asked + milliseconds(2 * kDelayMs);
    int answered = 0;
    for (auto& r : requests)
        answered += r->status(deadline) == 200 ? 1 : 0;
    EXPECT_EQ(answered, kMany);
    EXPECT_GE(Clock::now() - asked, milliseconds(kDelayMs));
}

// Clients that send part of a head and stall (300 of them, in two waves) are closed by the front
// when their time for the head is up, told why, and never handed on to the workers: the map
// server answers a rider's tile while they stall, also once the first wave's time is up.
TEST_F(ServerHostTest, HalfSentHeadsAreClosedByTheFrontAndKeepNoAnswerWaiting)
{
    constexpr int kWave = 150;
    constexpr auto kHeadTime = milliseconds(5000);  // the front's time for a head
    const int port = sim->port(SimServer::Map);
    const std::string tile = "/map/tiles/4/0/0.png";
    ASSERT_EQ(RawRequest(port, tile).status(Clock::now() + milliseconds(10000)), 200);  // drawn once before

    const auto stall = [port](std::vector<std::unique_ptr<RawConnection>>& wave) {
        for (int i = 0; i < kWave; ++i) {
            wave.push_back(std::make_unique<RawConnection>(port));
            wave.back()->send("GET /map/til");
        }
        return Clock::now();
    };
    const auto closedOf = [](std::vector<std::unique_ptr<RawConnection>>& wave) {
        int closed = 0;
        for (auto& c : wave)
            closed += c->readToClose(Clock::now()) ? 1 : 0;
        return closed;
    };
    std::vector<std::unique_ptr<RawConnection>> first;
    std::vector<std::unique_ptr<RawConnection>> second;
    const auto firstSent = stall(first);
    EXPECT_EQ(RawRequest(port, tile).status(firstSent + kHeadTime), 200);
    EXPECT_EQ(closedOf(first), 0);

    // The second wave's heads are still open after the first wave's time is up.
    std::this_thread::sleep_until(firstSent + kHeadTime / 2);
    const auto secondSent = stall(second);
    const auto firstDone = firstSent + kHeadTime + milliseconds(1000);
    TestSupport::waitUntil([&] { return closedOf(first) == kWave; },
                           int(std::chrono::duration_cast<milliseconds>(firstDone - Clock::now()).count()));
    EXPECT_EQ(RawRequest(port, tile).status(secondSent + kHeadTime), 200);
    EXPECT_EQ(closedOf(second), 0);

    int timedOut = 0;
    for (auto* wave : {&first, &second}) {
        for (auto& c : *wave) {
            c->readToClose(secondSent + kHeadTime + milliseconds(3000));
            timedOut += c->status() == 408 ? 1 : 0;
        }
    }
    EXPECT_EQ(timedOut, 2 * kWave);
}

// Requests as clients really send them, each read once by the front and answered by what was
// read: a body that comes after its head, a client that waits to be asked for its body, HEAD,
// and heads refused before anything is routed (and so never logged).
TEST_F(ServerHostTest, EachRequestIsAnsweredByTheOneReadingOfItsHead)
{
    struct Case {
        const char* what;
        SimServer server;
        std::vector<std::string> parts;  // sent one after another, 100 ms apart
        const char* waitFor;             // before sending the second part; empty: nothing
        int status;
        bool logged;
        bool bodySent;
    };
    const std::string form = "content=%E5%B5%98";
    const std::string post = "POST /System/UserFeedbackAdd.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + std::to_string(form.size()) + "\r\n";
    const std::string areaList = areaListTarget() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const Case cases[] = {
        {"a form whose body comes after its head", SimServer::Report, {post + "\r\n", form}, "", 200, true, true},
        {"a form whose client waits to be asked for it",
         SimServer::Report,
         {post + "Expect: 100-continue\r\n\r\n", form},
         "HTTP/1.1 100 Continue\r\n\r\n",
         200,
         true,
         true},
        {"HEAD", SimServer::Config, {"HEAD " + areaList}, "", 200, true, false},
        {"lines ended by LF alone",
         SimServer::Config,
         {"GET /tolvo/AreaList.ashx HTTP/1.1\nHost: a\n\n"},
         "",
         400,
         false,
         true},
        {"a body in chunks",
         SimServer::Report,
         {post + "Transfer-Encoding: chunked\r\n\r\n", "0\r\n\r\n"},
         "",
         411,
         false,
         true},
        {"another version of HTTP",
         SimServer::Config,
         {"GET " + areaListTarget() + " HTTP/3.0\r\n\r\n"},
         "",
         505,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto deadline = Clock::now() + milliseconds(8000);
        const int loggedBefore = int(sim->log().entries().size());
        RawConnection connection(sim->port(c.server));
        for (size_t i = 0; i < c.parts.size(); ++i) {
            if (i > 0) {
                std::this_thread::sleep_for(milliseconds(100));
                if (*c.waitFor) {
                    EXPECT_TRUE(connection.readUntil(deadline, c.waitFor));
                }
            }
            connection.send(c.parts[i]);
        }
        ASSERT_TRUE(connection.readToClose(deadline));
        const std::string& answer = connection.received();
        const size_t headEnd = answer.rfind("\r\n\r\n");
        EXPECT_EQ(connection.status(), c.status) << answer;
        const size_t body = answer.size() - (headEnd == std::string::npos ? answer.size() : headEnd + 4);
        EXPECT_EQ(body > 0, c.bodySent) << answer;
        EXPECT_EQ(int(sim->log().entries().size()), loggedBefore + (c.logged ? 1 : 0));
        if (c.logged && c.server == SimServer::Report) {
            EXPECT_EQ(sim->log().entries().last().param(QStringLiteral("content")), QStringLiteral("嵘"));
        }
    }
}

}  // namespace

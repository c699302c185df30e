#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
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

// One GET on a connection of its own, so that the test can hang up whenever it likes.
class RawRequest {
public:
    RawRequest(int port, const std::string& target)
    {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
            || ::send(_socket, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
            hangUp();
    }
    ~RawRequest() { hangUp(); }
    RawRequest(const RawRequest&) = delete;
    RawRequest& operator=(const RawRequest&) = delete;

    void hangUp()
    {
        if (_socket >= 0)
            ::close(_socket);
        _socket = -1;
    }

    // The answer's status once the server has closed the connection; 0 when no whole answer
    // came by `deadline`.
    int status(Clock::time_point deadline)
    {
        std::string answer;
        char buffer[4096];
        while (_socket >= 0) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            pollfd p{_socket, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return 0;
            const ssize_t n = ::recv(_socket, buffer, sizeof(buffer), 0);
            if (n < 0)
                return 0;
            if (n == 0)
                break;
            answer.append(buffer, size_t(n));
        }
        int code = 0;
        return std::sscanf(answer.c_str(), "HTTP/1.1 %d", &code) == 1 ? code : 0;
    }

private:
    int _socket = -1;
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

}  // namespace

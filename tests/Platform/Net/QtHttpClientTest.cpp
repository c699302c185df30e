/*
 * Exercises QtHttpClient against local loopback servers: headers, time-outs, cancellation, the
 * limit on requests in flight and the places kept apart for map-kit and awaited requests, form
 * bodies, body-size limits, redirects, header checks, which thread delivers, and streamed replies.
 * Each test hands Outcome or Stream collectors to send or sendStreamed, then spins the event loop
 * through waitUntil until the expected deliveries land. LoopbackServer holds "/hold" replies and
 * the end of chunked replies until releaseOne, so tests can freeze requests on the wire and count
 * what reached the server. The last test checks how FakeHttpClient serves a streamed request from
 * a whole body.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <memory>
#include <thread>

#include "Platform/Net/qt/QtHttpClient.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

using TestSupport::LoopbackServer;
using TestSupport::waitUntil;

namespace {

// Collects what a request delivers.
struct Outcome {
    // Counts deliveries, so a test can require that a request delivered exactly once or never.
    int calls = 0;
    HttpResponse response;
    // Set on each delivery by comparing against the application object's thread, so tests can
    // require delivery on the main thread wherever send() was called.
    bool onMainThread = false;

    // The returned lambda captures this, so the Outcome must outlive any delivery; every test
    // declares its Outcomes before the client or alongside it on the stack.
    HttpClient::Completion completion()
    {
        return [this](const HttpResponse& r) {
            ++calls;
            // Overwritten on each call, so only the last response is kept; calls shows whether
            // there was more than one.
            response = r;
            onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
};

// Appends to the request's header list rather than replacing an entry; used both for real
// credentials and for the malformed headers further down.
HttpRequest getWithHeader(const QString& url, const QByteArray& name, const QByteArray& value)
{
    HttpRequest request = HttpRequest::get(QUrl(url));
    request.headers.append({name, value});
    return request;
}

// Lets the event loop run for a while, for checks that something does not happen.
void pump(int ms)
{
    // The predicate is never true, so waitUntil runs the event loop for the full ms and its result
    // carries nothing.
    waitUntil([] { return false; }, ms);
}

// The first request shows the client adds no Authorization of its own; the second is sent only
// after the first delivered, so request(0) and request(1) on the server are known to be these two
// in this order.
TEST(QtHttpClientTest, AuthorizationHeaderOnlyWhenGiven)
{
    LoopbackServer server;
    QtHttpClient client;
    Outcome plain, authorised;
    client.send(HttpRequest::get(QUrl(server.url(QStringLiteral("/a")))), plain.completion());
    ASSERT_TRUE(waitUntil([&] { return plain.calls == 1; }));
    client.send(getWithHeader(server.url(QStringLiteral("/b")), "Authorization", "Basic ZGVtbzrlrpjmtLI="),
                authorised.completion());
    ASSERT_TRUE(waitUntil([&] { return authorised.calls == 1; }));

    EXPECT_FALSE(server.request(0).hasHeader("Authorization"));
    // A count of one rules out the header being sent twice.
    EXPECT_EQ(server.request(1).headerCount("Authorization"), 1u);
    EXPECT_EQ(server.request(1).header("Authorization"), "Basic ZGVtbzrlrpjmtLI=");
    EXPECT_FALSE(plain.response.failed);
    EXPECT_EQ(plain.response.statusCode, 200);
    EXPECT_EQ(plain.response.responseString, QStringLiteral("ok"));
    EXPECT_TRUE(plain.onMainThread);
}

// The client's default here is 100 ms while the second request sets 1.5 s: the first fails at
// about 100 ms with the second still pending, and the second fails only later.
TEST(QtHttpClientTest, DefaultAndGivenTimeOuts)
{
    EXPECT_EQ(QtHttpClient::kDefaultTimeout, std::chrono::milliseconds(10000));
    LoopbackServer server;
    QtHttpClient client(std::chrono::milliseconds(100));
    Outcome byDefault, given;
    HttpRequest longer = HttpRequest::get(QUrl(server.url(QStringLiteral("/hold"))));
    // Per-request value in seconds; it overrides the client's default for this request only.
    longer.timeoutSeconds = 1.5;
    QElapsedTimer clock;
    clock.start();
    client.send(HttpRequest::get(QUrl(server.url(QStringLiteral("/hold")))), byDefault.completion());
    client.send(longer, given.completion());

    ASSERT_TRUE(waitUntil([&] { return byDefault.calls == 1; }));
    EXPECT_TRUE(byDefault.response.failed);
    EXPECT_TRUE(byDefault.response.timedOut);
    EXPECT_EQ(given.calls, 0);

    ASSERT_TRUE(waitUntil([&] { return given.calls == 1; }));
    // 1.5 s less 100 ms of slack for timer granularity.
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_TRUE(given.response.failed);
    EXPECT_TRUE(given.response.timedOut);
    EXPECT_EQ(byDefault.calls, 1);
}

// Six requests on a client with a 300 ms time-out: running and the three fillers take the four
// places, waiting and sixth queue behind them. One queued and one in-flight request are cancelled,
// and neither may ever deliver, not even by timing out.
TEST(QtHttpClientTest, CancelledRequestsNeverDeliver)
{
    LoopbackServer server;
    QtHttpClient client(std::chrono::milliseconds(300));
    Outcome running, waiting, sixth;
    const QUrl hold(server.url(QStringLiteral("/hold")));
    const auto runningId = client.send(HttpRequest::get(hold), running.completion());
    Outcome filler[3];
    for (Outcome& f : filler)
        client.send(HttpRequest::get(hold), f.completion());
    const auto waitingId = client.send(HttpRequest::get(hold), waiting.completion());
    client.send(HttpRequest::get(hold), sixth.completion());
    // Only four reach the server: waiting and sixth are held in the client's queue.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 4; }));

    client.cancel(waitingId);  // still in the queue
    client.cancel(runningId);  // on the wire: abort() must not reach the completion
    // Cancelling running freed its place, and with waiting gone from the queue the sixth is the
    // one to take it, so the server sees a fifth request.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 5; }));  // the sixth took the slot
    // Five releases cover every request the server received, the aborted one included.
    for (int i = 0; i < 5; ++i)
        server.releaseOne();
    ASSERT_TRUE(waitUntil([&] { return sixth.calls == 1; }));
    // 400 ms outlasts the 300 ms time-out, so a cancelled request whose timer still fired would
    // deliver before the checks below.
    pump(400);  // past the time-out as well
    EXPECT_EQ(running.calls, 0);
    EXPECT_EQ(waiting.calls, 0);
    for (const Outcome& f : filler)
        EXPECT_EQ(f.calls, 1);
    client.cancel(runningId);  // cancelling twice, or after the end, changes nothing
    // An id the client never issued is ignored.
    client.cancel(12345);
}

// Five held requests on a default client: four go out and the fifth waits in the queue until a
// held one is released.
TEST(QtHttpClientTest, FifthConcurrentRequestWaitsForASlot)
{
    LoopbackServer server;
    QtHttpClient client;
    Outcome outcomes[5];
    for (Outcome& o : outcomes)
        client.send(HttpRequest::get(QUrl(server.url(QStringLiteral("/hold")))), o.completion());
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 4; }));
    // Waiting a while longer shows the fifth is queued, not merely slow to start.
    pump(300);
    EXPECT_EQ(server.requestCount(), 4);
    // Four in flight and one waiting account for all five requests.
    EXPECT_EQ(client.inFlightCount(), 4);
    EXPECT_EQ(client.waitingCount(), 1);

    server.releaseOne();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 5; }));
    for (int i = 0; i < 4; ++i)
        server.releaseOne();
    ASSERT_TRUE(waitUntil([&] {
        int done = 0;
        for (const Outcome& o : outcomes)
            done += o.calls;
        return done == 5;
    }));
    // Every place is handed back once all five have delivered.
    EXPECT_EQ(client.inFlightCount(), 0);
}

// The map kit's requests (tiles, walks, addresses) have places of their own: with all of them
// held, the app's question still goes at once, and the map's fifth still waits for one of its own.
TEST(QtHttpClientTest, TheMapKitsRequestsTakeNoPlaceOfTheAppsOwn)
{
    LoopbackServer server;
    // Both calls return references to clients this test does not own, so every tile it holds is
    // released before it returns and nothing stays in flight on them.
    HttpClient& app = HttpClient::shared();
    HttpClient& map = HttpClient::mapKit();
    Outcome tiles[5];
    for (Outcome& o : tiles)
        map.send(HttpRequest::get(QUrl(server.url(QStringLiteral("/hold")))), o.completion());
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 4; }));

    Outcome question;
    // Not a "/hold" path, so the server answers at once.
    app.send(HttpRequest::get(QUrl(server.url(QStringLiteral("/latestio.json")))), question.completion());
    ASSERT_TRUE(waitUntil([&] { return question.calls == 1; }));
    EXPECT_FALSE(question.response.failed);
    EXPECT_EQ(question.response.responseData, "ok");
    pump(200);
    EXPECT_EQ(server.requestCount(), 5);  // the four held tiles and the question, not the fifth tile

    for (int i = 0; i < 5; ++i)
        server.releaseOne();
    ASSERT_TRUE(waitUntil([&] {
        int done = 0;
        for (const Outcome& o : tiles)
            done += o.calls;
        return done == 5;
    }));
}

// The map client with tiles enough to hold all their places: the rider's searches take places
// kept for them and are answered at once; with those kept places busy too, a search waiting
// takes the next place to come free, ahead of the tiles queued before it.
TEST(QtHttpClientTest, ARequestTheRiderWaitsForNeverWaitsBehindTheOthers)
{
    LoopbackServer tileServer;
    LoopbackServer searchServer;
    // A default client stands in for the map client; rider searches are marked with awaited.
    QtHttpClient map;
    const auto search = [&](const QString& path) {
        HttpRequest request = HttpRequest::get(QUrl(searchServer.url(path)));
        // The awaited flag is what lets a request use the places kept for such requests.
        request.awaited = true;
        return request;
    };
    // Six tiles: kMaxInFlight of them take the general places and the rest queue; the waiting
    // count further down puts two tiles in that queue.
    Outcome tiles[6];
    for (Outcome& o : tiles)
        map.send(HttpRequest::get(QUrl(tileServer.url(QStringLiteral("/hold")))), o.completion());
    // Tiles alone never go past kMaxInFlight, though they wait with places kept free.
    ASSERT_TRUE(waitUntil([&] { return tileServer.requestCount() == QtHttpClient::kMaxInFlight; }));

    // Answered while every tile still waits.
    Outcome address;
    map.send(search(QStringLiteral("/geocode/reverse")), address.completion());
    ASSERT_TRUE(waitUntil([&] { return address.calls == 1; }));
    EXPECT_EQ(address.response.responseData, "ok");

    // Two searches held: every place is taken, and no tile took a kept one.
    Outcome walks[2];
    for (Outcome& o : walks)
        map.send(search(QStringLiteral("/hold")), o.completion());
    // The address search plus the two held walks: three requests on the search server, the walks
    // now filling the kept places.
    ASSERT_TRUE(waitUntil([&] { return searchServer.requestCount() == 3; }));
    Outcome place;
    map.send(search(QStringLiteral("/place/search")), place.completion());
    pump(200);
    EXPECT_EQ(tileServer.requestCount(), QtHttpClient::kMaxInFlight);
    EXPECT_EQ(searchServer.requestCount(), 3);
    // Three waiting: the two queued tiles and the place search.
    EXPECT_EQ(map.waitingCount(), 3);

    // A tile's place comes free: the search waiting takes it, before the two tiles sent earlier.
    tileServer.releaseOne();
    // The place search delivers though the two tiles queued ahead of it were sent first.
    ASSERT_TRUE(waitUntil([&] { return place.calls == 1; }));
    EXPECT_EQ(place.response.responseData, "ok");

    for (int i = 0; i < 5; ++i)
        tileServer.releaseOne();
    for (int i = 0; i < 2; ++i)
        searchServer.releaseOne();
    ASSERT_TRUE(waitUntil([&] {
        int done = walks[0].calls + walks[1].calls;
        for (const Outcome& o : tiles)
            done += o.calls;
        // Eight: two walks and six tiles; the address and place searches have already delivered.
        return done == 8;
    }));
}

// The fields go out in the order given rather than sorted, z before a; each value is
// percent-encoded as UTF-8, an empty value still writes "m=", and an empty form gives an empty
// body with the same Content-Type.
TEST(QtHttpClientTest, FormPostKeepsFieldOrderAndUtf8)
{
    LoopbackServer server;
    QtHttpClient client;
    Outcome filled, empty;
    const QUrl url(server.url(QStringLiteral("/post")));
    client.send(HttpRequest::postForm(url,
                                      {{QStringLiteral("z"), QStringLiteral("1")},
                                       {QStringLiteral("a"), QStringLiteral("嵘洲 &=+")},
                                       {QStringLiteral("m"), QString()}}),
                filled.completion());
    ASSERT_TRUE(waitUntil([&] { return filled.calls == 1; }));
    client.send(HttpRequest::postForm(url, {}), empty.completion());
    ASSERT_TRUE(waitUntil([&] { return empty.calls == 1; }));

    // The second post is sent only after the first delivered, so request(0) is the filled form.
    const auto first = server.request(0);
    EXPECT_EQ(first.method, "POST");
    // Python: urllib.parse.quote("嵘洲 &=+", safe="-._~")
    EXPECT_EQ(first.body, "z=1&a=%E5%B5%98%E6%B4%B2%20%26%3D%2B&m=");
    EXPECT_EQ(first.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(server.request(1).body, "");
    EXPECT_EQ(server.request(1).header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
}

// 64 KiB; bodies exactly this size and just over it test both sides of the limit.
constexpr qint64 kLimit = 64 * 1024;

HttpRequest limited(const LoopbackServer& server, const QString& pathAndQuery)
{
    HttpRequest request = HttpRequest::get(QUrl(server.url(pathAndQuery)));
    // Limit on the reply body for this request only.
    request.maxBodyBytes = kLimit;
    return request;
}

// Exactly kLimit bytes, once with a declared length and once chunked, must arrive whole: the limit
// counts as reached, not exceeded.
TEST(QtHttpClientTest, BodyUpToTheLimitArrivesWhole)
{
    LoopbackServer server;
    QtHttpClient client;
    const char* paths[] = {"/declared?bytes=%1", "/chunked?bytes=%1"};
    for (int i = 0; i < 2; ++i) {
        Outcome outcome;
        client.send(limited(server, QString::fromLatin1(paths[i]).arg(kLimit)), outcome.completion());
        // i + 1 because the server's count keeps growing across the loop; the reply is held until
        // releaseOne.
        ASSERT_TRUE(waitUntil([&] { return server.requestCount() == i + 1; })) << paths[i];
        server.releaseOne();
        ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; })) << paths[i];
        EXPECT_FALSE(outcome.response.failed) << paths[i];
        EXPECT_EQ(outcome.response.responseData, QByteArray(kLimit, 'x')) << paths[i];
    }
}

// Four never-ending bodies over the limit fill every place: declared at one byte over and at 2^40
// bytes, and chunked at one byte over and at eight times the limit. "/next" can only start once
// one of them fails by the limit and gives back its place.
TEST(QtHttpClientTest, BodyOverTheLimitFailsAsItArrivesAndFreesItsSlot)
{
    LoopbackServer server;
    QtHttpClient client;
    // Neither server ever ends its body: only the limit can end these before the time-out.
    const QString paths[] = {
        QStringLiteral("/declared?bytes=%1").arg(kLimit + 1), QStringLiteral("/declared?bytes=%1").arg(qint64(1) << 40),
        QStringLiteral("/chunked?bytes=%1").arg(kLimit + 1), QStringLiteral("/chunked?bytes=%1").arg(8 * kLimit)};
    Outcome over[4], next;
    for (int i = 0; i < 4; ++i)
        client.send(limited(server, paths[i]), over[i].completion());
    client.send(limited(server, QStringLiteral("/next")), next.completion());

    // With four held requests in the places, next delivering proves at least one over-limit
    // request freed its place without a time-out.
    ASSERT_TRUE(waitUntil([&] { return next.calls == 1; }));
    EXPECT_FALSE(next.response.failed);
    EXPECT_EQ(next.response.responseString, QStringLiteral("ok"));
    ASSERT_TRUE(waitUntil([&] { return over[0].calls + over[1].calls + over[2].calls + over[3].calls == 4; }));
    pump(200);
    for (int i = 0; i < 4; ++i) {
        const std::string path = paths[i].toStdString();
        EXPECT_EQ(over[i].calls, 1) << path;
        EXPECT_TRUE(over[i].response.failed) << path;
        // Not timed out tells a limit failure from a time-out.
        EXPECT_FALSE(over[i].response.timedOut) << path;
        // The part of the body received before the limit was passed is not handed on.
        EXPECT_TRUE(over[i].response.responseData.isEmpty()) << path;
    }
    EXPECT_EQ(client.inFlightCount(), 0);
}

// An HTTP error status comes back as a reply with failed false, while a refused connection, a URL
// that cannot be requested and a similar failure come back with failed set.
TEST(QtHttpClientTest, HttpErrorsAreRepliesAndConnectionErrorsAreFailures)
{
    LoopbackServer server;
    // The body is declared in a non-UTF-8 charset; the expected responseString below shows the
    // client decodes by the charset given in Content-Type.
    server.setReply(QByteArray("\xc4\xe3\xba\xc3"), "text/plain; charset=gbk", 500);
    QtHttpClient client;
    Outcome error, refused;
    client.send(HttpRequest::get(QUrl(server.url(QStringLiteral("/reply")))), error.completion());
    ASSERT_TRUE(waitUntil([&] { return error.calls == 1; }));
    EXPECT_FALSE(error.response.failed);
    EXPECT_EQ(error.response.statusCode, 500);
    EXPECT_EQ(error.response.responseString, QStringLiteral("你好"));

    // A port bound but not listening refuses connections, and no other test can take it meanwhile.
    QTcpSocket holder;
    // Port 0 lets the system choose; holder keeps it bound and unlistened until the test ends.
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    const int closedPort = holder.localPort();
    client.send(HttpRequest::get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort))), refused.completion());
    ASSERT_TRUE(waitUntil([&] { return refused.calls == 1; }));
    EXPECT_TRUE(refused.response.failed);
    EXPECT_FALSE(refused.response.timedOut);

    // Requests that cannot be made fail once, later, and free their slot.
    Outcome impossible[6];
    // An empty URL, an unknown scheme, no host, a file URL, an unclosed IPv6 bracket and a data
    // URL.
    const char* urls[] = {"", "nosuchscheme://x/y", "http://", "file:///nonexistent", "http://[::1", "data:,x"};
    for (int i = 0; i < 6; ++i) {
        client.send(HttpRequest::get(QUrl(QString::fromLatin1(urls[i]))), impossible[i].completion());
        // Zero right after send: even an impossible request is answered later from the event loop,
        // never from inside send().
        EXPECT_EQ(impossible[i].calls, 0) << urls[i];
    }
    ASSERT_TRUE(waitUntil([&] {
        int done = 0;
        for (const Outcome& o : impossible)
            done += o.calls;
        return done == 6;
    }));
    // Only the first five are required to fail; the data URL is only required to deliver once.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(impossible[i].response.failed) << urls[i];
    EXPECT_EQ(client.inFlightCount(), 0);
}

// A server on another loopback address: "/start" is sent on to `location`, "/moved" to its own
// "/here", which answers the Authorization header it got.
class Redirector {
public:
    explicit Redirector(const std::string& location)
    {
        // An absolute redirect to the given location, which may be on another host.
        _server.Get("/start",
                    [location](const httplib::Request&, httplib::Response& res) { res.set_redirect(location); });
        // A relative redirect, so it stays on this server.
        _server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/here"); });
        _server.Get("/here", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes the Authorization header it received, showing whether it survived the
            // redirect.
            res.set_content(req.get_header_value("Authorization"), "text/plain");
        });
        _port = _server.bind_to_any_port("127.0.0.2");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Redirector()
    {
        // stop() must come before join(), since listen_after_bind() does not return while the
        // server runs.
        _server.stop();
        _thread.join();
    }
    QString url(const char* path = "/start") const
    {
        return QStringLiteral("http://127.0.0.2:%1%2").arg(_port).arg(QLatin1String(path));
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

// A request with no credential follows a redirect to another host; the same request with
// Authorization fails instead, and the other host never sees the header; a redirect on the same
// server is followed and keeps the header.
TEST(QtHttpClientTest, CredentialNeverFollowsARedirectToAnotherHost)
{
    LoopbackServer elsewhere;
    Redirector redirector(elsewhere.url(QStringLiteral("/landed")).toStdString());
    QtHttpClient client;
    Outcome plain, authorised;
    client.send(HttpRequest::get(QUrl(redirector.url())), plain.completion());
    ASSERT_TRUE(waitUntil([&] { return plain.calls == 1; }));
    ASSERT_EQ(elsewhere.requestCount(), 1);  // a request without a secret still follows
    EXPECT_FALSE(plain.response.failed);
    EXPECT_EQ(plain.response.responseString, QStringLiteral("ok"));

    client.send(getWithHeader(redirector.url(), "Authorization", "Basic c2VjcmV0"), authorised.completion());
    ASSERT_TRUE(waitUntil([&] { return authorised.calls == 1; }));
    // Every request to the other host is checked, in case one with the header got through.
    for (int i = 0; i < elsewhere.requestCount(); ++i)
        EXPECT_FALSE(elsewhere.request(i).hasHeader("Authorization")) << i;
    EXPECT_EQ(elsewhere.requestCount(), 1);
    EXPECT_TRUE(authorised.response.failed);

    // On its own server the request still follows, header and all.
    Outcome moved;
    client.send(getWithHeader(redirector.url("/moved"), "Authorization", "Basic c2VjcmV0"), moved.completion());
    ASSERT_TRUE(waitUntil([&] { return moved.calls == 1; }));
    EXPECT_FALSE(moved.response.failed);
    EXPECT_EQ(moved.response.responseString, QStringLiteral("Basic c2VjcmV0"));
}

// Each malformed header, in the value or in the name, must make the request fail later on the main
// thread without anything reaching the server.
TEST(QtHttpClientTest, AHeaderHoldingALineBreakOrNulIsNeverSent)
{
    struct Case {
        const char* what;
        QByteArray name, value;
    };
    const Case cases[] = {
        {"CR LF in the value", "Authorization", QByteArray("Basic kavri\r\nX-Injected: 1")},
        {"LF alone", "Authorization", QByteArray("Basic kavri\nX-Injected: 1")},
        {"CR alone", "Authorization", QByteArray("Basic kavri\rX-Injected: 1")},
        {"NUL in the value", "Authorization", QByteArray("Basic kavri") + char(0) + "X-Injected: 1"},
        {"CR LF in the name", QByteArray("X-Injected: 1\r\nAuthorization"), "Basic a2F2cmk="},
    };
    LoopbackServer server;
    QtHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome refused;
        client.send(getWithHeader(server.url(QStringLiteral("/refused")), c.name, c.value), refused.completion());
        EXPECT_EQ(refused.calls, 0);  // never from inside send()
        ASSERT_TRUE(waitUntil([&] { return refused.calls == 1; }));
        EXPECT_TRUE(refused.response.failed);
        EXPECT_TRUE(refused.onMainThread);
    }
    // The refusals took no slot for good and sent nothing: a clean request after them is the
    // server's first and only one.
    Outcome clean;
    client.send(getWithHeader(server.url(QStringLiteral("/clean")), "Authorization", "Basic a2F2cmk="),
                clean.completion());
    ASSERT_TRUE(waitUntil([&] { return clean.calls == 1; }));
    EXPECT_FALSE(clean.response.failed);
    // One request in all proves none of the refused ones was sent.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.request(0).target, "/clean");
    EXPECT_FALSE(server.request(0).hasHeader("X-Injected"));
}

// send() runs on a std::thread joined before waiting, so send has returned; the completion must
// still arrive on the main thread.
TEST(QtHttpClientTest, RequestFromAnotherThreadDeliversOnTheMainThread)
{
    LoopbackServer server;
    QtHttpClient client;
    Outcome outcome;
    std::thread worker(
        [&] { client.send(HttpRequest::get(QUrl(server.url(QStringLiteral("/w")))), outcome.completion()); });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }));
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_FALSE(outcome.response.failed);
}

// The client is destroyed with a request on the wire; outcome is declared before it and outlives
// it, and releasing the reply and pumping afterwards shows nothing is delivered late.
TEST(QtHttpClientTest, ClientDestroyedMidRequestDeliversNothing)
{
    LoopbackServer server;
    Outcome outcome;
    auto client = std::make_unique<QtHttpClient>();
    client->send(HttpRequest::get(QUrl(server.url(QStringLiteral("/hold")))), outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    client.reset();
    server.releaseOne();
    pump(200);
    EXPECT_EQ(outcome.calls, 0);
}

// Collects what a streamed request hands on, in order.
struct Stream {
    // Every head received, so a test can check there was exactly one.
    QList<HttpReplyHead> heads;
    QByteArray body;
    int pieces = 0;
    // Stays true only while every body piece arrives after exactly one head.
    bool headBeforeBody = true;
    Outcome outcome;
    // Both callbacks accept by default; tests replace them to stop the transfer by returning
    // false.
    std::function<bool(const HttpReplyHead&)> onHead = [](const HttpReplyHead&) { return true; };
    std::function<bool(QByteArrayView)> onBody = [](QByteArrayView) { return true; };

    HttpClient::RequestId send(HttpClient& client, const HttpRequest& request)
    {
        HttpStreamReceiver receiver;
        receiver.head = [this](const HttpReplyHead& head) {
            heads.append(head);
            return onHead(head);
        };
        receiver.body = [this](QByteArrayView piece) {
            // Once a piece arrives with no head or more than one, this stays false for good.
            headBeforeBody = headBeforeBody && heads.size() == 1;
            body.append(piece);
            ++pieces;
            return onBody(piece);
        };
        // The receiver's lambdas capture this, so the Stream must outlive the request.
        return client.sendStreamed(request, receiver, outcome.completion());
    }
};

// A 256 KiB chunked body must reach the receiver while the server still holds the end of the
// reply; the completion then carries the status but no body, since the body went to the receiver.
TEST(QtHttpClientStreamTest, TheHeadThenTheBodyAsItArrives)
{
    LoopbackServer server;
    QtHttpClient client;
    Stream stream;
    stream.send(client, HttpRequest::get(QUrl(server.url(QStringLiteral("/chunked?bytes=%1").arg(4 * kLimit)))));
    // The body is on its way while the server still holds the end of the reply.
    ASSERT_TRUE(waitUntil([&] { return stream.body.size() == 4 * kLimit; }));
    EXPECT_EQ(stream.outcome.calls, 0);
    server.releaseOne();
    ASSERT_TRUE(waitUntil([&] { return stream.outcome.calls == 1; }));

    ASSERT_EQ(stream.heads.size(), 1);
    EXPECT_EQ(stream.heads[0].statusCode, 200);
    // The mixed-case name checks that header lookup ignores case.
    EXPECT_EQ(stream.heads[0].header("content-TYPE"), "application/octet-stream");
    EXPECT_TRUE(stream.headBeforeBody);
    EXPECT_EQ(stream.body, QByteArray(4 * kLimit, 'x'));
    EXPECT_FALSE(stream.outcome.response.failed);
    EXPECT_EQ(stream.outcome.response.statusCode, 200);
    // The streamed body is not also copied into the completion's response.
    EXPECT_TRUE(stream.outcome.response.responseData.isEmpty());
    EXPECT_TRUE(stream.outcome.onMainThread);
}

// With a 0.3 s time-out, the streamed trickle of eight pieces 100 ms apart succeeds since no
// silence lasts 0.3 s, while the same request sent whole fails at 0.3 s; a chunked body whose end
// is held fails once the line has been silent that long.
TEST(QtHttpClientStreamTest, TheTimeOutCountsSilenceNotTheWholeExchange)
{
    LoopbackServer server;
    QtHttpClient client;
    const QUrl slow(server.url(QStringLiteral("/trickle?pieces=8&ms=100")));  // ~0.8 s, never 0.3 s silent
    HttpRequest streamed = HttpRequest::get(slow);
    streamed.timeoutSeconds = 0.3;
    Stream trickled;
    Outcome whole;
    trickled.send(client, streamed);
    client.send(streamed, whole.completion());
    ASSERT_TRUE(waitUntil([&] { return trickled.outcome.calls == 1 && whole.calls == 1; }));
    EXPECT_FALSE(trickled.outcome.response.failed);
    // 800 bytes over the eight pieces, all delivered despite the exchange outlasting the time-out.
    EXPECT_EQ(trickled.body.size(), 800);
    EXPECT_TRUE(whole.response.timedOut);  // the same exchange, timed whole

    HttpRequest silent = HttpRequest::get(QUrl(server.url(QStringLiteral("/chunked?bytes=1000"))));
    silent.timeoutSeconds = 0.3;
    Stream held;
    QElapsedTimer clock;
    clock.start();
    held.send(client, silent);
    ASSERT_TRUE(waitUntil([&] { return held.outcome.calls == 1; }));
    // 250 rather than 300 ms leaves slack for timer granularity.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(held.body.size(), 1000);
    EXPECT_TRUE(held.outcome.response.failed);
    EXPECT_TRUE(held.outcome.response.timedOut);
}

// refused turns down a 404 head, so no body is handed on and the failure keeps the status. enough
// stops an endless body once it reaches kLimit. cancelled cancels itself from inside its first
// body call. The 5 s time-out is long enough that only the receiver can end these.
TEST(QtHttpClientStreamTest, TheReceiverStopsOrCancelsTheTransfer)
{
    LoopbackServer server;
    server.setReply("missing", "text/plain", 404);
    QtHttpClient client(std::chrono::milliseconds(5000));
    Stream refused, enough, cancelled;
    refused.onHead = [](const HttpReplyHead& head) { return head.statusCode == 206; };
    refused.send(client, HttpRequest::get(QUrl(server.url(QStringLiteral("/reply")))));
    // A body that never ends: only the receiver can end it before the time-out.
    const QUrl endless(server.url(QStringLiteral("/chunked?bytes=%1").arg(qint64(1) << 40)));
    // Returns false on the first piece that leaves the body at kLimit or more.
    enough.onBody = [&](QByteArrayView) { return enough.body.size() < kLimit; };
    enough.send(client, HttpRequest::get(endless));
    // The id is set once send returns; the first body piece comes later from the event loop, so
    // the lambda sees the real id.
    HttpClient::RequestId id = 0;
    cancelled.onBody = [&](QByteArrayView) {
        client.cancel(id);
        return true;
    };
    id = cancelled.send(client, HttpRequest::get(endless));

    ASSERT_TRUE(waitUntil([&] { return refused.outcome.calls == 1 && enough.outcome.calls == 1; }));
    EXPECT_EQ(refused.heads.size(), 1);
    EXPECT_TRUE(refused.body.isEmpty());
    EXPECT_TRUE(refused.outcome.response.failed);
    EXPECT_EQ(refused.outcome.response.statusCode, 404);
    EXPECT_TRUE(enough.outcome.response.failed);
    EXPECT_FALSE(enough.outcome.response.timedOut);
    ASSERT_TRUE(waitUntil([&] { return cancelled.pieces > 0 && client.inFlightCount() == 0; }));
    pump(200);
    // Exactly one piece: cancelling inside the callback stops any further ones, and no completion
    // follows.
    EXPECT_EQ(cancelled.pieces, 1);
    EXPECT_EQ(cancelled.outcome.calls, 0);
}

// A receiver slower than the server (its main thread busy) holds the transfer back: what Qt
// reads ahead of it stays bounded instead of piling the stream up in memory.
TEST(QtHttpClientStreamTest, ASlowReceiverHoldsTheTransferBackInsteadOfPilingItUp)
{
    LoopbackServer server;
    QtHttpClient client;
    Stream slow;
    // Sleeping 10 ms per piece keeps the main thread slower than the loopback server; the receiver
    // stops after 8 × kStreamBufferBytes.
    slow.onBody = [&](QByteArrayView) {
        QThread::msleep(10);
        return slow.body.size() < 8 * QtHttpClient::kStreamBufferBytes;
    };
    slow.send(client, HttpRequest::get(QUrl(server.url(QStringLiteral("/chunked?bytes=%1").arg(qint64(1) << 40)))));
    ASSERT_TRUE(waitUntil([&] { return slow.outcome.calls == 1; }));
    EXPECT_TRUE(slow.outcome.response.failed);  // stopped by its receiver
    EXPECT_FALSE(slow.outcome.response.timedOut);
    // Sent ahead of what was taken: the read-ahead and the connection's own buffers, a few
    // megabytes. Unbounded, it was a gigabyte and more.
    EXPECT_LT(server.chunkedBytesSent() - slow.body.size(), qint64(64) << 20);
}

// A stream fails rather than follow a redirect to another host, even without a credential, so that
// host never sees a request; a redirect on the same server is followed and the head shows the
// final 200.
TEST(QtHttpClientStreamTest, AStreamIsRedirectedOnlyOnItsOwnServer)
{
    LoopbackServer elsewhere;
    Redirector redirector(elsewhere.url(QStringLiteral("/landed")).toStdString());
    QtHttpClient client;
    Stream away, moved;
    away.send(client, HttpRequest::get(QUrl(redirector.url())));
    moved.send(client, HttpRequest::get(QUrl(redirector.url("/moved"))));
    ASSERT_TRUE(waitUntil([&] { return away.outcome.calls == 1 && moved.outcome.calls == 1; }));
    EXPECT_EQ(elsewhere.requestCount(), 0);
    EXPECT_TRUE(away.outcome.response.failed);
    EXPECT_TRUE(away.body.isEmpty());
    EXPECT_FALSE(moved.outcome.response.failed);
    // value(0) gives a default head when none arrived, so a missing head fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(moved.heads.value(0).statusCode, 200);
}

// FakeHttpClient hands the whole body to the receiver in one piece at the end, after the head; a
// receiver returning false marks the outcome failed, a failure gives no head, and an empty body
// gives a head but no body call.
TEST(HttpClientStreamTest, AClientThatCannotStreamHandsOnTheWholeBodyAtItsEnd)
{
    FakeHttpClient fake;
    Stream whole, stopped, failed, empty;
    stopped.onBody = [](QByteArrayView) { return false; };
    const QUrl url(QStringLiteral("http://127.0.0.1:1/p"));
    const auto wholeId = whole.send(fake, HttpRequest::get(url));
    const auto stoppedId = stopped.send(fake, HttpRequest::get(url));
    const auto failedId = failed.send(fake, HttpRequest::get(url));
    const auto emptyId = empty.send(fake, HttpRequest::get(url));
    fake.respond(wholeId, "package", 206);
    fake.respond(stoppedId, "package");
    // The flag passed here comes back as timedOut, as checked below.
    fake.fail(failedId, true);
    fake.respond(emptyId, "", 404);

    ASSERT_EQ(whole.heads.size(), 1);
    EXPECT_EQ(whole.heads[0].statusCode, 206);
    EXPECT_EQ(whole.body, "package");
    EXPECT_EQ(whole.pieces, 1);
    EXPECT_FALSE(whole.outcome.response.failed);
    EXPECT_TRUE(whole.outcome.response.responseData.isEmpty());
    EXPECT_TRUE(stopped.outcome.response.failed);
    EXPECT_TRUE(failed.heads.isEmpty());
    EXPECT_TRUE(failed.outcome.response.timedOut);
    EXPECT_EQ(empty.heads.value(0).statusCode, 404);
    // An empty body makes no body call at all.
    EXPECT_EQ(empty.pieces, 0);
    EXPECT_FALSE(empty.outcome.response.failed);
}

}  // namespace

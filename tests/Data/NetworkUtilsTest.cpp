/*
 * Checks NetworkUtils, through which a screen sends a GET or a form POST and gets the reply
 * through a finish or a fail member of a target. Most tests use FakeHttpClient, where the test
 * itself answers, fails or inspects each request. The Loopback tests use QtHttpClient against a
 * LoopbackServer for real threads, time-outs, size limits and compression. The rules checked: a
 * new GET cancels the pending one, and cancelling or destroying the owner calls neither member.
 * Each outstanding request counts once in NetworkActivityIndicator, and a reply past
 * kMaxReplyBytes fails unless the limit was set to 0.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <memory>
#include <thread>

#include "Classes/Data/NetworkUtils.h"
#include "Platform/Net/qt/QtHttpClient.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

using TestSupport::LoopbackServer;
using TestSupport::waitUntil;

namespace {

// A target with a finish and a fail member, as screens have.
class Target : public QObject {
public:
    // finished and failed count the calls, while body, bytes and onMainThread record what the last
    // finish call saw.
    int finished = 0;
    int failed = 0;
    QString body;
    qsizetype bytes = 0;
    bool onMainThread = false;

    void netWorkFinish(const NetworkRequest& request)
    {
        ++finished;
        body = request.responseString;
        bytes = request.responseData.size();
        // Comparing with the QCoreApplication instance's thread checks that delivery happens on
        // the main thread, even for a request started on another thread.
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    void netWorkFail(const NetworkRequest&) { ++failed; }
    int calls() const { return finished + failed; }
};

// Expands to the three arguments every request call here takes: the finish action, the fail action
// and the target they belong to.
#define ACTIONS(t) NetworkUtils::action(t, &Target::netWorkFinish), NetworkUtils::action(t, &Target::netWorkFail), t

void pump(int ms)
{
    // Waits the full ms with a condition that never holds, giving late replies and time-outs the
    // chance to arrive meanwhile.
    waitUntil([] { return false; }, ms);
}

TEST(NetworkUtilsTest, EveryGetEntryFillsWhatItLacks)
{
    FakeHttpClient client;
    Target t;
    NetworkUtils net(client);
    const QUrl url(QStringLiteral("http://127.0.0.1:1/a"));
    // Each call adds one more argument: a null pointer, an empty authorization, an authorization,
    // a 60-second time-out, then a 10-second time-out with a final flag.
    net.requestWithUrl(url, ACTIONS(&t));
    net.requestWithUrl(url, ACTIONS(&t), nullptr);
    net.requestWithUrl(url, ACTIONS(&t), nullptr, QString());
    net.requestWithUrl(url, ACTIONS(&t), nullptr, QStringLiteral("Basic YWJj"));
    net.requestWithUrl(url, ACTIONS(&t), nullptr, QStringLiteral("Basic YWJj"), 60.0);
    net.requestWithUrl(url, ACTIONS(&t), nullptr, QString(), 10.0, true);

    struct Expect {
        bool header;
        double timeout;
    };
    // An empty authorization adds no header, and a time-out that is not given stays 0.
    const Expect expected[] = {{false, 0}, {false, 0}, {false, 0}, {true, 0}, {true, 60.0}, {false, 10.0}};
    ASSERT_EQ(client.sent().size(), 6);
    for (int i = 0; i < 6; ++i) {
        const HttpRequest& r = client.sent()[i].request;
        EXPECT_EQ(r.method, HttpRequest::Method::Get) << i;
        EXPECT_EQ(r.url, url) << i;
        EXPECT_EQ(r.timeoutSeconds, expected[i].timeout) << i;
        if (expected[i].header) {
            ASSERT_EQ(r.headers.size(), 1) << i;
            // The authorization text goes out unchanged as the Authorization header.
            EXPECT_EQ(r.headers[0].first, QByteArray("Authorization"));
            EXPECT_EQ(r.headers[0].second, QByteArray("Basic YWJj"));
        } else {
            EXPECT_TRUE(r.headers.isEmpty()) << i;
        }
    }
}

TEST(NetworkUtilsTest, ReplyGoesToFinishAndFailureToFail)
{
    FakeHttpClient client;
    Target t;
    NetworkUtils ok(client), bad(client);
    ok.requestWithUrl(QUrl(QStringLiteral("http://h/ok")), ACTIONS(&t));
    // A request is not finished until its reply is delivered. The reply reaches the target as
    // responseString, decoded as UTF-8, as the Chinese text shows.
    EXPECT_FALSE(ok.networkIsFinish());
    client.respond(client.last().id, QStringLiteral("{\"success\":1,\"message\":\"嵘洲\"}").toUtf8());
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.body, QStringLiteral("{\"success\":1,\"message\":\"嵘洲\"}"));
    EXPECT_TRUE(ok.networkIsFinish());

    bad.requestWithUrl(QUrl(QStringLiteral("http://h/bad")), ACTIONS(&t));
    // A failure calls only the fail member, and a NetworkUtils that never sent anything does not
    // count as finished.
    client.fail(client.last().id, true);
    EXPECT_EQ(t.failed, 1);
    EXPECT_EQ(t.finished, 1);
    EXPECT_FALSE(NetworkUtils(client).networkIsFinish());
}

TEST(NetworkUtilsTest, SecondGetCancelsTheFirst)
{
    FakeHttpClient client;
    Target t;
    NetworkUtils net(client);
    net.requestWithUrl(QUrl(QStringLiteral("http://h/1")), ACTIONS(&t));
    const auto first = client.last().id;
    net.requestWithUrl(QUrl(QStringLiteral("http://h/2")), ACTIONS(&t));
    // The second GET on the same NetworkUtils cancels the first at the client. An answer that
    // still arrives for it is not passed on, so only "new" reaches the target.
    EXPECT_TRUE(client.wasCancelled(first));
    client.respond(first, "old");
    client.respond(client.last().id, "new");
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.body, QStringLiteral("new"));
}

TEST(NetworkUtilsTest, CancelAndSilencing)
{
    FakeHttpClient client;
    Target t;
    {
        NetworkUtils net(client);
        EXPECT_FALSE(net.requestIsCancel());
        net.cancelRequest();  // nothing pending: only the flag
        EXPECT_TRUE(net.requestIsCancel());

        net.requestWithUrl(QUrl(QStringLiteral("http://h/g")), ACTIONS(&t));
        net.postWithUrl(QUrl(QStringLiteral("http://h/p")), ACTIONS(&t), {}, nullptr);
        EXPECT_TRUE(net.hasRequest());
        EXPECT_TRUE(net.hasPostRequest());
        // One cancelRequest drops both the GET and the POST and leaves nothing pending at the
        // client.
        net.cancelRequest();
        EXPECT_FALSE(net.hasRequest());
        EXPECT_FALSE(net.hasPostRequest());
        EXPECT_EQ(client.pendingCount(), 0);

        net.requestWithUrl(QUrl(QStringLiteral("http://h/kept")), ACTIONS(&t));
        // After clearDelegateAndCancel the request is still held, yet it counts as finished.
        net.clearDelegateAndCancel();
        EXPECT_TRUE(net.hasRequest());
        EXPECT_TRUE(net.networkIsFinish());

        // Left pending when the scope ends, so the destructor has to cancel it, as the count below
        // checks.
        net.requestWithUrl(QUrl(QStringLiteral("http://h/dropped-with-owner")), ACTIONS(&t));
    }
    EXPECT_EQ(client.pendingCount(), 0);  // teardown cancelled the last one

    NetworkUtils noTarget(client);
    // With a null target, even a plain lambda is never run.
    noTarget.requestWithUrl(
        QUrl(QStringLiteral("http://h/nil")), [&](const NetworkRequest&) { ++t.finished; }, nullptr, nullptr);
    client.respond(client.last().id, "x");
    EXPECT_EQ(t.calls(), 0);
}

// Every request of the app shows in the status bar while it is out, whatever ends it, and a
// request that replaces another takes its place there.
TEST(NetworkUtilsTest, ARequestShowsInTheStatusBarUntilItEnds)
{
    using NetworkActivityIndicator::activityCount;
    // The indicator's count is shared by the whole test, so it must be 0 before the test starts
    // and after each way of ending.
    ASSERT_EQ(activityCount(), 0);
    FakeHttpClient client;
    Target t;
    const QUrl url(QStringLiteral("http://h/q"));
    struct Way {
        const char* what;
        bool post;
        std::function<void(FakeHttpClient&, std::unique_ptr<NetworkUtils>&)> end;
    };
    // Seven ways to end a GET or a POST, each of which must bring the count from 1 back to 0,
    // deleting the NetworkUtils through reset included.
    const Way ways[] = {
        {"answered", false, [](FakeHttpClient& c, auto&) { c.respond(c.last().id, "{}"); }},
        {"failed", false, [](FakeHttpClient& c, auto&) { c.fail(c.last().id, true); }},
        {"cancelled", false, [](FakeHttpClient&, auto& net) { net->cancelRequest(); }},
        {"silenced", false, [](FakeHttpClient&, auto& net) { net->clearDelegateAndCancel(); }},
        {"its owner gone", false, [](FakeHttpClient&, auto& net) { net.reset(); }},
        {"a POST answered", true, [](FakeHttpClient& c, auto&) { c.respond(c.last().id, "{}"); }},
        {"a POST cancelled", true, [](FakeHttpClient&, auto& net) { net->cancelRequest(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // A new NetworkUtils per case, held by unique_ptr so that the owner-gone case can destroy
        // it.
        auto net = std::make_unique<NetworkUtils>(client);
        if (way.post)
            net->postWithUrl(url, ACTIONS(&t), {{"a", "1"}}, nullptr);
        else
            net->requestWithUrl(url, ACTIONS(&t));
        EXPECT_EQ(activityCount(), 1);
        way.end(client, net);
        EXPECT_EQ(activityCount(), 0);
    }

    // A second GET cancels the first: one request is out, and shows once.
    NetworkUtils net(client);
    net.requestWithUrl(url, ACTIONS(&t));
    // The second GET replaces the first, so the count stays at 1 rather than 2, and one answer
    // brings it to 0.
    net.requestWithUrl(url, ACTIONS(&t));
    EXPECT_EQ(activityCount(), 1);
    client.respond(client.last().id, "{}");
    EXPECT_EQ(activityCount(), 0);
}

TEST(NetworkUtilsTest, PostSendsFieldsInOrderAndNeverBlocksTheMainThread)
{
    FakeHttpClient client;
    Target t;
    NetworkUtils net(client);
    // The form fields must reach the client exactly as given, in this order.
    const NetworkUtils::FormData data = {{QStringLiteral("content"), QStringLiteral("车太挤")},
                                         {QStringLiteral("contact"), QStringLiteral("a@b.c")},
                                         {QStringLiteral("sign"), QStringLiteral("ABC")}};
    net.postWithUrl(QUrl(QStringLiteral("http://h/FB_Submit.ashx")), ACTIONS(&t), data, nullptr, true);
    ASSERT_EQ(client.sent().size(), 1);
    EXPECT_EQ(client.last().request.method, HttpRequest::Method::Post);
    EXPECT_EQ(client.last().request.formFields, data);
    // A POST given no authorization carries no headers.
    EXPECT_TRUE(client.last().request.headers.isEmpty());
    EXPECT_EQ(t.calls(), 0);  // a synchronous start on the main thread returned before any answer

    net.requestWithUrl(QUrl(QStringLiteral("http://h/g")), ACTIONS(&t), nullptr, QString(), 60.0, false);
    // The request stays pending until the fake client is told to respond, and only then is finish
    // called.
    EXPECT_TRUE(client.isPending(client.last().id));
    client.respond(client.last().id, "late");
    EXPECT_EQ(t.finished, 1);
}

TEST(NetworkUtilsTest, LoopbackCancelWhilePendingAndAfterDelivery)
{
    LoopbackServer server;
    // A 400 ms time-out, so pump(600) below waits past both the held reply and the time-out.
    QtHttpClient client(std::chrono::milliseconds(400));
    Target t;
    NetworkUtils pending(client);
    // /hold keeps its reply back until releaseOne, so the cancel happens while the server holds
    // the request open.
    pending.requestWithUrl(QUrl(server.url(QStringLiteral("/hold"))), ACTIONS(&t));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    pending.cancelRequest();
    server.releaseOne();
    pump(600);  // past the reply and the time-out
    // Neither the released reply nor the time-out may reach the target of a cancelled request.
    EXPECT_EQ(t.calls(), 0);

    NetworkUtils delivered(client);
    delivered.requestWithUrl(QUrl(server.url(QStringLiteral("/ok"))), ACTIONS(&t), nullptr,
                             QStringLiteral("Basic ZGVtbw=="));
    ASSERT_TRUE(waitUntil([&] { return t.calls() == 1; }));
    // The reply arrives on the main thread, and the server saw the Authorization header as given.
    EXPECT_TRUE(t.onMainThread);
    EXPECT_EQ(server.request(1).header("Authorization"), "Basic ZGVtbw==");
    // Cancelling after delivery clears the request without calling the target again.
    delivered.cancelRequest();
    EXPECT_FALSE(delivered.hasRequest());
    pump(100);
    EXPECT_EQ(t.finished, 1);
}

TEST(NetworkUtilsTest, LoopbackOwnerOrTransportDestroyedMidRequest)
{
    LoopbackServer server;
    QtHttpClient client;
    auto target = std::make_unique<Target>();
    NetworkUtils net(client);
    net.requestWithUrl(QUrl(server.url(QStringLiteral("/hold"))), ACTIONS(target.get()));
    Target survivor;
    auto transport = std::make_unique<NetworkUtils>(client);
    transport->requestWithUrl(QUrl(server.url(QStringLiteral("/hold"))), ACTIONS(&survivor));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 2; }));

    target.reset();     // a screen gone without cancelling: its members must not be called
    transport.reset();  // a transport gone with its request
    server.releaseOne();
    server.releaseOne();
    pump(300);
    // The survivor's transport was destroyed, so its released reply reaches no member.
    EXPECT_EQ(survivor.calls(), 0);
}

// Letters that do not compress: the server sends them as they are.
QByteArray bodyOf(qint64 size)
{
    // A fixed seed and xor-shift steps give the same bytes on every run, and each 32-bit value
    // picks one of 26 letters.
    QByteArray body(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : body) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char('a' + x % 26);
    }
    return body;
}

TEST(NetworkUtilsTest, LoopbackReplyLongerThanTheLimitFailsAsItComesIn)
{
    LoopbackServer server;
    QtHttpClient client;
    // One byte past the limit, given to the server as the size it should produce.
    const QByteArray over = QByteArray::number(NetworkUtils::kMaxReplyBytes + 1);
    // Each of these holds its last part back until released: only the limit can end them.
    const QString paths[] = {QStringLiteral("/chunked?bytes=") + QString::fromLatin1(over),
                             QStringLiteral("/declared?bytes=") + QString::fromLatin1(over)};
    for (const QString& path : paths) {
        Target t;
        NetworkUtils net(client);
        net.requestWithUrl(QUrl(server.url(path)), ACTIONS(&t), nullptr, QStringLiteral("Basic ZGVtbw=="));
        ASSERT_TRUE(waitUntil([&] { return t.calls() == 1; }, 10000)) << path.toStdString();
        EXPECT_EQ(t.failed, 1) << path.toStdString();
        // A refused reply never reaches finish, so the body captured by the target stays empty.
        EXPECT_TRUE(t.body.isEmpty());
    }
    // Releases the two held replies so the server is not left waiting on them.
    for (int i = 0; i < 2; ++i)
        server.releaseOne();

    // A form POST is held to the same limit; a body of exactly the limit is a reply.
    server.setReply(bodyOf(NetworkUtils::kMaxReplyBytes + 1), "application/octet-stream");
    Target posted;
    NetworkUtils post(client);
    post.postWithUrl(QUrl(server.url(QStringLiteral("/reply"))), ACTIONS(&posted), {{"a", "1"}}, nullptr);
    ASSERT_TRUE(waitUntil([&] { return posted.calls() == 1; }, 10000));
    EXPECT_EQ(posted.failed, 1);
    server.setReply(bodyOf(NetworkUtils::kMaxReplyBytes), "application/octet-stream");
    Target whole;
    NetworkUtils get(client);
    get.requestWithUrl(QUrl(server.url(QStringLiteral("/reply"))), ACTIONS(&whole));
    ASSERT_TRUE(waitUntil([&] { return whole.calls() == 1; }, 10000));
    EXPECT_EQ(whole.finished, 1);
    // bytes counts the raw data, so this confirms the whole body arrived.
    EXPECT_EQ(whole.bytes, NetworkUtils::kMaxReplyBytes);

    // A download that asked for no limit takes more.
    server.setReply(bodyOf(NetworkUtils::kMaxReplyBytes + 1), "application/octet-stream");
    Target download;
    NetworkUtils unlimited(client);
    // Setting 0 removes the limit for this NetworkUtils only.
    unlimited.setMaxReplyBytes(0);
    unlimited.requestWithUrl(QUrl(server.url(QStringLiteral("/reply"))), ACTIONS(&download));
    ASSERT_TRUE(waitUntil([&] { return download.calls() == 1; }, 10000));
    EXPECT_EQ(download.finished, 1);
}

// The server compresses a text reply itself: a body of spaces up to the limit reaches its
// target whole, and one byte more fails, never a part of it as a reply.
TEST(NetworkUtilsTest, LoopbackCompressedReplyArrivesWholeOrFails)
{
    LoopbackServer server;
    QtHttpClient client;
    // Each size goes through a plain and a chunked reply. Spaces compress to far fewer bytes on
    // the wire, so the limit has to hold on the decoded size.
    for (const qint64 size : {NetworkUtils::kMaxReplyBytes, NetworkUtils::kMaxReplyBytes + 1}) {
        for (const char* path : {"/reply", "/reply?chunked=1"}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, " << path);
            server.setReply(QByteArray(size, ' '), "application/json");
            Target t;
            NetworkUtils net(client);
            net.requestWithUrl(QUrl(server.url(QString::fromLatin1(path))), ACTIONS(&t));
            ASSERT_TRUE(waitUntil([&] { return t.calls() == 1; }, 20000));
            if (size > NetworkUtils::kMaxReplyBytes) {
                EXPECT_EQ(t.failed, 1);
            } else {
                EXPECT_EQ(t.finished, 1);
                EXPECT_EQ(t.bytes, size);
            }
        }
    }
    // What the server may compress with is what the client decodes itself.
    EXPECT_EQ(server.request(0).header("Accept-Encoding"), "gzip, deflate");
}

TEST(NetworkUtilsTest, SynchronousStartOnAWorkerBlocksUntilTheCallbackRan)
{
    LoopbackServer server;
    QtHttpClient client;
    Target t;
    // returned is atomic because the worker sets it while the main thread polls it.
    // callsSeenOnReturn is read only after join.
    std::atomic<bool> returned{false};
    int callsSeenOnReturn = -1;
    std::thread worker([&] {
        NetworkUtils net(client);
        // This call on the worker must not return before the callback has run. The callback still
        // runs on the main thread, which sits in waitUntil meanwhile.
        net.requestWithUrl(QUrl(server.url(QStringLiteral("/static"))), ACTIONS(&t), nullptr,
                           QStringLiteral("Basic c3RhdGlj"), 60.0, false);
        callsSeenOnReturn = t.calls();
        returned = true;
    });
    ASSERT_TRUE(waitUntil([&] { return returned.load(); }));
    worker.join();
    // 1 shows the callback had already run when requestWithUrl returned on the worker.
    EXPECT_EQ(callsSeenOnReturn, 1);
    EXPECT_EQ(t.finished, 1);
    EXPECT_TRUE(t.onMainThread);
}

}  // namespace

/*
 * Tests the base screen's network path against a FakeHttpClient installed as the shared client and
 * a Config holding the DES key and IV. request reads the city record stored by storeCurrentCity,
 * deciphers its credential into a Basic Authorization header, and reports replies into the
 * screen's finished or failed lists. A later request cancels an earlier one, and popping the
 * screen cancels its request. The reply check, through baseNetWorkFinishSuccess, checkedReply and
 * ReplyCheck, accepts only strict JSON objects whose success is a non-zero number or the text "1",
 * and removes the loading box whatever the outcome.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "Classes/App/ReplyCheck.h"
#include "Platform/Core/Config.h"
#include "Platform/Net/HttpText.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/App/BaseScreenSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Key 0123456789abcdef fedcba9876543210 89abcdef01234567 (web-safe Base64); the credential
// "kavri:Rz-2024" enciphered with `openssl enc -des-ede3 -K <hex> -nosalt -base64`.
const QString kKey = QStringLiteral("ASNFZ4mrze_-3LqYdlQyEImrze8BI0Vn");
// kKey and kIv go into Config in SetUp; kAuth is the enciphered credential stored with the city
// record.
const QString kIv = QStringLiteral("AAECAwQFBgc=");
const QString kAuth = QStringLiteral("QqFWVzq8RrGQb/wuNjNfxQ==");
// Requests that must actually be sent use this base; the credential cases use relative URLs, since
// no request goes out there.
const QString kBase = QStringLiteral("http://rt.example.invalid/rongzhou/");

struct BaseScreenRequestTest : ::testing::Test {
    TestSupport::ScopedAppHome home;
    // Copies the shared Config when the fixture is built, before SetUp replaces it, so TearDown
    // can restore it.
    Config savedConfig = Config::shared();
    FakeHttpClient client;
    QStringList log;
    Window window;
    NavigationController* nav = nullptr;

    void SetUp() override
    {
        Config config;
        config.set(Config::kDesKey, kKey);
        config.set(Config::kDesIv, kIv);
        Config::setShared(config);
        // The screen's requests go to the fake, which records each one and answers only when a
        // test calls respond or fail.
        HttpClient::setShared(&client);
    }
    void TearDown() override
    {
        // nav is still null when show was never called, and deleting null does nothing.
        delete nav;
        HttpClient::setShared(nullptr);
        Config::setShared(savedConfig);
    }
    // Builds a fresh stack, root R with S pushed without animation, and returns S; calling it
    // again overwrites nav without deleting the old stack, so loops delete it themselves.
    SampleScreen* show()
    {
        auto* screen = new SampleScreen(QStringLiteral("S"), &log);
        nav = NavigationController::initWithRootViewController(new SampleScreen(QStringLiteral("R"), &log));
        window.setRootViewController(nav);
        nav->pushViewController(screen, false);
        return screen;
    }
    // Returns the first value whose name matches exactly, case included, or an empty array when
    // none matches.
    static QByteArray header(const HttpRequest& request, const QByteArray& name)
    {
        for (const auto& [key, value] : request.headers)
            if (key == name)
                return value;
        return {};
    }
};

TEST_F(BaseScreenRequestTest, SendsTheDecipheredCredentialAsBasicAuthorization)
{
    storeCurrentCity(kBase, kAuth);
    UIDriver ui(&window);
    SampleScreen* screen = show();
    // The screen loads the stored city record when it is created, and request needs it for the
    // credential.
    ASSERT_TRUE(screen->_currentAreaDetail.has_value());
    const QUrl url(kBase + QStringLiteral("latestio.json?lid=1021&pos=120.150000,30.280000&lname=1%E8%B7%AF&detail="));
    screen->request(url);
    ASSERT_EQ(client.sent().size(), 1);
    const HttpRequest& sent = client.last().request;
    EXPECT_EQ(sent.method, HttpRequest::Method::Get);
    EXPECT_EQ(sent.url, url);
    EXPECT_EQ(sent.headers.size(), 1);
    // The deciphered credential follows Basic as plain text, and it is the only header sent.
    EXPECT_EQ(header(sent, "Authorization"), QByteArray("Basic kavri:Rz-2024"));
    EXPECT_EQ(sent.timeoutSeconds, 0.0);  // the client's default

    client.respond(client.last().id, R"({"success":1,"result":{}})");
    ASSERT_EQ(screen->finished.size(), 1);
    EXPECT_TRUE(screen->baseNetWorkFinishSuccess(screen->finished.first(), true));
}

TEST_F(BaseScreenRequestTest, AReplyLongerThanTheLimitIsAFailedRequest)
{
    storeCurrentCity(kBase, kAuth);
    UIDriver ui(&window);
    SampleScreen* screen = show();
    screen->request(QUrl(kBase + QStringLiteral("latestio.json?lid=1")));
    ASSERT_EQ(client.sent().size(), 1);
    // The request carries the size cap; the body is a cap's worth of x plus the JSON around it, so
    // it runs over by the length of that wrapper.
    EXPECT_EQ(client.last().request.maxBodyBytes, NetworkUtils::kMaxReplyBytes);
    client.respond(client.last().id,
                   R"({"success":1,"result":")" + QByteArray(NetworkUtils::kMaxReplyBytes, 'x') + "\"}");
    // Over the cap the reply goes to failed, not to finished.
    EXPECT_TRUE(screen->finished.isEmpty());
    EXPECT_EQ(screen->failed.size(), 1);
}

TEST_F(BaseScreenRequestTest, ANewRequestCancelsTheOldOneWhichReportsNothing)
{
    storeCurrentCity(kBase, kAuth);
    UIDriver ui(&window);
    SampleScreen* screen = show();
    screen->request(QUrl(kBase + QStringLiteral("latestio.json?lid=1")));
    screen->request(QUrl(kBase + QStringLiteral("latestio.json?lid=2")));
    ASSERT_EQ(client.sent().size(), 2);
    const auto first = client.sent()[0].id;
    const auto second = client.sent()[1].id;
    // The first request is cancelled as soon as the second goes out, and answering it later still
    // adds nothing to finished.
    EXPECT_TRUE(client.wasCancelled(first));
    client.respond(first, R"({"success":1})");
    client.respond(second, R"({"success":1})");
    // Pumping lets any queued delivery of the cancelled reply take place before the counts are
    // checked.
    ui.pump(20);
    ASSERT_EQ(screen->finished.size(), 1);
    EXPECT_EQ(screen->finished.first().url.query(), QStringLiteral("lid=2"));
    EXPECT_TRUE(screen->failed.isEmpty());

    // A failed exchange goes to the failure handling: no loading box. The status bar's activity
    // of another request still running stays.
    screen->setUpLoadingViewWithText();
    // This separate activity keeps the status-bar indicator on, so the check below shows that the
    // failed request ended only its own activity.
    NetworkActivityIndicator::Activity other;
    other.start();
    screen->request(QUrl(kBase + QStringLiteral("latestio.json?lid=3")));
    client.fail(client.last().id);
    EXPECT_EQ(screen->failed.size(), 1);
    EXPECT_EQ(screen->view()->viewWithTag(BaseViewController::kLoadingViewTag), nullptr);
    EXPECT_TRUE(NetworkActivityIndicator::isVisible());
    EXPECT_EQ(screen->finished.size(), 1);
}

TEST_F(BaseScreenRequestTest, ClosingTheScreenCancelsItsRequest)
{
    storeCurrentCity(kBase, kAuth);
    UIDriver ui(&window);
    QPointer<SampleScreen> screen = show();
    screen->request(QUrl(kBase + QStringLiteral("latestio.json?lid=1")));
    const auto id = client.last().id;
    nav->popViewControllerAnimated(false);
    // The screen is deleted after the pop, which may take event processing, so the test waits for
    // the QPointer to turn null.
    ASSERT_TRUE(ui.pumpUntil([&] { return screen.isNull(); }));
    EXPECT_TRUE(client.wasCancelled(id));
    // No request is left waiting in the fake.
    EXPECT_EQ(client.pendingCount(), 0);
}

TEST_F(BaseScreenRequestTest, WithoutACredentialNothingIsSentAndTheRequestFailsQuietly)
{
    struct Case {
        const char* what;
        bool store;
        QString auth;
    };
    // Each case reaches request without a usable credential, from no record at all to ciphertexts
    // whose deciphered text could not go into a header.
    const Case cases[] = {
        {"no current city", false, QString()},
        {"no credential in the record", true, QString()},
        {"a credential that does not decipher", true, QStringLiteral("YBTef24CR6I=")},
        // "kavri:Rz\r\nX-Injected: 1", "kavri\0Rz" and "kavri:Rz\n", enciphered as above.
        {"a credential holding CR LF", true, QStringLiteral("QqEWTwi6VlQOwnIMbGu8EdNkkPrABRyk")},
        {"a credential holding NUL", true, QStringLiteral("RYzSP+UgoNqODKItRh40KI==")},
        {"a credential ending in LF", true, QStringLiteral("QqLAJuw0FcAlmWLmc2xkEa==")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh home for each case keeps one case's stored record out of the next.
        TestSupport::ScopedAppHome fresh;
        if (c.store)
            storeCurrentCity(kBase, c.auth);
        UIDriver ui(&window);
        SampleScreen* screen = show();
        EXPECT_EQ(screen->_currentAreaDetail.has_value(), c.store);
        screen->setUpLoadingViewWithText();
        // The second call replaces the first: one failure, reported later, never at once.
        screen->request(QUrl(QStringLiteral("latestio.json?lid=1")));
        screen->request(QUrl(QStringLiteral("latestio.json?lid=2")));
        // Right after the calls, failed is still empty and the box still up, so the failure has to
        // arrive later.
        EXPECT_TRUE(screen->failed.isEmpty());
        EXPECT_NE(screen->view()->viewWithTag(BaseViewController::kLoadingViewTag), nullptr);
        ASSERT_TRUE(ui.pumpUntil([&] { return !screen->failed.isEmpty(); }));
        // Extra pumping gives any second failure, from the replaced first call, time to appear;
        // there must be only one.
        ui.pump(20);
        EXPECT_EQ(screen->failed.size(), 1);
        EXPECT_TRUE(screen->failed.first().failed);
        EXPECT_EQ(screen->failed.first().url.query(), QStringLiteral("lid=2"));
        EXPECT_TRUE(screen->finished.isEmpty());
        // In no case does anything reach the client.
        EXPECT_TRUE(client.sent().isEmpty());
        EXPECT_EQ(screen->view()->viewWithTag(BaseViewController::kLoadingViewTag), nullptr);
        // Each case builds its own stack through show, so the old one is deleted here and nav
        // reset, leaving TearDown nothing to delete twice.
        delete nav;
        nav = nullptr;
    }
}

TEST_F(BaseScreenRequestTest, TheReplyCheck)
{
    UIDriver ui(&window);
    SampleScreen* screen = show();
    struct Case {
        const char* what;
        QByteArray body;
        bool ok;
        QByteArray payload;  // what the caller reads, for the replies that pass
    };
    // With no result the payload is the whole object, with a result it is that result, and a
    // result that is not an object gives an empty object.
    const Case cases[] = {
        {"success 1 without result", R"({"success":1,"lines":[1]})", true, R"({"success":1,"lines":[1]})"},
        {"result without success", R"({"result":{"a":1}})", false, ""},
        {"success 2", R"({"success":2,"result":{"a":1}})", true, R"({"a":1})"},
        {"success 1 as text", R"({"success":"1","result":{"a":1}})", true, R"({"a":1})"},
        {"success 0 as text", R"({"success":"0","result":{"a":1}})", false, ""},
        {"success 0", R"({"success":0,"message":"无此线路"})", false, ""},
        {"success null", R"({"success":null,"result":{}})", false, ""},
        {"not JSON", "<html><body>502 Bad Gateway</body></html>", false, ""},
        {"a JSON list", "[1,2]", false, ""},
        {"empty body", "", false, ""},
        {"result of another type", R"({"success":1,"result":[1,2]})", true, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box goes up before each check, so the expectation after it shows the check removed
        // it.
        screen->setUpLoadingViewWithText();
        NetworkRequest reply;
        reply.statusCode = 200;
        reply.responseData = c.body;
        reply.responseString = QString::fromUtf8(c.body);
        EXPECT_EQ(screen->baseNetWorkFinishSuccess(reply, true), c.ok);
        EXPECT_EQ(screen->view()->viewWithTag(BaseViewController::kLoadingViewTag), nullptr);
        // The one-argument form and the alert-message form with false must give the same verdict
        // as the first call.
        EXPECT_EQ(screen->baseNetWorkFinishSuccess(reply), c.ok);
        EXPECT_EQ(screen->baseNetWorkFinishSuccessIsAlertMessgae(reply, false, QStringLiteral("x")), c.ok);
        screen->setUpLoadingViewWithText();
        // checkedReply gives the parsed object only when the check passes, and it removes the box
        // as well.
        const std::optional<QJsonObject> checked = screen->checkedReply(reply);
        EXPECT_EQ(checked.has_value(), c.ok);
        EXPECT_EQ(screen->view()->viewWithTag(BaseViewController::kLoadingViewTag), nullptr);
        if (c.ok) {
            // payloadOf must give the expected payload both for the reply parsed directly and for
            // the object returned by checkedReply.
            EXPECT_EQ(ReplyCheck::payloadOf(*ReplyCheck::replyObject(reply.responseString)),
                      *ReplyCheck::replyObject(QString::fromUtf8(c.payload)));
            EXPECT_EQ(ReplyCheck::payloadOf(*checked), *ReplyCheck::replyObject(QString::fromUtf8(c.payload)));
        }
    }
    // No case leaves an alert on screen.
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
}

TEST_F(BaseScreenRequestTest, AReplyThatIsNotStrictJsonFailsTheCheck)
{
    storeCurrentCity(kBase, kAuth);
    UIDriver ui(&window);
    SampleScreen* screen = show();
    // Each body comes close to JSON but breaks the strict grammar (a number ending in a dot, the
    // escapes \a and \U, a raw tab inside a string) or holds bytes that are not UTF-8 while no
    // charset is named.
    const QByteArray bodies[] = {
        R"({"success":1,"result":[-2.]})",
        R"({"success":1,"result":["\a"]})",
        R"({"success":1,"result":{"name":"\UA66D"}})",
        "{\"success\":1,\"result\":{\"name\":\"1\t路\"}}",
        "{\"success\":1,\"result\":{\"name\":\"\xb6\xab\xd5\xbe\"}}",  // GBK text, no charset named
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        screen->request(QUrl(kBase + QStringLiteral("latestio.json?lid=1")));
        client.respond(client.last().id, body);
        // The reply still arrives in finished; it is the check that fails, in all three readers.
        ASSERT_FALSE(screen->finished.isEmpty());
        EXPECT_FALSE(screen->baseNetWorkFinishSuccess(screen->finished.last()));
        EXPECT_FALSE(screen->checkedReply(screen->finished.last()).has_value());
        EXPECT_FALSE(ReplyCheck::replyObject(screen->finished.last()).has_value());
    }
    // A reply that names its charset is read as that charset says.
    NetworkRequest named;
    named.contentType = "application/json; charset=GBK";
    named.responseData = "{\"success\":1,\"result\":{\"name\":\"\xb6\xab\xd5\xbe\"}}";
    named.responseString = HttpText::decode(named.responseData, named.contentType);
    const auto reply = screen->checkedReply(named);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(ReplyCheck::payloadOf(*reply).value("name").toString(), QStringLiteral("东站"));
}

}  // namespace

#include <gtest/gtest.h>

#include <QByteArray>
#include <map>
#include <string>

#include "Platform/Net/qt/QtHttpClient.h"
#include "tests/Platform/Net/Compressed.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

using TestSupport::compressed;
using TestSupport::LoopbackServer;
using TestSupport::waitUntil;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kLimit = 8 * kMiB;  // the app's limit for a reply it holds whole

// How a body travels: coded by us, or by the server itself from a text body.
struct Coding {
    const char* name;
    const char* header;  // Content-Encoding; nullptr: none of ours
    int windowBits;      // 0: sent as it is
    const char* contentType;
};

const Coding kCodings[] = {
    {"identity", nullptr, 0, "application/octet-stream"},
    {"gzip", "gzip", 31, "application/octet-stream"},
    {"deflate", "deflate", 15, "application/octet-stream"},
    {"bare deflate", "deflate", -15, "application/octet-stream"},
    {"the server's own", nullptr, 0, "text/plain"},
};

void serve(LoopbackServer& server, const QByteArray& body, const Coding& coding)
{
    std::multimap<std::string, std::string> headers;
    if (coding.header)
        headers.emplace("Content-Encoding", coding.header);
    server.setReply(coding.windowBits ? compressed(body, coding.windowBits) : body, coding.contentType, 200, headers);
}

HttpResponse fetch(HttpClient& client, const QString& url, qint64 limit)
{
    HttpRequest request = HttpRequest::get(QUrl(url));
    request.maxBodyBytes = limit;
    request.timeoutSeconds = 60.0;
    HttpResponse response;
    int calls = 0;
    client.send(request, [&](const HttpResponse& r) {
        response = r;
        ++calls;
    });
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }, 60000));
    return response;
}

struct Streamed {
    QByteArray body;
    HttpResponse response;
};

Streamed fetchStreamed(HttpClient& client, const QString& url)
{
    HttpRequest request = HttpRequest::get(QUrl(url));
    request.timeoutSeconds = 60.0;
    Streamed streamed;
    int calls = 0;
    HttpStreamReceiver receiver;
    receiver.body = [&](QByteArrayView piece) {
        streamed.body.append(piece);
        return true;
    };
    client.sendStreamed(request, receiver, [&](const HttpResponse& r) {
        streamed.response = r;
        ++calls;
    });
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }, 60000));
    return streamed;
}

// Compressible bodies just under and over 4 MiB and the 8 MiB limit, each in every coding,
// with a length and chunked: each arrives whole, or (past the limit) fails without a body.
// A stream, which has no limit, gets every one of them whole.
TEST(QtHttpClientBodyTest, ABodyArrivesWholeOrTheRequestFails)
{
    LoopbackServer server;
    QtHttpClient client;
    const qint64 sizes[] = {4 * kMiB - 1, 4 * kMiB + 1, kLimit - 1, kLimit, kLimit + 1};
    for (const qint64 size : sizes) {
        const QByteArray body(size, ' ');
        for (const Coding& coding : kCodings) {
            serve(server, body, coding);
            for (const char* path : {"/reply", "/reply?chunked=1"}) {
                SCOPED_TRACE(testing::Message() << size << " bytes, " << coding.name << ", " << path);
                const QString url = server.url(QString::fromLatin1(path));
                const HttpResponse held = fetch(client, url, kLimit);
                if (size > kLimit) {
                    EXPECT_TRUE(held.failed);
                    EXPECT_FALSE(held.timedOut);
                    EXPECT_TRUE(held.responseData.isEmpty());
                } else {
                    EXPECT_FALSE(held.failed) << held.errorString.toStdString();
                    EXPECT_EQ(held.responseData.size(), size);
                    EXPECT_TRUE(held.responseData == body);
                }
                const Streamed streamed = fetchStreamed(client, url);
                EXPECT_FALSE(streamed.response.failed) << streamed.response.errorString.toStdString();
                EXPECT_EQ(streamed.body.size(), size);
                EXPECT_TRUE(streamed.body == body);
            }
        }
    }
}

// Bodies that are not whole in their coding: each fails, held or streamed, never arrives shorter.
TEST(QtHttpClientBodyTest, ABodyCutShortBadOrExplodingFails)
{
    const QByteArray text(kMiB, 'a');
    const QByteArray gzip = compressed(text, 31);
    struct Case {
        const char* what;
        QByteArray sent;
        const char* coding;
    };
    const Case cases[] = {
        {"gzip cut short", gzip.left(gzip.size() / 2), "gzip"},
        {"gzip without its trailer", gzip.left(gzip.size() - 4), "gzip"},
        {"deflate cut short", compressed(text, 15).chopped(10), "deflate"},
        {"gzip followed by other bytes", gzip + "trailing", "gzip"},
        {"not gzip at all", text, "gzip"},
        {"a coding never asked for", gzip, "br"},
        {"two codings", compressed(gzip, 31), "gzip, gzip"},
        // Past the archive-bomb line: 12 MiB that compress a thousand times over.
        {"an archive bomb", compressed(QByteArray(12 * kMiB, ' '), 31), "gzip"},
    };
    LoopbackServer server;
    QtHttpClient client;
    for (const Case& c : cases) {
        server.setReply(c.sent, "application/octet-stream", 200, {{"Content-Encoding", c.coding}});
        for (const char* path : {"/reply", "/reply?chunked=1"}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << path);
            const QString url = server.url(QString::fromLatin1(path));
            const HttpResponse held = fetch(client, url, 0);
            EXPECT_TRUE(held.failed);
            EXPECT_FALSE(held.timedOut);
            EXPECT_TRUE(held.responseData.isEmpty());
            const Streamed streamed = fetchStreamed(client, url);
            EXPECT_TRUE(streamed.response.failed);
            EXPECT_FALSE(streamed.response.timedOut);
        }
    }

    // What a coding allows still arrives whole: gzip members one after another, and no body at all.
    server.setReply(gzip + compressed("end", 31), "application/octet-stream", 200, {{"Content-Encoding", "gzip"}});
    const HttpResponse members = fetch(client, server.url(QStringLiteral("/reply")), 0);
    EXPECT_FALSE(members.failed);
    EXPECT_TRUE(members.responseData == text + "end");
    server.setReply({}, "application/octet-stream", 200, {{"Content-Encoding", "gzip"}});
    const HttpResponse empty = fetch(client, server.url(QStringLiteral("/reply")), 0);
    EXPECT_FALSE(empty.failed);
    EXPECT_TRUE(empty.responseData.isEmpty());
}

}  // namespace

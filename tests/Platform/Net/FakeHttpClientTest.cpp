/*
 * Checks that FakeHttpClient enforces a request's maxBodyBytes as the real client does. send
 * returns an id, and respond delivers a body to that id's callback.
 */
#include <gtest/gtest.h>

#include "Platform/Net/testing/FakeHttpClient.h"

namespace {

TEST(FakeHttpClientTest, BodyOverTheRequestsLimitFailsLikeTheRealClient)
{
    FakeHttpClient client;
    HttpRequest request = HttpRequest::get(QUrl(QStringLiteral("http://example.invalid/p.png")));
    // With a limit of 4, the 4-byte body passes. The 5-byte body fails without data, is not marked
    // as a time-out, and keeps its URL. A limit of 0 means no limit.
    request.maxBodyBytes = 4;
    HttpResponse atLimit, over, unlimited;
    client.respond(client.send(request, [&](const HttpResponse& r) { atLimit = r; }), "1234");
    client.respond(client.send(request, [&](const HttpResponse& r) { over = r; }), "12345");
    request.maxBodyBytes = 0;
    client.respond(client.send(request, [&](const HttpResponse& r) { unlimited = r; }), "12345");

    EXPECT_FALSE(atLimit.failed);
    EXPECT_EQ(atLimit.responseData, "1234");
    EXPECT_TRUE(over.failed);
    EXPECT_FALSE(over.timedOut);
    EXPECT_TRUE(over.responseData.isEmpty());
    EXPECT_EQ(over.url, request.url);
    EXPECT_FALSE(unlimited.failed);
    EXPECT_EQ(unlimited.responseData, "12345");
}

}  // namespace

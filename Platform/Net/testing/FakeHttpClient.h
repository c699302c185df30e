#pragma once

#include <QList>
#include <QSet>
#include <map>

#include "Platform/Net/HttpClient.h"

// A client for tests: records what is sent and delivers only what the test tells it to, at
// once, on the calling thread.
class FakeHttpClient final : public HttpClient {
public:
    struct Sent {
        RequestId id = 0;
        HttpRequest request;
    };

    RequestId send(const HttpRequest& request, Completion done) override;
    void cancel(RequestId id) override;

    const QList<Sent>& sent() const { return _sent; }
    const Sent& last() const { return _sent.last(); }
    bool isPending(RequestId id) const { return _pending.count(id) != 0; }
    bool wasCancelled(RequestId id) const { return _cancelled.contains(id); }
    int pendingCount() const { return int(_pending.size()); }

    // Delivers a complete reply with this body (UTF-8 JSON as a rule) to a pending request; a
    // body above the request's limit is delivered as the failure the real client gives.
    void respond(RequestId id, const QByteArray& body, int statusCode = 200);
    // Delivers a failure (no connection) to a pending request.
    void fail(RequestId id, bool timedOut = false);

private:
    void deliver(RequestId id, const HttpResponse& response);
    const HttpRequest* requestOf(RequestId id) const;

    QList<Sent> _sent;
    std::map<RequestId, Completion> _pending;
    QSet<RequestId> _cancelled;
    RequestId _nextId = 1;
};

#pragma once

#include <QByteArrayView>
#include <QList>
#include <QtGlobal>
#include <functional>

#include "Platform/Net/HttpRequest.h"
#include "Platform/Net/HttpResponse.h"

// The head of a reply, as it arrives before any of its body.
struct HttpReplyHead {
    int statusCode = 0;
    QList<HttpRequest::Header> headers;

    // The value of the first header of that name (in any case); empty when there is none.
    QByteArray header(QByteArrayView name) const;
};

// Where a streamed reply goes as it comes in. Each answers whether the transfer goes on: false
// stops it, and it ends as failed.
struct HttpStreamReceiver {
    std::function<bool(const HttpReplyHead& head)> head;  // once, before any of the body
    std::function<bool(QByteArrayView chunk)> body;       // each piece of the body as it arrives
};

// The process's HTTP client. Results are delivered on the main thread. A cancelled request
// delivers nothing, not even a failure. A request with headers of its own follows redirects
// only to its own scheme, host and port; any other redirect fails it. A request with a body
// limit fails, without its body, as soon as the reply announces or brings more than that.
// A body is delivered whole or the request fails: a compressed body is decoded by the client,
// and one cut short, bad in its coding or expanding like an archive bomb is a failure.
class HttpClient {
public:
    using RequestId = quint64;  // 0 is never a request
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient();

    // Queues the request and answers its id. May be called from any thread.
    virtual RequestId send(const HttpRequest& request, Completion done) = 0;

    // As send(), for a body too big to hold: the reply's head and then its body go to
    // `receiver` as they arrive, and `done` gets the outcome without the body. The time-out
    // counts silence (it starts again whenever bytes arrive), not the whole exchange; the body
    // limit does not apply (the receiver stops what it does not want). Redirects are followed
    // only to the request's own scheme, host and port. Here, for clients that cannot stream
    // (the fakes), the whole body of send() goes to the receiver as one piece before `done`.
    virtual RequestId sendStreamed(const HttpRequest& request, HttpStreamReceiver receiver, Completion done);

    // Drops a queued or running request; unknown or finished ids are ignored. Called on the main
    // thread, it guarantees that `done` of that request is never called.
    virtual void cancel(RequestId id) = 0;

    // The client every request of the app's own goes through (at most 4 in flight).
    static HttpClient& shared();
    // The client of the map kit (tiles, its searches, offline maps): another of the same kind,
    // with places of its own, so that the map never holds a place the app's requests wait for.
    // Its searches are awaited requests: the tiles never hold the places kept for them.
    static HttpClient& mapKit();
    // Puts another client (a fake) in the place of both; nullptr restores the real ones.
    static void setShared(HttpClient* client);
};

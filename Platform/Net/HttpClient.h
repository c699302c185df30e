#pragma once

#include <QtGlobal>
#include <functional>

#include "Platform/Net/HttpRequest.h"
#include "Platform/Net/HttpResponse.h"

// The process's HTTP client. Results are delivered on the main thread. A cancelled request
// delivers nothing, not even a failure. A request with headers of its own follows redirects
// only to its own scheme, host and port; any other redirect fails it. A request with a body
// limit fails, without its body, as soon as the reply announces or brings more than that.
class HttpClient {
public:
    using RequestId = quint64;  // 0 is never a request
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient();

    // Queues the request and answers its id. May be called from any thread.
    virtual RequestId send(const HttpRequest& request, Completion done) = 0;

    // Drops a queued or running request; unknown or finished ids are ignored. Called on the main
    // thread, it guarantees that `done` of that request is never called.
    virtual void cancel(RequestId id) = 0;

    // The client every request of the app goes through (at most 4 in flight for the process).
    static HttpClient& shared();
    // Puts another client (a fake) in its place; nullptr restores the real one.
    static void setShared(HttpClient* client);
};

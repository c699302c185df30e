/*
 * Records each sent request under an id from a counter and keeps its completion pending until the
 * test calls respond or fail. Both build a response and pass it to deliver, which runs a
 * completion at most once, so a cancelled or already answered request gets nothing.
 */
#include "Platform/Net/testing/FakeHttpClient.h"

#include "Platform/Net/HttpText.h"

HttpClient::RequestId FakeHttpClient::send(const HttpRequest& request, Completion done)
{
    const RequestId id = _nextId++;
    _sent.append({id, request});
    _pending.emplace(id, std::move(done));
    return id;
}

void FakeHttpClient::cancel(RequestId id)
{
    // Only a still pending request counts as cancelled; an answered or unknown id is left as it
    // was.
    if (_pending.erase(id) != 0)
        _cancelled.insert(id);
}

void FakeHttpClient::respond(RequestId id, const QByteArray& body, int statusCode)
{
    HttpResponse response;
    response.statusCode = statusCode;
    const HttpRequest* request = requestOf(id);
    // The raw body is measured against the limit: maxBodyBytes 100 and a 150-byte body give a
    // failure with no data, and a limit of 0 means none.
    if (request && request->maxBodyBytes > 0 && body.size() > request->maxBodyBytes) {
        response.failed = true;
        response.errorString = QStringLiteral("The response is too large");
        deliver(id, response);
        return;
    }
    response.contentType = QByteArrayLiteral("application/json");
    response.responseData = body;
    response.responseString = HttpText::decode(body, response.contentType);
    deliver(id, response);
}

void FakeHttpClient::fail(RequestId id, bool timedOut)
{
    HttpResponse response;
    response.failed = true;
    response.timedOut = timedOut;
    response.errorString = timedOut ? QStringLiteral("The request timed out") : QStringLiteral("Connection refused");
    deliver(id, response);
}

const HttpRequest* FakeHttpClient::requestOf(RequestId id) const
{
    for (const Sent& s : _sent) {
        if (s.id == id)
            return &s.request;
    }
    return nullptr;
}

void FakeHttpClient::deliver(RequestId id, const HttpResponse& response)
{
    const auto it = _pending.find(id);
    if (it == _pending.end())
        return;
    // The entry is erased before the completion runs, so a completion that answers its own id
    // again finds nothing pending.
    Completion done = std::move(it->second);
    _pending.erase(it);
    const HttpRequest* request = requestOf(id);
    if (!request)
        return;
    HttpResponse withUrl = response;
    withUrl.url = request->url;
    if (done)
        done(withUrl);
}

/*
 * Gives clients a streamed send built on send(): the whole reply reaches the receiver as one head
 * and one body piece, then done gets the outcome with the body cleared.
 */
#include "Platform/Net/HttpClient.h"

HttpClient::~HttpClient() = default;

QByteArray HttpReplyHead::header(QByteArrayView name) const
{
    // Case-insensitive match; the first header with that name wins.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpClient::RequestId HttpClient::sendStreamed(const HttpRequest& request, HttpStreamReceiver receiver, Completion done)
{
    return send(request, [receiver = std::move(receiver), done = std::move(done)](const HttpResponse& whole) {
        HttpResponse response = whole;
        // Cleared so done carries only the outcome, as with a real stream.
        response.responseData.clear();
        response.responseString.clear();
        if (!whole.failed) {
            HttpReplyHead head;
            head.statusCode = whole.statusCode;
            if (!whole.contentType.isEmpty())
                head.headers.append({QByteArrayLiteral("Content-Type"), whole.contentType});
            // A missing callback or an empty body counts as going on, and a false from head skips
            // body; e.g. head true, body false gives a failed response.
            const bool goOn = (!receiver.head || receiver.head(head))
                && (whole.responseData.isEmpty() || !receiver.body || receiver.body(whole.responseData));
            if (!goOn) {
                response.failed = true;
                response.errorString = QStringLiteral("The transfer was stopped");
            }
        }
        if (done)
            done(response);
    });
}

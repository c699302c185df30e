#include "Platform/Net/qt/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "Platform/Net/HttpText.h"

namespace {

// Errors of the connection itself, as opposed to an HTTP status that came with a whole reply.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 1 && code < 200) || (code >= 300 && code < 400);
}

}  // namespace

QtHttpClient::QtHttpClient(std::chrono::milliseconds defaultTimeout, QObject* parent)
    : QObject(parent), _defaultTimeout(defaultTimeout), _manager(new QNetworkAccessManager(this))
{
}

QtHttpClient::~QtHttpClient()
{
    for (auto& [id, job] : _active)
        discard(*job);
}

HttpClient::RequestId QtHttpClient::send(const HttpRequest& request, Completion done)
{
    auto job = std::make_unique<Job>();
    job->request = request;
    job->done = std::move(done);
    return submit(std::move(job));
}

HttpClient::RequestId QtHttpClient::sendStreamed(const HttpRequest& request, HttpStreamReceiver receiver,
                                                 Completion done)
{
    auto job = std::make_unique<Job>();
    job->request = request;
    job->done = std::move(done);
    job->streamed = true;
    job->receiver = std::move(receiver);
    return submit(std::move(job));
}

HttpClient::RequestId QtHttpClient::submit(std::unique_ptr<Job> job)
{
    job->id = _nextId.fetch_add(1);
    const RequestId id = job->id;
    if (QThread::currentThread() == thread()) {
        enqueue(std::move(job));
    } else {
        QMetaObject::invokeMethod(
            this, [this, raw = job.release()] { enqueue(std::unique_ptr<Job>(raw)); }, Qt::QueuedConnection);
    }
    return id;
}

void QtHttpClient::cancel(RequestId id)
{
    if (QThread::currentThread() == thread())
        cancelHere(id);
    else
        QMetaObject::invokeMethod(
            this, [this, id] { cancelHere(id); }, Qt::QueuedConnection);
}

void QtHttpClient::enqueue(std::unique_ptr<Job> job)
{
    // A request the rider waits for goes behind the others of its kind only.
    auto at = _waiting.end();
    if (job->request.awaited)
        at = std::find_if(_waiting.begin(), _waiting.end(), [](const auto& w) { return !w->request.awaited; });
    _waiting.insert(at, std::move(job));
    startWaiting();
}

void QtHttpClient::cancelHere(RequestId id)
{
    const auto waiting
        = std::find_if(_waiting.begin(), _waiting.end(), [id](const auto& job) { return job->id == id; });
    if (waiting != _waiting.end()) {
        _waiting.erase(waiting);
        return;
    }
    const auto active = _active.find(id);
    if (active == _active.end())
        return;
    std::unique_ptr<Job> job = std::move(active->second);
    _active.erase(active);
    discard(*job);
    startWaiting();
}

// A reply we no longer want is deleted, never aborted: Qt raises a reply's error through events
// already queued for it when we give up on it (the server gone, a time-out at the same moment),
// and an abort on top of those raises its error twice. Deleting it drops what is queued for it
// and ends its transfer.
void QtHttpClient::discard(Job& job)
{
    if (job.timer) {
        job.timer->stop();
        job.timer->deleteLater();
    }
    if (QNetworkReply* reply = job.reply) {
        reply->disconnect(this);  // only ours: the network stack keeps its own connections
        reply->deleteLater();
    }
}

bool QtHttpClient::hasPlaceFor(const Job& job) const
{
    if (int(_active.size()) >= kMaxInFlight + kAwaitedPlaces)
        return false;
    if (job.request.awaited)
        return true;
    const auto others = std::count_if(_active.begin(), _active.end(),
                                      [](const auto& active) { return !active.second->request.awaited; });
    return others < kMaxInFlight;
}

void QtHttpClient::startWaiting()
{
    // In order, each that has a place: the requests the rider waits for queue first and may
    // still start when the others are at their limit.
    for (auto it = _waiting.begin(); it != _waiting.end() && int(_active.size()) < kMaxInFlight + kAwaitedPlaces;) {
        if (!hasPlaceFor(**it)) {
            ++it;
            continue;
        }
        std::unique_ptr<Job> job = std::move(*it);
        it = _waiting.erase(it);
        Job& started = *job;
        _active.emplace(started.id, std::move(job));
        start(started);
    }
}

void QtHttpClient::start(Job& job)
{
    const RequestId id = job.id;
    if (!job.request.hasSafeHeaders()) {
        // Nothing of it goes out; it fails later, never from inside send(), as any request
        // that cannot be made (finished() sees it has no reply).
        QMetaObject::invokeMethod(
            this, [this, id] { finished(id); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(job.request.url);
    for (const auto& [name, value] : job.request.headers)
        request.setRawHeader(name, value);
    // Qt decodes a body only when it chose the codings itself, and its decoding can end a body
    // early with no error: we ask for the codings we decode ourselves, which turns its own off.
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", HttpBodyDecoder::kAcceptEncoding);
    // Qt copies our headers onto a redirected request, whatever its host: a credential meant
    // for one server must not be handed to whichever server that one points at.
    // A streamed request (a big download, resumed with ranges) stays with its server as well.
    if (!job.request.headers.isEmpty() || job.streamed)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    // QTimer counts in int milliseconds: anything beyond that is as good as no limit.
    const double seconds = std::min(job.request.timeoutSeconds, double(std::numeric_limits<int>::max()) / 1000.0);
    const auto timeout = seconds > 0.0 ? std::chrono::milliseconds(qint64(seconds * 1000.0)) : _defaultTimeout;
    job.timer = new QTimer(this);
    job.timer->setSingleShot(true);
    connect(job.timer, &QTimer::timeout, this, [this, id] { timeOut(id); });
    job.timer->start(timeout);

    if (job.request.method == HttpRequest::Method::Post) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, HttpRequest::formContentType());
        job.reply = _manager->post(request, HttpRequest::formBody(job.request.formFields));
    } else {
        job.reply = _manager->get(request);
    }
    // A stream is read as it comes: Qt holds at most this much of it for us, and reads no more
    // from the connection until we take it. Unbounded, a fast server and a busy main thread
    // would pile the whole transfer up in memory before the receiver could stop it.
    if (job.streamed)
        job.reply->setReadBufferSize(kStreamBufferBytes);
    connect(job.reply, &QNetworkReply::finished, this, [this, id] { finished(id); });
    connect(job.reply, &QNetworkReply::readyRead, this, [this, id] { bodyArrived(id); });
    if (job.streamed)
        connect(job.reply, &QNetworkReply::metaDataChanged, job.timer, qOverload<>(&QTimer::start));
    else if (job.request.maxBodyBytes > 0)
        connect(job.reply, &QNetworkReply::metaDataChanged, this, [this, id] { checkAnnouncedSize(id); });
    // A reply that could not even start may be finished already; it still answers later,
    // never from inside send().
    if (job.reply->isFinished())
        QMetaObject::invokeMethod(
            this, [this, id] { finished(id); }, Qt::QueuedConnection);
}

void QtHttpClient::timeOut(RequestId id)
{
    const auto it = _active.find(id);
    if (it == _active.end() || !it->second->reply)
        return;
    it->second->timedOut = true;
    finished(id);
}

void QtHttpClient::checkAnnouncedSize(RequestId id)
{
    const auto it = _active.find(id);
    if (it == _active.end() || !it->second->reply)
        return;
    Job& job = *it->second;
    QNetworkReply* reply = job.reply;
    // A coded body announces its coded length: only what it decodes to counts, as it comes in.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!HttpBodyDecoder::isIdentity(reply->rawHeader("Content-Encoding")) || !announced.isValid()
        || announced.toLongLong() <= job.request.maxBodyBytes)
        return;
    job.tooLarge = true;
    finished(id);
}

void QtHttpClient::bodyArrived(RequestId id)
{
    const auto it = _active.find(id);
    if (it == _active.end() || !it->second->reply)
        return;
    if (it->second->streamed)
        it->second->timer->start();  // the time-out of a stream is its silence
    if (it->second->streamed ? passOn(id) : takeBody(id))
        return;
    finished(id);  // a failure, unless the receiver cancelled the request
}

// The decoder of the job's body, made from the head of the reply the body belongs to (once its
// first bytes arrive, or at its end).
HttpBodyDecoder& QtHttpClient::decoderOf(Job& job)
{
    if (!job.decoder) {
        QNetworkReply& reply = *job.reply;
        job.decoder = std::make_unique<HttpBodyDecoder>(reply.rawHeader("Content-Encoding"));
        // A 204 or a 304 has no body, whatever length its head names.
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && status >= 200 && status != 204 && status != 304)
            job.decoder->expectLength(announced.toLongLong());
    }
    return *job.decoder;
}

// What the job's decoder found wrong with the body so far.
HttpBodyDecoder::Fault QtHttpClient::bodyFault(const Job& job)
{
    return job.decoder ? job.decoder->fault() : HttpBodyDecoder::Fault::None;
}

// Decodes what has arrived of a held reply onto its body. Answers false when the body is bad or
// longer than the request's limit, before more of it is decoded.
bool QtHttpClient::takeBody(RequestId id)
{
    Job& job = *_active.at(id);
    const QByteArray coded = job.reply->readAll();
    if (coded.isEmpty() && !job.decoder)
        return true;  // nothing of the body yet: its head may still change (a redirect)
    HttpBodyDecoder& decoder = decoderOf(job);
    decoder.push(coded);
    const qint64 limit = job.request.maxBodyBytes;
    for (QByteArray piece = decoder.pull(); !piece.isEmpty(); piece = decoder.pull()) {
        job.body.append(piece);
        if (limit > 0 && job.body.size() > limit) {
            job.tooLarge = true;
            return false;
        }
    }
    return bodyFault(job) == HttpBodyDecoder::Fault::None;
}

// Hands what has arrived of a streamed reply to its receiver: the head once, then the body read
// so far. Answers false when the receiver stopped the transfer or cancelled the request, or the
// body is bad.
bool QtHttpClient::passOn(RequestId id)
{
    auto it = _active.find(id);
    QNetworkReply* reply = it->second->reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!it->second->headPassed && status != 0) {
        it->second->headPassed = true;
        HttpReplyHead head;
        head.statusCode = status;
        for (const auto& [name, value] : reply->rawHeaderPairs())
            head.headers.append({name, value});
        const auto& onHead = it->second->receiver.head;
        const bool goOn = !onHead || onHead(head);
        it = _active.find(id);  // the receiver may have cancelled it
        if (it == _active.end())
            return false;
        if (!goOn) {
            it->second->stopped = true;
            return false;
        }
    }
    if (!it->second->headPassed)
        return true;
    const QByteArray coded = reply->readAll();
    if (coded.isEmpty() && !it->second->decoder)
        return true;
    decoderOf(*it->second).push(coded);
    for (;;) {
        Job& job = *it->second;
        const QByteArray piece = job.decoder->pull();
        if (piece.isEmpty())
            return bodyFault(job) == HttpBodyDecoder::Fault::None;
        if (!job.receiver.body)
            continue;
        const bool goOn = job.receiver.body(piece);
        it = _active.find(id);
        if (it == _active.end())
            return false;
        if (!goOn) {
            it->second->stopped = true;
            return false;
        }
    }
}

// Delivers a request, when its reply ends or when we end it (a time-out, a body past its limit
// or bad, a receiver that stopped it); the reply goes with it.
void QtHttpClient::finished(RequestId id)
{
    auto it = _active.find(id);
    if (it == _active.end())
        return;
    if (Job& job = *it->second;
        job.reply && !job.stopped && !job.timedOut && !job.tooLarge && bodyFault(job) == HttpBodyDecoder::Fault::None) {
        // The last bytes may come with the end of the reply, without a readyRead of their own.
        const bool goOn = job.streamed ? passOn(id) : takeBody(id);
        it = _active.find(id);
        if (it == _active.end())
            return;  // cancelled by its receiver
        // A body is whole only if its coding ends where the reply ended (a fault of the decoder's).
        if (goOn)
            decoderOf(*it->second).finish();
    }
    std::unique_ptr<Job> job = std::move(it->second);
    _active.erase(it);

    HttpResponse response;
    response.url = job->request.url;
    if (QNetworkReply* reply = job->reply) {
        const HttpBodyDecoder::Fault fault = bodyFault(*job);
        response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // Whatever came of a bad body or one past the limit is dropped, not handed on.
        if (fault == HttpBodyDecoder::Fault::None && !job->tooLarge)
            response.responseData = std::move(job->body);
        const bool transportFailed = isTransportError(reply->error()) || response.statusCode == 0;
        response.failed
            = job->timedOut || job->tooLarge || job->stopped || fault != HttpBodyDecoder::Fault::None || transportFailed;
        response.timedOut = job->timedOut;
        if (job->timedOut)
            response.errorString = QStringLiteral("The request timed out");
        else if (job->tooLarge || fault == HttpBodyDecoder::Fault::Bomb)
            response.errorString = QStringLiteral("The response is too large");
        else if (job->stopped)
            response.errorString = QStringLiteral("The transfer was stopped");
        else if (fault == HttpBodyDecoder::Fault::Undecodable && !transportFailed)
            response.errorString = QStringLiteral("The response could not be decoded");
        else if (fault == HttpBodyDecoder::Fault::CutShort && !transportFailed)
            response.errorString = QStringLiteral("The response was cut short");
        else if (response.failed)
            response.errorString = reply->errorString();
    } else {
        response.failed = true;
        response.errorString = QStringLiteral("The request could not be made");
    }
    response.responseString = HttpText::decode(response.responseData, response.contentType);
    discard(*job);

    startWaiting();
    if (job->done)
        job->done(response);
}

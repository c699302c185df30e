/*
 * Runs at most one GET and one form POST per object through an HttpClient, each tracked by a
 * Pending slot. A slot holds a State that is shared with the client's callback, so a late reply
 * still finds its flags after the object is gone. start drops whatever the slot held, sends a copy
 * of the request with the body limit, and the callback then picks the finish or fail callable.
 * That callable runs only when the request was not cancelled and the target still lives. silence
 * marks a state cancelled and clears its target; drop also empties the slot.
 */
#include "Classes/Data/NetworkUtils.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>

#include "Platform/Core/Dispatch.h"
#include "Platform/UI/NetworkActivityIndicator.h"

// Shared by the slot and the client's callback; the flags are atomics because silence may run on a
// different thread from the callback.
struct NetworkUtils::State {
    // A QPointer turns null when the target QObject is destroyed, which is how the callback skips
    // a dead target.
    QPointer<QObject> delegate;
    Action finish;
    Action fail;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    // The status bar shows every request of the app while it is out. The hold is taken and let
    // go on the main thread only, where the status bar counts it.
    NetworkActivityIndicator::Activity activity;
};

NetworkUtils::NetworkUtils() : _client(&HttpClient::shared()) {}

NetworkUtils::NetworkUtils(HttpClient& client) : _client(&client) {}

// Dropping both slots means no callable runs after destruction; each State stays alive only inside
// its pending callback.
NetworkUtils::~NetworkUtils()
{
    drop(_request);
    drop(_postRequest);
}

void NetworkUtils::requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate)
{
    // Each shorter overload forwards with the next default: no loading view, a null Authorization,
    // a time-out of 0, and asynchronous.
    requestWithUrl(url, std::move(finishAction), std::move(failAction), delegate, nullptr);
}

void NetworkUtils::requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                                  QObject* LoadingView)
{
    requestWithUrl(url, std::move(finishAction), std::move(failAction), delegate, LoadingView, QString());
}

void NetworkUtils::requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                                  QObject* LoadingView, const QString& Authorization)
{
    requestWithUrl(url, std::move(finishAction), std::move(failAction), delegate, LoadingView, Authorization, 0.0);
}

void NetworkUtils::requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                                  QObject* LoadingView, const QString& Authorization, double timeOutSeconds)
{
    requestWithUrl(url, std::move(finishAction), std::move(failAction), delegate, LoadingView, Authorization,
                   timeOutSeconds, true);
}

void NetworkUtils::requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                                  QObject* LoadingView, const QString& Authorization, double timeOutSeconds,
                                  bool isAsynchronous)
{
    Q_UNUSED(LoadingView);
    HttpRequest request = HttpRequest::get(url);
    // 0 is the sentinel for keeping the request's own time-out, so the exact comparison is
    // intended.
    if (timeOutSeconds != 0.0)
        request.timeoutSeconds = timeOutSeconds;
    // The test is isNull, not isEmpty: an empty but non-null string still sends an Authorization
    // header with an empty value.
    if (!Authorization.isNull())
        request.headers.append({QByteArrayLiteral("Authorization"), Authorization.toUtf8()});
    // isAsynchronous is inverted into start's synchronous flag, whereas postWithUrl passes isSync
    // straight through.
    start(_request, request, std::move(finishAction), std::move(failAction), delegate, !isAsynchronous);
}

void NetworkUtils::postWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                               const FormData& Data, QObject* LoadingView)
{
    // By default a POST is asynchronous.
    postWithUrl(url, std::move(finishAction), std::move(failAction), delegate, Data, LoadingView, false);
}

void NetworkUtils::postWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                               const FormData& Data, QObject* LoadingView, bool isSync)
{
    Q_UNUSED(LoadingView);
    start(_postRequest, HttpRequest::postForm(url, Data), std::move(finishAction), std::move(failAction), delegate,
          isSync);
}

void NetworkUtils::start(Pending& slot, const HttpRequest& request, Action finishAction, Action failAction,
                         QObject* delegate, bool synchronous)
{
    // A request left running would still report to the same target, out of order.
    drop(slot);

    // Each request gets a fresh State, so the callback of a dropped request, which still holds the
    // old one, cannot touch the new request.
    auto state = std::make_shared<State>();
    state->delegate = delegate;
    state->finish = std::move(finishAction);
    state->fail = std::move(failAction);

    const QCoreApplication* app = QCoreApplication::instance();
    // The call blocks only when it is synchronous, an application exists, and the caller is off
    // the application's thread; a synchronous call from the main thread returns at once.
    const bool blockHere = synchronous && app && QThread::currentThread() != app->thread();
    auto done = blockHere ? std::make_shared<QSemaphore>() : nullptr;

    // Works on a copy, so the caller's request keeps its own limit; _maxReplyBytes 0 means no
    // limit.
    HttpRequest limited = request;
    limited.maxBodyBytes = _maxReplyBytes;
    // The slot takes the state before sending, so silence and drop can reach this request.
    slot.state = state;
    // A request started on another thread is that thread's own wait, and no question the rider sees.
    if (Dispatch::isMainThread())
        state->activity.start();
    // The callback captures state and done by shared pointer, so it may safely run after this
    // object has been destroyed.
    slot.id = _client->send(limited, [state, done](const HttpResponse& response) {
        state->activity.stop();
        if (!state->cancelled) {
            state->finished = true;
            // Either callable may be empty; then nothing is called, but the request still counts
            // as finished.
            const Action action = response.failed ? state->fail : state->finish;
            if (state->delegate && action)
                action(response);
        }
        // The semaphore is released even for a cancelled request, so a blocked caller always
        // wakes.
        if (done)
            done->release();
    });

    if (done) {
        // The answer comes through the main thread; give up only when the application goes.
        while (!done->tryAcquire(1, 100)) {
            if (QCoreApplication::closingDown() || !QCoreApplication::instance())
                break;
        }
    }
}

void NetworkUtils::silence(const Pending& slot)
{
    // The client is asked to cancel only while the request is still out; the flags below are set
    // in every case.
    if (!slot.state->finished && !slot.state->cancelled)
        _client->cancel(slot.id);
    // A callback that runs after this sees cancelled and calls neither callable.
    slot.state->cancelled = true;
    slot.state->delegate = nullptr;
    // The activity is stopped on the main thread, or posted there from another thread.
    if (Dispatch::isMainThread())
        slot.state->activity.stop();
    else
        Dispatch::toMainThread([state = slot.state] { state->activity.stop(); });
}

void NetworkUtils::drop(Pending& slot)
{
    // An empty slot is left as it is.
    if (!slot.state)
        return;
    silence(slot);
    // Resetting the slot releases only this slot's share of State; the callback's share keeps it
    // alive until the callback runs.
    slot = Pending{};
}

void NetworkUtils::cancelRequest()
{
    // Nothing in this class sets the flag back to false.
    _requestIsCancel = true;
    drop(_request);
    drop(_postRequest);
}

bool NetworkUtils::networkIsFinish() const
{
    // False with no GET; true after clearDelegateAndCancel, because that sets cancelled while
    // keeping the state.
    return _request.state && (_request.state->finished || _request.state->cancelled);
}

void NetworkUtils::clearDelegateAndCancel()
{
    // Unlike drop, this keeps the slot, so hasRequest stays true; the POST is left untouched.
    if (_request.state)
        silence(_request);
}

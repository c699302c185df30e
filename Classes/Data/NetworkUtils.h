#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

#include "Platform/Net/HttpClient.h"

// The finished exchange handed to the target: its body as text is `responseString`.
using NetworkRequest = HttpResponse;

// One GET or one form POST per object, reported to a target through a finish and a fail
// callable. The callables are called only while the target (`delegate`) is alive, on the main
// thread; a null target hears nothing. A cancelled request calls neither. A request started on
// the main thread shows in the status bar's network-activity indicator until it is delivered or
// cancelled.
//
// The owner keeps the object while the request runs and cancels it (or destroys it) before it
// replaces it; destroying it cancels.
class NetworkUtils {
public:
    using Action = std::function<void(const NetworkRequest&)>;
    using FormData = QList<std::pair<QString, QString>>;

    // A reply is held whole before its target reads it: one whose body is longer than this
    // (8 MB, far beyond any answer of the servers) fails as it comes in, as a lost request does.
    static constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;

    NetworkUtils();  // through the process's shared client
    explicit NetworkUtils(HttpClient& client);
    ~NetworkUtils();
    NetworkUtils(const NetworkUtils&) = delete;
    NetworkUtils& operator=(const NetworkUtils&) = delete;

    // A member of the target as an action; the target's guard is the delegate argument.
    template <class T>
    static Action action(T* target, void (T::*selector)(const NetworkRequest&))
    {
        return [target, selector](const NetworkRequest& request) { (target->*selector)(request); };
    }

    // GET. Authorization: the header's exact value, none when null. timeOutSeconds 0: the
    // client's default of 10 s. LoadingView is accepted and has no effect. A second GET cancels
    // the first. A synchronous start blocks the calling thread until the callable has run; on
    // the main thread it starts asynchronously instead, since nothing may block that thread.
    void requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate);
    void requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                        QObject* LoadingView);
    void requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                        QObject* LoadingView, const QString& Authorization);
    void requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                        QObject* LoadingView, const QString& Authorization, double timeOutSeconds);
    void requestWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate,
                        QObject* LoadingView, const QString& Authorization, double timeOutSeconds, bool isAsynchronous);

    // Form POST, URL-encoded UTF-8, fields in the given order; no header, the default time-out.
    void postWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate, const FormData& Data,
                     QObject* LoadingView);
    void postWithUrl(const QUrl& url, Action finishAction, Action failAction, QObject* delegate, const FormData& Data,
                     QObject* LoadingView, bool isSync);

    // The body limit of the requests started from now on; 0: none (a download whose size
    // grows with the city).
    void setMaxReplyBytes(qint64 bytes) { _maxReplyBytes = bytes; }

    // Drops the GET and the POST; neither reports afterwards. Sets requestIsCancel.
    void cancelRequest();
    // Whether the GET has finished (delivered or cancelled); false when there is none.
    bool networkIsFinish() const;
    // Whether a GET was sent and has neither been delivered nor cancelled.
    bool isRequestOut() const { return hasRequest() && !networkIsFinish(); }
    // Silences and cancels the GET but keeps it as this object's request.
    void clearDelegateAndCancel();

    bool requestIsCancel() const { return _requestIsCancel; }
    bool hasRequest() const { return _request.state != nullptr; }
    bool hasPostRequest() const { return _postRequest.state != nullptr; }

private:
    struct State;
    struct Pending {
        HttpClient::RequestId id = 0;
        std::shared_ptr<State> state;
    };

    void start(Pending& slot, const HttpRequest& request, Action finishAction, Action failAction, QObject* delegate,
               bool synchronous);
    // Cancels the slot's request and lets its target hear nothing more; the slot keeps it.
    void silence(const Pending& slot);
    void drop(Pending& slot);

    HttpClient* _client;
    Pending _request;
    Pending _postRequest;
    bool _requestIsCancel = false;
    qint64 _maxReplyBytes = kMaxReplyBytes;
};

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include "Platform/Core/AppModule.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/detail/HttpClientModule.h"

namespace {

QMutex& sharedMutex()
{
    static QMutex mutex;
    return mutex;
}
HttpClient*& replacement()
{
    static HttpClient* client = nullptr;
    return client;
}

// Stands in for the real client when the network module cannot be loaded: every request fails,
// later and on the main thread, as a request that cannot be made.
class MissingHttpClient final : public HttpClient {
public:
    RequestId send(const HttpRequest& request, Completion done) override
    {
        RequestId id = 0;
        {
            QMutexLocker lock(&_mutex);
            id = _nextId++;
            _pending.insert(id);
        }
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [this, id, url = request.url, done = std::move(done)] {
                    {
                        QMutexLocker lock(&_mutex);
                        if (!_pending.remove(id))
                            return;  // cancelled
                    }
                    HttpResponse response;
                    response.url = url;
                    response.failed = true;
                    response.errorString = QStringLiteral("The request could not be made");
                    if (done)
                        done(response);
                },
                Qt::QueuedConnection);
        }
        return id;
    }
    void cancel(RequestId id) override
    {
        QMutexLocker lock(&_mutex);
        _pending.remove(id);
    }

private:
    QMutex _mutex;
    QSet<RequestId> _pending;
    RequestId _nextId = 1;
};

// The real client, made from the network module on first use.
struct RealClient {
    HttpClient* client = nullptr;
    QPointer<QObject> owner;  // gone with the application object
    bool missing = false;     // no module: the stand-in, for good
};

RealClient& realClient()
{
    static RealClient real;
    return real;
}

// Runs first thing in the application object's destructor, while its event loop machinery is
// still whole. Qt's network stack hands the work of a request to a thread of its own; left to
// go with the application object's children, after that machinery, the stack now and then
// loses what that thread still held of the last requests.
void dropRealClient()
{
    // Work still running on the shared pool may hold the client: it ends first, as the
    // application object would wait for it next anyway.
    QThreadPool::globalInstance()->waitForDone();
    QObject* owner = nullptr;
    {
        QMutexLocker lock(&sharedMutex());
        owner = realClient().owner.data();
    }
    delete owner;
}

RealClient makeRealClient()
{
    const auto factory = reinterpret_cast<HttpClientFactory>(
        AppModule::entry(QStringLiteral(APP_NET_MODULE_NAME), QStringLiteral(APP_NET_MODULE), APP_HTTP_CLIENT_FACTORY));
    QObject* object = nullptr;
    HttpClient* client = factory ? factory(0, &object) : nullptr;
    if (!client || !object) {
        // Never freed: requests may be answered until the very end of the process.
        static MissingHttpClient missing;
        return {&missing, nullptr, true};
    }
    // Owned by the application object so it goes away with it, on the main thread.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        object->moveToThread(app->thread());
        object->setParent(app);
        qAddPostRoutine(dropRealClient);
    }
    return {client, object, false};
}

}  // namespace

HttpClient& HttpClient::shared()
{
    QMutexLocker lock(&sharedMutex());
    if (HttpClient* fake = replacement())
        return *fake;
    RealClient& real = realClient();
    if (!real.client || (!real.missing && real.owner.isNull()))
        real = makeRealClient();
    return *real.client;
}

void HttpClient::setShared(HttpClient* client)
{
    QMutexLocker lock(&sharedMutex());
    replacement() = client;
}

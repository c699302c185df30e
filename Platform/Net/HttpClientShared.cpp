#include <QCoreApplication>
#include <QList>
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

// A real client, made from the network module on first use.
struct RealClient {
    HttpClient* client = nullptr;
    QPointer<QObject> owner;  // gone with the application object
    bool missing = false;     // no module: the stand-in, for good
};

// The app's own client and the map kit's. Each has its own places in flight: tiles, walking
// routes and addresses come and go with the map, and on a slow network they would otherwise
// hold every place while the rider's question to the city server waits behind them.
RealClient& realClient(bool forMapKit)
{
    static RealClient app;
    static RealClient mapKit;
    return forMapKit ? mapKit : app;
}

// Runs first thing in the application object's destructor, while its event loop machinery is
// still whole. Qt's network stack hands the work of a request to a thread of its own; left to
// go with the application object's children, after that machinery, the stack now and then
// loses what that thread still held of the last requests.
void dropRealClients()
{
    // Work still running on the shared pool may hold a client: it ends first, as the
    // application object would wait for it next anyway.
    QThreadPool::globalInstance()->waitForDone();
    QList<QObject*> owners;
    {
        QMutexLocker lock(&sharedMutex());
        for (bool forMapKit : {false, true}) {
            if (QObject* owner = realClient(forMapKit).owner.data())
                owners.append(owner);
        }
    }
    qDeleteAll(owners);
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
        qAddPostRoutine(dropRealClients);  // a second run finds nothing left to drop
    }
    return {client, object, false};
}

HttpClient& sharedClient(bool forMapKit)
{
    QMutexLocker lock(&sharedMutex());
    if (HttpClient* fake = replacement())
        return *fake;
    RealClient& real = realClient(forMapKit);
    if (!real.client || (!real.missing && real.owner.isNull()))
        real = makeRealClient();
    return *real.client;
}

}  // namespace

HttpClient& HttpClient::shared()
{
    return sharedClient(false);
}

HttpClient& HttpClient::mapKit()
{
    return sharedClient(true);
}

void HttpClient::setShared(HttpClient* client)
{
    QMutexLocker lock(&sharedMutex());
    replacement() = client;
}

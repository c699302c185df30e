#include "Platform/Net/HttpClient.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include "Platform/Net/QtHttpClient.h"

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
QPointer<QtHttpClient>& realClient()
{
    static QPointer<QtHttpClient> client;
    return client;
}

}  // namespace

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::shared()
{
    QMutexLocker lock(&sharedMutex());
    if (HttpClient* fake = replacement())
        return *fake;
    QPointer<QtHttpClient>& real = realClient();
    if (!real) {
        // Owned by the application object so it goes away with it, on the main thread.
        real = new QtHttpClient();
        QCoreApplication* app = QCoreApplication::instance();
        if (app) {
            real->moveToThread(app->thread());
            real->setParent(app);
        }
    }
    return *real;
}

void HttpClient::setShared(HttpClient* client)
{
    QMutexLocker lock(&sharedMutex());
    replacement() = client;
}

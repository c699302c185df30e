#include "Platform/Core/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <thread>

namespace Dispatch {

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void toMainThread(std::function<void()> job)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !job)
        return;
    QMetaObject::invokeMethod(app, std::move(job), Qt::QueuedConnection);
}

void toMainThread(QObject* receiver, std::function<void()> job)
{
    if (!receiver)
        return;
    QPointer<QObject> guard(receiver);
    toMainThread([guard, job = std::move(job)] {
        if (guard)
            job();
    });
}

void toWorkerPool(std::function<void()> job)
{
    if (job)
        QThreadPool::globalInstance()->start(std::move(job));
}

void detachThread(std::function<void()> job)
{
    if (job)
        std::thread(std::move(job)).detach();
}

}  // namespace Dispatch

/*
 * Routes jobs to the main thread through Qt's queued events, to the global thread pool, or to a
 * detached thread. PendingJob shares one run-once state between its pool task and any waiter, so
 * whichever reaches the job first runs it.
 */
#include "Platform/Core/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <thread>

namespace Dispatch {

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, no thread counts as the main one.
    return app && QThread::currentThread() == app->thread();
}

void toMainThread(std::function<void()> job)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !job)
        return;
    // The job is queued even when called from the main thread, so it never runs inside the
    // caller's own stack.
    QMetaObject::invokeMethod(app, std::move(job), Qt::QueuedConnection);
}

void toMainThread(QObject* receiver, std::function<void()> job)
{
    if (!receiver)
        return;
    // The weak guard is checked when the job runs, not when it is queued.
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

struct PendingJob::State {
    std::function<void()> job;
    std::atomic<bool> taken{false};
    std::atomic<bool> ran{false};
    std::promise<void> done;
    std::shared_future<void> finished = done.get_future().share();

    void runUnlessTaken()
    {
        // Only the first caller gets false here and runs the job. A later pool task just returns;
        // a later waiter goes on to wait on the future.
        if (taken.exchange(true))
            return;
        job();
        // The job is released after running, so whatever it captured does not live as long as the
        // shared state.
        job = nullptr;
        ran = true;
        done.set_value();
    }
};

PendingJob::PendingJob(std::function<void()> job)
{
    if (!job)
        return;
    _state = std::make_shared<State>();
    _state->job = std::move(job);
    QThreadPool::globalInstance()->start([state = _state] { state->runUnlessTaken(); });
}

void PendingJob::wait() const
{
    if (!_state)
        return;
    _state->runUnlessTaken();
    _state->finished.wait();
}

bool PendingJob::isFinished() const
{
    return !_state || _state->ran.load();
}

void detachThread(std::function<void()> job)
{
    if (job)
        std::thread(std::move(job)).detach();
}

}  // namespace Dispatch

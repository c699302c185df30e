#pragma once

#include <QObject>
#include <functional>
#include <memory>

// Where work runs. The main thread owns every view, timer of a screen and network callback;
// other threads hand their results back through toMainThread.
namespace Dispatch {

bool isMainThread();

// Runs `job` later on the main thread, also when called from the main thread itself. Dropped
// when the application object is already gone.
void toMainThread(std::function<void()> job);

// The same, but dropped when `receiver` is gone by the time the job would run.
void toMainThread(QObject* receiver, std::function<void()> job);

// Runs `job` on the shared worker pool (reading nearby stations, fetching start-screen images).
void toWorkerPool(std::function<void()> job);

// Work handed to the worker pool that a later step needs done (a file made ahead of its first
// use). wait() returns once the job has run; a job that no worker has taken yet runs on the
// waiting thread instead, so a wait never depends on a free worker. An empty one waits for
// nothing. Destroying it does not wait.
class PendingJob {
public:
    PendingJob() = default;
    explicit PendingJob(std::function<void()> job);

    void wait() const;
    // True when there is no job or it has run.
    bool isFinished() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

// Runs `job` on a thread of its own that ends with it (the splash's wait, the static-data
// import). Nobody waits for it.
void detachThread(std::function<void()> job);

}  // namespace Dispatch

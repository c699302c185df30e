#pragma once

#include <QObject>
#include <functional>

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

// Runs `job` on a thread of its own that ends with it (the splash's wait, the static-data
// import). Nobody waits for it.
void detachThread(std::function<void()> job);

}  // namespace Dispatch

#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QObject;

// A thread with its own event loop: jobs and repeating timers posted to it run on it, in
// order. The background keep-alive lives on one, so its ticks go on while the main thread is
// busy. Timers are made, fired and stopped on the worker thread itself. Made, started and
// destroyed by one thread (the main thread); everything else may be called from any thread.
class WorkerThread {
public:
    explicit WorkerThread(const QString& name = QString());
    // Ends the loop and waits for it.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void start();
    bool isRunning() const;
    QThread* thread() const;

    // Runs `job` on the worker thread. Jobs posted before start() run once it starts; jobs
    // posted after quit() are dropped.
    void post(std::function<void()> job);

    // A repeating timer on the worker thread; `fireNow` fires it once at once, as it is made.
    // Answers the timer's id (never 0).
    int scheduleRepeatingTimer(int intervalMs, std::function<void()> tick, bool fireNow = false);
    // Stops the timer on the worker thread. Unknown or stopped ids are ignored.
    void invalidateTimer(int timerId);
    // The timer was scheduled and has not been invalidated (nor has the loop ended).
    bool isTimerValid(int timerId) const;

    // Runs on the worker thread after its loop has ended, when every timer is already gone.
    void setFinishedHandler(std::function<void()> handler);

    // Ends the loop once the jobs already posted have run. Does not wait.
    void quit();
    // Waits until the thread has ended (or `timeoutMs` passed); answers whether it ended.
    bool wait(int timeoutMs = -1);

private:
    class Loop;
    friend class Loop;

    void runFinished();

    std::unique_ptr<Loop> _thread;
    QObject* _context = nullptr;  // lives on the worker thread; jobs are queued to it
    std::atomic<int> _nextTimerId{1};
    mutable QMutex _mutex;
    QSet<int> _validTimers;
    std::function<void()> _finishedHandler;
    bool _ended = false;
};

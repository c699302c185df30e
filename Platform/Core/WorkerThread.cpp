/*
 * Runs a QThread's event loop and queues work to it through a QObject moved onto that thread, so
 * jobs and timer ticks run there in post order. Timer ids are handed out at once, while each
 * QTimer is made later by a posted job; a mutex-guarded set of valid ids decides whether that job
 * still applies. When the loop ends, the timers are deleted on the worker, and runFinished marks
 * the object ended and runs the finished handler.
 */
#include "Platform/Core/WorkerThread.h"

#include <QHash>
#include <QMutexLocker>
#include <QObject>
#include <QTimer>

class WorkerThread::Loop : public QThread {
public:
    explicit Loop(WorkerThread* owner) : _owner(owner) {}

    QHash<int, QTimer*> timers;  // touched on this thread only

protected:
    void run() override
    {
        exec();
        // Timers belong to this thread: they are stopped and deleted here, not by the owner.
        qDeleteAll(timers);
        timers.clear();
        _owner->runFinished();
    }

private:
    WorkerThread* _owner;
};

WorkerThread::WorkerThread(const QString& name) : _thread(std::make_unique<Loop>(this))
{
    if (!name.isEmpty())
        _thread->setObjectName(name);
    _context = new QObject;
    // Calls queued to _context run on the worker; ones queued before start() wait until exec()
    // begins.
    _context->moveToThread(_thread.get());
}

WorkerThread::~WorkerThread()
{
    quit();
    if (_thread->isRunning())
        _thread->wait();
    delete _context;  // its thread has ended, so nothing runs on it any more
}

void WorkerThread::start()
{
    _thread->start();
}

bool WorkerThread::isRunning() const
{
    return _thread->isRunning();
}

QThread* WorkerThread::thread() const
{
    return _thread.get();
}

void WorkerThread::post(std::function<void()> job)
{
    {
        QMutexLocker lock(&_mutex);
        if (_ended || !job)
            return;
    }
    QMetaObject::invokeMethod(_context, std::move(job), Qt::QueuedConnection);
}

int WorkerThread::scheduleRepeatingTimer(int intervalMs, std::function<void()> tick, bool fireNow)
{
    // Starts at 1 and only grows, so no id is 0.
    const int id = _nextTimerId.fetch_add(1);
    {
        QMutexLocker lock(&_mutex);
        if (_ended)
            return id;
        _validTimers.insert(id);
    }
    post([this, id, intervalMs, tick = std::move(tick), fireNow] {
        if (!isTimerValid(id))
            return;  // invalidated before it was made
        auto* timer = new QTimer;
        timer->setInterval(intervalMs);
        QObject::connect(timer, &QTimer::timeout, tick);
        _thread->timers.insert(id, timer);
        timer->start();
        if (fireNow)
            tick();
    });
    return id;
}

void WorkerThread::invalidateTimer(int timerId)
{
    {
        QMutexLocker lock(&_mutex);
        if (!_validTimers.remove(timerId))
            return;
    }
    // Queued after the job that makes the timer; if that job found the id invalid, take gives
    // nullptr and the delete does nothing.
    post([this, timerId] { delete _thread->timers.take(timerId); });
}

bool WorkerThread::isTimerValid(int timerId) const
{
    QMutexLocker lock(&_mutex);
    return _validTimers.contains(timerId);
}

void WorkerThread::setFinishedHandler(std::function<void()> handler)
{
    QMutexLocker lock(&_mutex);
    _finishedHandler = std::move(handler);
}

void WorkerThread::quit()
{
    // Queued behind the jobs already posted, so they still run.
    QMetaObject::invokeMethod(
        _context, [this] { _thread->quit(); }, Qt::QueuedConnection);
}

bool WorkerThread::wait(int timeoutMs)
{
    if (timeoutMs < 0)
        return _thread->wait();
    return _thread->wait(QDeadlineTimer(timeoutMs));
}

void WorkerThread::runFinished()
{
    std::function<void()> handler;
    {
        QMutexLocker lock(&_mutex);
        _ended = true;
        _validTimers.clear();
        handler = std::move(_finishedHandler);
    }
    // Called outside the lock so the handler may call back into this object; because it is moved
    // out, it runs at most once.
    if (handler)
        handler();
}

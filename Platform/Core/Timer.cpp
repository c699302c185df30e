/*
 * Timer wraps a QTimer whose timeout goes through tick. tick runs the action, or, for a
 * Default-mode timer on the main thread while tracking is on, marks the timer held and queues it.
 * beginTracking and endTracking keep a nesting count, and the last endTracking ticks each queued
 * timer that is still alive and valid once. fire runs the action directly, bypassing the hold, and
 * invalidate stops the QTimer and drops any hold.
 */
#include "Platform/Core/Timer.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>
#include <cmath>

namespace {

int toMs(double seconds)
{
    // Negative intervals become 0 ms, and 0.0015 s rounds to 2 ms.
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
}

// Without an owner a timer of the main thread belongs to the application; one made on a worker
// thread (which runs its own event loop) cannot, and stays unowned.
QObject* defaultOwner()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread() ? app : nullptr;
}

// Nesting depth of the beginTracking and endTracking calls.
int gTracking = 0;

QList<QPointer<Timer>>& heldTimers()
{
    static QList<QPointer<Timer>> timers;
    return timers;
}

bool onMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

}  // namespace

Timer::Timer(double seconds, bool repeats, QObject* owner)
    : QObject(owner ? owner : defaultOwner()), _interval(seconds), _repeats(repeats)
{
    _timer.setSingleShot(!repeats);
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(toMs(seconds));
    connect(&_timer, &QTimer::timeout, this, [this]() { tick(); });
}

void Timer::tick()
{
    if (_mode == RunLoopMode::Default && gTracking > 0 && onMainThread()) {
        // Missed ticks of a drag come as one, as a run loop coalesces them.
        if (!_held) {
            _held = true;
            // The _held flag keeps a timer from being queued twice, however many ticks come during
            // one drag.
            heldTimers().append(this);
        }
        return;
    }
    // A one-shot timer is marked invalid before its action runs, so the action already sees
    // isValid() as false.
    if (!_repeats)
        _valid = false;
    if (_action)
        _action();
}

void Timer::releaseHeldTick()
{
    if (!_held)
        return;
    _held = false;
    // A timer that was fired or invalidated while held does not tick again.
    if (_valid)
        tick();
}

void Timer::beginTracking()
{
    ++gTracking;
}

void Timer::endTracking()
{
    // An unmatched endTracking at zero is ignored rather than driving the count negative.
    if (gTracking == 0 || --gTracking > 0)
        return;
    // The list is copied and cleared first, so timers held again by actions that begin tracking go
    // into a fresh list. QPointer skips timers deleted in the meantime.
    const QList<QPointer<Timer>> held = heldTimers();
    heldTimers().clear();
    for (const QPointer<Timer>& timer : held)
        if (timer)
            timer->releaseHeldTick();
}

bool Timer::isTracking()
{
    return gTracking > 0;
}

Timer* Timer::scheduledTimerWithTimeInterval(double seconds, QObject* owner, const std::function<void()>& action,
                                             bool repeats)
{
    auto* timer = new Timer(seconds, repeats, owner);
    timer->_action = action;
    timer->_timer.start();
    return timer;
}

void Timer::fire()
{
    if (!_valid)
        return;
    if (!_repeats) {
        _valid = false;
        _timer.stop();
    }
    if (_action)
        _action();
}

void Timer::invalidate()
{
    _valid = false;
    _held = false;
    _timer.stop();
}

void Timer::after(double seconds, QObject* context, const std::function<void()>& action)
{
    QObject* target = context ? context : defaultOwner();
    // Without a context off the main thread, the functor form is used and nothing cancels the
    // call.
    if (target)
        QTimer::singleShot(toMs(seconds), target, action);
    else
        QTimer::singleShot(toMs(seconds), action);
}

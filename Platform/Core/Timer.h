#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// Which ticks of the main thread a timer takes. While the rider drags a scroll view (or it
// decelerates after the drag) the main thread runs in tracking mode: a Default timer holds its
// ticks and fires once when the drag is over; a Common timer fires all the same.
enum class RunLoopMode { Default, Common };

// A timer on the thread that makes it (the main thread for screens, or a worker thread that runs
// its own event loop): repeating or one-shot, fire now, invalidate. Owned by its target (or the
// given owner, which must live on the same thread), so it never outlives the object it calls;
// an invalidated timer stays a harmless object until then. Scheduled timers start in the
// Default mode, as on the phone; timers of worker threads are never held.
class Timer : public QObject {
    Q_OBJECT
public:
    // Starts at once; the first tick comes one interval later.
    template <class T>
    static Timer* scheduledTimerWithTimeInterval(double seconds, T* target, void (T::*action)(), bool repeats)
    {
        QPointer<T> guard(target);
        return scheduledTimerWithTimeInterval(
            seconds, target,
            [guard, action]() {
                if (guard)
                    (guard.data()->*action)();
            },
            repeats);
    }
    // The same with the timer as argument.
    template <class T>
    static Timer* scheduledTimerWithTimeInterval(double seconds, T* target, void (T::*action)(Timer*), bool repeats)
    {
        QPointer<T> guard(target);
        Timer* timer = scheduledTimerWithTimeInterval(seconds, target, std::function<void()>(), repeats);
        timer->_action = [guard, action, timer]() {
            if (guard)
                (guard.data()->*action)(timer);
        };
        return timer;
    }
    static Timer* scheduledTimerWithTimeInterval(double seconds, QObject* owner, const std::function<void()>& action,
                                                 bool repeats);

    // Runs the action now. A one-shot timer is invalidated by it; a repeating one keeps its schedule.
    void fire();
    void invalidate();
    bool isValid() const { return _valid; }
    double timeInterval() const { return _interval; }
    bool repeats() const { return _repeats; }
    RunLoopMode runLoopMode() const { return _mode; }
    // Common: keeps firing while a scroll view is dragged.
    void setRunLoopMode(RunLoopMode mode) { _mode = mode; }

    // Tracking mode of the main thread, nested: scroll views begin it when a drag starts and end
    // it when the content comes to rest. Ending the last one fires the held timers.
    static void beginTracking();
    static void endTracking();
    static bool isTracking();

    // Runs `action` once after `seconds`, unless `context` is gone by then (whether or not a
    // scroll view is being dragged).
    static void after(double seconds, QObject* context, const std::function<void()>& action);

private:
    Timer(double seconds, bool repeats, QObject* owner);
    void tick();
    void releaseHeldTick();

    QTimer _timer;
    std::function<void()> _action;
    double _interval = 0;
    bool _repeats = false;
    bool _valid = true;
    bool _held = false;
    RunLoopMode _mode = RunLoopMode::Default;
};

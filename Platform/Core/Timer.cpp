#include "Platform/Core/Timer.h"

#include <QCoreApplication>
#include <cmath>

namespace
{

int toMs(double seconds)
{
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
}

} // namespace

Timer::Timer(double seconds, bool repeats, QObject* owner)
    : QObject(owner ? owner : QCoreApplication::instance())
    , _interval(seconds)
    , _repeats(repeats)
{
    _timer.setSingleShot(!repeats);
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(toMs(seconds));
    connect(&_timer, &QTimer::timeout, this, [this]() {
        if (!_repeats)
            _valid = false;
        if (_action)
            _action();
    });
}

Timer* Timer::scheduledTimerWithTimeInterval(
    double seconds, QObject* owner, const std::function<void()>& action, bool repeats)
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
    _timer.stop();
}

void Timer::after(double seconds, QObject* context, const std::function<void()>& action)
{
    QTimer::singleShot(toMs(seconds), context ? context : QCoreApplication::instance(), action);
}

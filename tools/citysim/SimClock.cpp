/*
 * Simulated time is kept as a base value plus the real time since _since scaled by _speed, all
 * under one mutex.
 */
#include "tools/citysim/SimClock.h"

namespace citysim {

SimClock::SimClock(int startSecondOfDay, double speed)
    : _base(startSecondOfDay), _since(std::chrono::steady_clock::now()), _speed(speed < 0 ? 0 : speed)
{
}

qint64 SimClock::nowLocked() const
{
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - _since;
    return _base + qint64(real.count() * _speed);
}

qint64 SimClock::now() const
{
    std::lock_guard lock(_mutex);
    return nowLocked();
}

double SimClock::speed() const
{
    std::lock_guard lock(_mutex);
    return _speed;
}

void SimClock::setSpeed(double speed)
{
    std::lock_guard lock(_mutex);
    // Each setter first folds the time elapsed so far into _base and restarts _since, so a change
    // of speed or time never shifts moments already passed.
    _base = nowLocked();
    _since = std::chrono::steady_clock::now();
    _speed = speed < 0 ? 0 : speed;
}

void SimClock::setTimeOfDay(int secondOfDay)
{
    std::lock_guard lock(_mutex);
    const qint64 day = nowLocked() / 86400;
    // The double modulo keeps negative input in range: -3600 gives 82800, an hour before midnight
    // on the same day.
    _base = day * 86400 + ((secondOfDay % 86400) + 86400) % 86400;
    _since = std::chrono::steady_clock::now();
}

void SimClock::advance(qint64 seconds)
{
    std::lock_guard lock(_mutex);
    _base = nowLocked() + seconds;
    _since = std::chrono::steady_clock::now();
}

}  // namespace citysim

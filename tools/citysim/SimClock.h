#pragma once

#include <QtGlobal>
#include <chrono>
#include <mutex>

namespace citysim {

// The simulated time the buses run on: seconds since midnight of day 0. It runs at `speed`
// simulated seconds per real second from a chosen time of day; tests freeze it (speed 0) and
// move it by hand so that every answer is known in advance.
class SimClock {
public:
    explicit SimClock(int startSecondOfDay = 8 * 3600, double speed = 1.0);

    qint64 now() const;
    double speed() const;

    void setSpeed(double speed);
    void setTimeOfDay(int secondOfDay);  // on the current simulated day
    void advance(qint64 seconds);

private:
    qint64 nowLocked() const;

    mutable std::mutex _mutex;
    qint64 _base;
    std::chrono::steady_clock::time_point _since;
    double _speed;
};

}  // namespace citysim

#pragma once

#include <QDateTime>

// The current moment for everything that compares dates (start-screen end dates, date texts,
// event times). Tests put a FakeClock in its place.
class Clock {
public:
    static Clock& shared();
    static void setShared(Clock* replacement);  // nullptr: the system clock again

    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;  // local time
};

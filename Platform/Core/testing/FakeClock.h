#pragma once

#include <QMutex>

#include "Platform/Core/Clock.h"

// A clock that stands still until a test sets or advances it.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2015, 3, 2), QTime(8, 30)));

    QDateTime now() const override;
    void set(const QDateTime& moment);
    void advanceSeconds(qint64 seconds);

private:
    mutable QMutex _mutex;
    QDateTime _now;
};

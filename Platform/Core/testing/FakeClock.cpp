/*
 * A test clock that moves only through set and advanceSeconds; the mutex lets other threads read
 * now() while a test moves it.
 */
#include "Platform/Core/testing/FakeClock.h"

#include <QMutexLocker>

FakeClock::FakeClock(const QDateTime& start) : _now(start) {}

QDateTime FakeClock::now() const
{
    QMutexLocker lock(&_mutex);
    return _now;
}

void FakeClock::set(const QDateTime& moment)
{
    QMutexLocker lock(&_mutex);
    _now = moment;
}

void FakeClock::advanceSeconds(qint64 seconds)
{
    QMutexLocker lock(&_mutex);
    _now = _now.addSecs(seconds);
}

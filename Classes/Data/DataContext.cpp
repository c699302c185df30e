/*
 * Holds the app facts the data layer reads, in one function-local Context guarded by one mutex.
 * Each getter and setter locks the mutex for its single read or write, so no value is seen
 * half-written across threads. Two separate reads can still see different updates.
 */
#include "Classes/Data/DataContext.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Context {
    QString cityCode;
    double lat = 0.0;
    double lon = 0.0;
    bool isNewDB = false;
};

QMutex& contextMutex()
{
    // A function-local static is created on first use, and C++11 makes that creation thread-safe,
    // so the order of static initialisation does not matter.
    static QMutex mutex;
    return mutex;
}

Context& context()
{
    static Context c;
    return c;
}

double orNoFix(double coordinate)
{
    // Only an exact 0 is replaced: a stored latitude of 0.0 reads as 1.0, while 31.2 reads as
    // 31.2.
    return coordinate == 0.0 ? 1.0 : coordinate;
}

}  // namespace

namespace DataContext {

QString currentCityCode()
{
    QMutexLocker lock(&contextMutex());
    return context().cityCode;
}

void setCurrentCityCode(const QString& code)
{
    QMutexLocker lock(&contextMutex());
    context().cityCode = code;
}

double currentLat()
{
    QMutexLocker lock(&contextMutex());
    return orNoFix(context().lat);
}

double currentLon()
{
    QMutexLocker lock(&contextMutex());
    return orNoFix(context().lon);
}

void setCurrentLat(double lat)
{
    QMutexLocker lock(&contextMutex());
    context().lat = lat;
}

void setCurrentLon(double lon)
{
    QMutexLocker lock(&contextMutex());
    context().lon = lon;
}

bool isNewDB()
{
    QMutexLocker lock(&contextMutex());
    return context().isNewDB;
}

void setIsNewDB(bool complete)
{
    QMutexLocker lock(&contextMutex());
    context().isNewDB = complete;
}

}  // namespace DataContext

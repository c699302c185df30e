#include "Classes/Data/DataContext.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex& contextMutex()
{
    static QMutex mutex;
    return mutex;
}
QString& cityCodeSlot()
{
    static QString code;
    return code;
}
}  // namespace

namespace DataContext {

QString currentCityCode()
{
    QMutexLocker lock(&contextMutex());
    return cityCodeSlot();
}

void setCurrentCityCode(const QString& code)
{
    QMutexLocker lock(&contextMutex());
    cityCodeSlot() = code;
}

}  // namespace DataContext

/*
 * Provides the shared clock through a replaceable service slot whose default answers the system's
 * current local date and time.
 */
#include "Platform/Core/Clock.h"

#include "Platform/Core/ServiceSlot.h"

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

ServiceSlot<Clock>& slot()
{
    static ServiceSlot<Clock> s([]() -> std::unique_ptr<Clock> { return std::make_unique<SystemClock>(); });
    return s;
}

}  // namespace

Clock& Clock::shared()
{
    return slot().get();
}

void Clock::setShared(Clock* replacement)
{
    slot().replace(replacement);
}

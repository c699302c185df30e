/*
 * Keeps the process-wide notification scheduler in a static slot; shared() returns what the slot
 * holds and setShared() hands a replacement to it.
 */
#include "Platform/Media/LocalNotifications.h"

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Media/DesktopNotifications.h"

namespace {
ServiceSlot<LocalNotifications>& slot()
{
    // Built on the first call to slot(); the lambda is the slot's factory for a
    // DesktopNotifications.
    static ServiceSlot<LocalNotifications> s(
        []() -> std::unique_ptr<LocalNotifications> { return std::make_unique<DesktopNotifications>(); });
    return s;
}
}  // namespace

LocalNotifications& LocalNotifications::shared()
{
    return slot().get();
}

void LocalNotifications::setShared(LocalNotifications* replacement)
{
    slot().replace(replacement);
}

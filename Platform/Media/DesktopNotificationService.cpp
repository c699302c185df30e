/*
 * Keeps the process-wide notification service in a function-local ServiceSlot whose factory builds
 * a DBusNotificationService. shared() returns the slot's current service, and setShared() hands a
 * replacement to the slot.
 */
#include "Platform/Media/DesktopNotificationService.h"

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Media/DBusNotificationService.h"

namespace {
ServiceSlot<DesktopNotificationService>& slot()
{
    static ServiceSlot<DesktopNotificationService> s(
        []() -> std::unique_ptr<DesktopNotificationService> { return std::make_unique<DBusNotificationService>(); });
    return s;
}
}  // namespace

DesktopNotificationService& DesktopNotificationService::shared()
{
    return slot().get();
}

void DesktopNotificationService::setShared(DesktopNotificationService* replacement)
{
    slot().replace(replacement);
}

/*
 * Keeps the process-wide launcher badge, which is the D-Bus one made on first use unless a
 * replacement was set.
 */
#include "Platform/Core/LauncherBadge.h"

#include "Platform/Core/DBusLauncherBadge.h"
#include "Platform/Core/ServiceSlot.h"

namespace {
ServiceSlot<LauncherBadge>& slot()
{
    static ServiceSlot<LauncherBadge> s(
        []() -> std::unique_ptr<LauncherBadge> { return std::make_unique<DBusLauncherBadge>(); });
    return s;
}
}  // namespace

LauncherBadge& LauncherBadge::shared()
{
    return slot().get();
}

void LauncherBadge::setShared(LauncherBadge* replacement)
{
    slot().replace(replacement);
}

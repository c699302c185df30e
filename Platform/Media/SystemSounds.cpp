/*
 * Keeps the process-wide sound player in a static slot; shared() returns what the slot holds and
 * setShared() hands a replacement to it.
 */
#include "Platform/Media/SystemSounds.h"

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Media/DesktopSystemSounds.h"

namespace {
ServiceSlot<SystemSounds>& slot()
{
    // Built on the first call; the lambda is the slot's factory for a DesktopSystemSounds.
    static ServiceSlot<SystemSounds> s(
        []() -> std::unique_ptr<SystemSounds> { return std::make_unique<DesktopSystemSounds>(); });
    return s;
}
}  // namespace

SystemSounds& SystemSounds::shared()
{
    return slot().get();
}

void SystemSounds::setShared(SystemSounds* replacement)
{
    slot().replace(replacement);
}

/*
 * Holds the process-wide Device, which is the SystemDevice unless a replacement was set, and
 * formats window sizes for the handshake.
 */
#include "Platform/Core/Device.h"

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/SystemDevice.h"

namespace {
ServiceSlot<Device>& slot()
{
    static ServiceSlot<Device> s([]() -> std::unique_ptr<Device> { return std::make_unique<SystemDevice>(); });
    return s;
}
}  // namespace

Device& Device::current()
{
    return slot().get();
}

void Device::setShared(Device* replacement)
{
    slot().replace(replacement);
}

QString Device::sizeText(const QSizeF& windowPoints)
{
    const int width = int(windowPoints.width());
    const int height = int(windowPoints.height());
    // Truncation comes before doubling, so a 320.7 x 568 window gives "640,1136".
    return QStringLiteral("%1,%2").arg(width * 2).arg(height * 2);
}

/*
 * Reports a session bus when its address is set, or when the runtime folder holds a bus file.
 */
#include "Platform/Core/SessionBus.h"

#include <QFileInfo>
#include <QString>

namespace SessionBus {

bool exists()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace SessionBus

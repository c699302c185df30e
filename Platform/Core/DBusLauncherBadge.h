#pragma once

#include <QString>

#include "Platform/Core/LauncherBadge.h"

// Emits "Update" on the session bus for the desktop entry `desktopId` ("kavri.desktop", the one
// scripts/run installs), carrying "count" and "count-visible".
class DBusLauncherBadge : public LauncherBadge {
public:
    explicit DBusLauncherBadge(const QString& desktopId = QStringLiteral("kavri.desktop"));
    void update(int count, bool visible) override;

private:
    QString _appUri;
};

#pragma once

#include <QMutex>
#include <optional>

#include "Platform/Media/DesktopNotificationService.h"

// org.freedesktop.Notifications on the session bus. Without a session bus or without the
// service, nothing is shown and notify() answers false. Callable from any thread.
class DBusNotificationService : public DesktopNotificationService {
public:
    bool notify(const Request& request) override;
    bool playsSounds() override;

private:
    QMutex _mutex;
    std::optional<bool> _playsSounds;  // asked once per process
};

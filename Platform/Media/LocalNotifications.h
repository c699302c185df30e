#pragma once

#include "Platform/Core/LocalNotification.h"

// Schedules local notifications (the off-station and boarding reminders). Callable from any
// thread; delivery happens on the main thread.
class LocalNotifications {
public:
    static LocalNotifications& shared();
    static void setShared(LocalNotifications* replacement);  // nullptr: the desktop's again

    virtual ~LocalNotifications() = default;
    virtual void scheduleLocalNotification(const LocalNotification& notification) = 0;
};

#pragma once

#include <QList>

#include "Platform/Media/LocalNotifications.h"

// Records the local notifications the app schedules.
class FakeLocalNotifications : public LocalNotifications {
public:
    void scheduleLocalNotification(const LocalNotification& notification) override { scheduled.append(notification); }
    QList<LocalNotification> scheduled;
};

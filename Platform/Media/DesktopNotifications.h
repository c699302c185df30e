#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include "Platform/Media/LocalNotifications.h"

// Local notifications as a phone delivers them, at their fire date: while the app is active
// the application delegate receives the notification and nothing is shown; otherwise the icon
// badge takes the notification's number, its sound plays and the text is shown through the
// desktop's notification service (DesktopNotificationService: the body, the action, the sound
// as a hint). Every shown notification is also recorded, so a desktop without the service
// still keeps them. The app plays the sound itself unless the desktop's service does.
class DesktopNotifications : public QObject, public LocalNotifications {
public:
    // useDesktopService false keeps everything in the record (tests, headless runs).
    explicit DesktopNotifications(bool useDesktopService = true);

    void scheduleLocalNotification(const LocalNotification& notification) override;

    QList<LocalNotification> shown() const;

private:
    void deliver(const LocalNotification& notification);
    bool showOnDesktop(const LocalNotification& notification, const QString& soundPath);

    const bool _useDesktopService;
    mutable QMutex _mutex;
    QList<LocalNotification> _shown;
};

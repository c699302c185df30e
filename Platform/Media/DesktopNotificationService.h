#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The desktop's notification service (org.freedesktop.Notifications on D-Bus): one bubble with
// a summary, a body, actions and hints. The real service fails quietly where the desktop has
// none (a headless machine, the tests); a fake records what would have been shown.
class DesktopNotificationService {
public:
    struct Request {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;  // pairs of action key and label, as the service takes them
        QVariantMap hints;    // e.g. "sound-file" with the path of the sound to play
        // The rider chose the notification (its default action): runs on the main thread.
        std::function<void()> onDefaultAction;
    };

    static DesktopNotificationService& shared();
    static void setShared(DesktopNotificationService* replacement);  // nullptr: D-Bus again

    virtual ~DesktopNotificationService() = default;

    // Answers whether the service took the notification. Main thread.
    virtual bool notify(const Request& request) = 0;
    // The service plays the sound a notification names, so the app need not play it itself.
    virtual bool playsSounds() = 0;
};

#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <functional>
#include <optional>

#include "Platform/Media/DesktopNotificationService.h"

// org.freedesktop.Notifications on the session bus. Without a session bus or without the
// service, nothing is shown and notify() answers false. A notification the rider chooses on
// the desktop runs its default action; one that closes forgets it.
class DBusNotificationService : public QObject, public DesktopNotificationService {
    Q_OBJECT
public:
    bool notify(const Request& request) override;
    bool playsSounds() override;

private slots:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    void listenForAnswers();

    QMutex _mutex;
    std::optional<bool> _playsSounds;  // asked once per process
    bool _listening = false;
    QHash<uint, std::function<void()>> _defaultActions;  // by the service's notification id
};

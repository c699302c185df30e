#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include "Platform/Media/DesktopNotificationService.h"

// Records the notifications the desktop would have shown. Takes them all; plays no sound
// unless told to, so the app plays its own.
class FakeDesktopNotificationService : public DesktopNotificationService {
public:
    bool notify(const Request& request) override
    {
        QMutexLocker lock(&_mutex);
        _shown.append(request);
        return true;
    }
    bool playsSounds() override { return servicePlaysSounds; }

    QList<Request> shown() const
    {
        QMutexLocker lock(&_mutex);
        return _shown;
    }

    bool servicePlaysSounds = false;

private:
    mutable QMutex _mutex;
    QList<Request> _shown;
};

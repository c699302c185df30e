/*
 * Appends each update to a list under a mutex, keeping updates from any thread in order; updates()
 * returns a copy.
 */
#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include "Platform/Core/LauncherBadge.h"

// Records the launcher updates as (count, visible).
class FakeLauncherBadge : public LauncherBadge {
public:
    struct Update {
        int count = 0;
        bool visible = false;
        // Lets a test compare updates() with an expected list.
        bool operator==(const Update&) const = default;
    };

    void update(int count, bool visible) override
    {
        QMutexLocker lock(&_mutex);
        _updates.append({count, visible});
    }
    QList<Update> updates() const
    {
        QMutexLocker lock(&_mutex);
        return _updates;
    }

private:
    mutable QMutex _mutex;
    QList<Update> _updates;
};

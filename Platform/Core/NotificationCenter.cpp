/*
 * Keeps a mutex-guarded list of observer registrations, each holding an id, a weak pointer to its
 * QObject, a name and a handler. Adding and removing edit the list under the lock. Posting copies
 * the matching entries out, then calls each handler unlocked, checking just before each call that
 * its id is still listed. Entries whose observer is gone are swept when adding, when posting and
 * by either removeObserver.
 */
#include "Platform/Core/NotificationCenter.h"

#include <QMutexLocker>
#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler)
{
    if (!observer || !handler)
        return;
    QMutexLocker lock(&_mutex);
    pruneLocked();
    // A registration is identified by its id, not its observer, so one observer can register
    // several handlers for the same name, and each runs once per post.
    _entries.append({_nextId++, QPointer<QObject>(observer), name, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject* observer)
{
    QMutexLocker lock(&_mutex);
    // A null observer matches no live entry, so this call then only sweeps gone observers.
    _entries.removeIf([observer](const Entry& e) { return e.observer.isNull() || e.observer == observer; });
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name)
{
    QMutexLocker lock(&_mutex);
    _entries.removeIf(
        [&](const Entry& e) { return e.observer.isNull() || (e.observer == observer && e.name == name); });
}

void NotificationCenter::postNotificationName(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    QList<Entry> targets;
    {
        QMutexLocker lock(&_mutex);
        pruneLocked();
        for (const Entry& e : std::as_const(_entries)) {
            if (e.name == name)
                targets.append(e);
        }
    }
    // The sender is held weakly, so a handler sees it as null if an earlier handler destroyed it.
    const Notification notification{name, QPointer<QObject>(object), userInfo};
    // Handlers run outside the lock: they may add or remove observers, or post in turn.
    for (const Entry& e : std::as_const(targets)) {
        // An earlier handler may have removed this one, or destroyed its observer.
        if (!e.observer || !isStillRegistered(e.id))
            continue;
        // The lock is not held here, so a handler that posts the same name again recurses without
        // deadlock.
        e.handler(notification);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    QMutexLocker lock(&_mutex);
    return int(std::count_if(_entries.cbegin(), _entries.cend(),
                             [&](const Entry& e) { return !e.observer.isNull() && e.name == name; }));
}

bool NotificationCenter::isStillRegistered(quint64 id) const
{
    QMutexLocker lock(&_mutex);
    return std::any_of(_entries.cbegin(), _entries.cend(), [id](const Entry& e) { return e.id == id; });
}

void NotificationCenter::pruneLocked()
{
    _entries.removeIf([](const Entry& e) { return e.observer.isNull(); });
}

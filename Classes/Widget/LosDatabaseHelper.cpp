/*
 * Holds one process-wide Database behind a recursive mutex. inDatabase runs callers' blocks on it
 * one at a time, and openQueue and closeQueue swap or drop it under the same lock.
 */
#include "Classes/Widget/LosDatabaseHelper.h"

LosDatabaseHelper& LosDatabaseHelper::sharedInstance()
{
    static LosDatabaseHelper instance;
    return instance;
}

bool LosDatabaseHelper::openQueue(const QString& path)
{
    // The file is opened before the lock is taken, so a failed open leaves any earlier connection
    // in place.
    auto db = std::make_unique<Database>();
    if (!db->open(path))
        return false;
    const std::lock_guard<std::recursive_mutex> guard(_lock);
    _queue = std::move(db);
    return true;
}

void LosDatabaseHelper::closeQueue()
{
    const std::lock_guard<std::recursive_mutex> guard(_lock);
    _queue.reset();
}

bool LosDatabaseHelper::hasQueue() const
{
    const std::lock_guard<std::recursive_mutex> guard(_lock);
    return _queue != nullptr;
}

// The lock is recursive, so a block may call inDatabase or hasQueue again on the same thread
// without deadlocking; an empty std::function also answers false.
bool LosDatabaseHelper::inDatabase(const std::function<void(Database&)>& block)
{
    const std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!_queue || !block)
        return false;
    block(*_queue);
    return true;
}

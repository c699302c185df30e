#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Db/Database.h"

// One shared database queue: blocks handed to inDatabase run one at a time on its connection.
// No file of the app uses it yet, so until a queue is opened inDatabase runs nothing.
class LosDatabaseHelper {
public:
    static LosDatabaseHelper& sharedInstance();

    // Opens the queue's connection on the file (replacing an earlier one); false when it cannot.
    bool openQueue(const QString& path);
    void closeQueue();
    bool hasQueue() const;

    // Runs the block on the queue's connection, serialised with every other block; does
    // nothing (and answers false) while no queue is open.
    bool inDatabase(const std::function<void(Database&)>& block);

private:
    LosDatabaseHelper() = default;

    mutable std::recursive_mutex _lock;
    std::unique_ptr<Database> _queue;
};

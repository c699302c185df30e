#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A request to stop that wakes whoever is waiting: a worker blocked on an answer returns as
// soon as stop() is called, instead of looking at a flag every so often. The state a waiter
// waits for is changed through update(), under the same lock, so no wake-up is lost.
class StopSignal {
public:
    void stop()
    {
        {
            std::lock_guard lock(_mutex);
            _stopped = true;
        }
        _changed.notify_all();
    }

    bool isStopped() const
    {
        std::lock_guard lock(_mutex);
        return _stopped;
    }

    // Runs `change` under the lock and wakes the waiters.
    template <class Change>
    void update(Change&& change)
    {
        {
            std::lock_guard lock(_mutex);
            change();
        }
        _changed.notify_all();
    }

    // Waits until `done` answers true (it is asked under the lock), stop() is called or
    // `timeout` has passed. Answers `done`'s last answer.
    template <class Done>
    bool waitFor(std::chrono::milliseconds timeout, Done&& done)
    {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, timeout, [&] { return _stopped || done(); });
        return done();
    }

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopped = false;
};

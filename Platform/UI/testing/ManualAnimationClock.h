#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <algorithm>

#include "Platform/UI/Animation.h"

// Drives the layer's animations by hand, for tests that look at a moment inside one (a dialog
// halfway through popping in). While it lives, animations run (even under a UIDriver, which
// makes them instant) and time moves only when the test calls advance.
class ManualAnimationClock : public QAnimationDriver {
public:
    ManualAnimationClock() : _wereEnabled(Animation::areAnimationsEnabled())
    {
        Animation::setAnimationsEnabled(true);
        install();
    }
    ~ManualAnimationClock() override
    {
        uninstall();
        Animation::setAnimationsEnabled(_wereEnabled);
    }
    ManualAnimationClock(const ManualAnimationClock&) = delete;
    ManualAnimationClock& operator=(const ManualAnimationClock&) = delete;

    // Time since Qt last started this driver (it stops it whenever no animation runs, and counts
    // from its own start time again when it restarts).
    qint64 elapsed() const override { return _elapsed - _startedAt; }
    // Moves time on by `seconds` in frames of 16 ms, as a screen would, letting every running
    // animation take its steps.
    void advance(double seconds)
    {
        const qint64 end = _elapsed + static_cast<qint64>(seconds * 1000 + 0.5);
        do {
            // Animations started since the last frame join first (Qt starts them on a posted call).
            QCoreApplication::processEvents();
            QAnimationDriver::advance();
            _elapsed = std::min(end, _elapsed + 16);
            QAnimationDriver::advance();
        } while (_elapsed < end);
    }

protected:
    void start() override
    {
        _startedAt = _elapsed;
        QAnimationDriver::start();
    }

private:
    qint64 _elapsed = 0;
    qint64 _startedAt = 0;
    bool _wereEnabled;
};

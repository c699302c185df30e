#pragma once

#include <QTimer>

#include "Platform/UI/GestureRecognizer.h"

// Recognised after the touch stays down `minimumPressDuration` seconds (0.5 by default).
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    LongPressGestureRecognizer();
    double minimumPressDuration() const { return _minimumPressDuration; }
    void setMinimumPressDuration(double seconds) { _minimumPressDuration = seconds; }
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void reset() override;
    // Recognises the touch down now, without the wait (a screen reader's long press). Answers
    // whether it began.
    bool recognizeNow();

private:
    double _minimumPressDuration = 0.5;
    QTimer _timer;
};

#pragma once

#include "Platform/UI/AlertView.h"

// A screen that keeps the alerts it shows as their delegate, so that it can put them away
// when it goes. DialogUtils hands every alert it shows to its delegate when the delegate is one.
class AlertRecorder {
public:
    virtual ~AlertRecorder() = default;
    // Keeps the alert unless it is kept already.
    virtual void recordAlert(AlertView* alert) = 0;
};

#pragma once

#include "Platform/UI/GestureRecognizer.h"

// Recognised when the touch lifts within 10 points of where it went down.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    TapGestureRecognizer() = default;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
};

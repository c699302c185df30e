#pragma once

#include "Platform/UI/KeyframeAnimation.h"

// The pop-in of the choice panel: 0.01 → 1.1 → 0.9 → 1 at 0.2, 0.5, 0.75 and 1 of 0.4 s,
// each segment eased in and out.
inline KeyframeAnimation popIn()
{
    KeyframeAnimation pop;
    pop.duration = 0.4;
    pop.values = {0.01, 1.1, 0.9, 1.0};
    pop.keyTimes = {0.2, 0.5, 0.75, 1.0};
    pop.timingFunctions = {View::AnimationCurve::EaseInOut, View::AnimationCurve::EaseInOut,
                           View::AnimationCurve::EaseInOut};
    return pop;
}

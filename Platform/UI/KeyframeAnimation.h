#pragma once

#include <QList>

#include "Platform/UI/View.h"

// A key-frame animation of a view's scale (View::addScaleAnimation): the scale passes through
// `values` at `keyTimes`, fractions of `duration` in ascending order; each segment between two
// key frames moves along its own curve. Before the first key time the first value holds, after
// the last the last. Without key times the values are spread evenly over the duration.
//
//   KeyframeAnimation pop;                       // a dialog popping in
//   pop.duration = 0.4;
//   pop.values = {0.01, 1.1, 0.9, 1.0};
//   pop.keyTimes = {0.2, 0.5, 0.75, 1.0};
//   pop.timingFunctions = {EaseInOut, EaseInOut, EaseInOut};
//   panel->addScaleAnimation(pop);
struct KeyframeAnimation {
    double duration = 0;
    QList<double> values;
    QList<double> keyTimes;
    // One per segment (values.size() - 1); a missing one is linear.
    QList<View::AnimationCurve> timingFunctions;

    // The scale at `fraction` (0..1) of the duration.
    double valueAtFraction(double fraction) const;
};

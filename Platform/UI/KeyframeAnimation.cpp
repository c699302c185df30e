/*
 * Evaluates a key-frame scale animation at a fraction of its duration. It finds the pair of key
 * times around the clamped fraction, eases the progress inside that segment with the segment's own
 * curve, and interpolates between the segment's two values.
 */
#include "Platform/UI/KeyframeAnimation.h"

#include <QEasingCurve>
#include <algorithm>

namespace {

// Maps linear progress t through a quadratic ease; Linear returns t unchanged.
double eased(View::AnimationCurve curve, double t)
{
    switch (curve) {
    case View::AnimationCurve::EaseIn: return QEasingCurve(QEasingCurve::InQuad).valueForProgress(t);
    case View::AnimationCurve::EaseOut: return QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
    case View::AnimationCurve::EaseInOut: return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(t);
    case View::AnimationCurve::Linear: break;
    }
    return t;
}

}  // namespace

double KeyframeAnimation::valueAtFraction(double fraction) const
{
    if (values.isEmpty())
        return 1;
    const qsizetype n = values.size();
    if (n == 1)
        return values.first();
    // Key times that don't match the value count are replaced by even spacing, so 4 values get 0,
    // 1/3, 2/3 and 1.
    QList<double> times = keyTimes;
    if (times.size() != n) {
        times.clear();
        for (qsizetype i = 0; i < n; ++i)
            times.append(static_cast<double>(i) / static_cast<double>(n - 1));
    }
    const double t = std::clamp(fraction, 0.0, 1.0);
    if (t <= times.first())
        return values.first();
    if (t >= times.last())
        return values.last();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double start = times[i], end = times[i + 1];
        if (t > end)
            continue;
        // A zero-length segment jumps to its end value. Example: times 0.2 and 0.5 with t at 0.35
        // give a local progress of 0.5.
        const double local = end > start ? (t - start) / (end - start) : 1.0;
        const View::AnimationCurve curve
            = i < timingFunctions.size() ? timingFunctions[i] : View::AnimationCurve::Linear;
        return values[i] + (values[i + 1] - values[i]) * eased(curve, local);
    }
    return values.last();
}

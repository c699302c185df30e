#pragma once

#include <QRectF>
#include <functional>

#include "Platform/UI/View.h"

// The open animation transaction of View::animateWithDuration: frame, alpha and transform changes made
// inside it are recorded here and played out when it commits.
class ViewAnimator {
public:
    static bool recording();
    static void begin(double duration, double delay, View::AnimationCurve curve);
    static void commit(const std::function<void(bool)>& completion);
    static void recordFrame(View* view, const QRectF& from, const QRectF& to);
    static void recordAlpha(View* view, double from, double to);
    static void recordTransform(View* view, const ViewTransform& from, const ViewTransform& to);
    // Drives a single value over time on behalf of the layer's own moving parts (scrolling,
    // navigation slides); runs `step` with 0..1 and `done` at the end. Instant when animations
    // are off or duration is 0.
    static class QAbstractAnimation* run(QObject* owner, double duration, View::AnimationCurve curve,
                                         const std::function<void(double)>& step, const std::function<void()>& done);
};

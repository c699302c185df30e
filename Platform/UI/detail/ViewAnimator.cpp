/*
 * Records the frame, alpha and scale changes made inside nested transactions and plays each
 * transaction out as one parallel animation group when it commits. begin pushes a transaction, the
 * record calls append to the innermost one, and commit pops it, shows each view at its start
 * value, starts the group after the delay and redraws the model values when it finishes. Per-view
 * generation counters let a newer commit take over a view, so older animations stop drawing it.
 * recording reports false when animations are off or a transaction has neither duration nor delay,
 * and run then finishes at once.
 */
#include "Platform/UI/detail/ViewAnimator.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <vector>

#include "Platform/UI/Animation.h"

namespace {

bool gAnimationsEnabled = true;

struct FrameChange {
    QPointer<View> view;
    QRectF from;
    QRectF to;
};
struct AlphaChange {
    QPointer<View> view;
    double from;
    double to;
};
struct TransformChange {
    QPointer<View> view;
    ViewTransform from;
    ViewTransform to;
};
struct Transaction {
    double duration = 0;
    double delay = 0;
    View::AnimationCurve curve = View::AnimationCurve::EaseInOut;
    std::vector<FrameChange> frames;
    std::vector<AlphaChange> alphas;
    std::vector<TransformChange> transforms;
};
// Open transactions, innermost last; changes always go to the one begun most recently.
std::vector<Transaction> gStack;

QEasingCurve easing(View::AnimationCurve curve)
{
    switch (curve) {
    case View::AnimationCurve::EaseIn: return QEasingCurve::InQuad;
    case View::AnimationCurve::EaseOut: return QEasingCurve::OutQuad;
    case View::AnimationCurve::Linear: return QEasingCurve::Linear;
    case View::AnimationCurve::EaseInOut: break;
    }
    // EaseInOut, and any value not listed, maps to InOutQuad.
    return QEasingCurve::InOutQuad;
}

// One value of the transaction moving from `from` to `to` in `group`, shown by `show` at each step.
template <typename Show>
void addAnimation(QParallelAnimationGroup* group, const Transaction& t, const QVariant& from, const QVariant& to,
                  const Show& show)
{
    auto* anim = new QVariantAnimation(group);
    anim->setStartValue(from);
    anim->setEndValue(to);
    // Seconds are turned into whole milliseconds, truncated: 0.25 gives 250, and 0.0004 gives 0.
    anim->setDuration(static_cast<int>(t.duration * 1000));
    anim->setEasingCurve(easing(t.curve));
    QObject::connect(anim, &QVariantAnimation::valueChanged, group, show);
    group->addAnimation(anim);
}

}  // namespace

namespace Animation {
void setAnimationsEnabled(bool enabled)
{
    gAnimationsEnabled = enabled;
}
bool areAnimationsEnabled()
{
    return gAnimationsEnabled;
}
}  // namespace Animation

bool ViewAnimator::recording()
{
    // The delay alone is enough: begin(0, 0.1) still records.
    return !gStack.empty() && gAnimationsEnabled && gStack.back().duration + gStack.back().delay > 0;
}

void ViewAnimator::begin(double duration, double delay, View::AnimationCurve curve)
{
    Transaction t;
    t.duration = duration;
    t.delay = delay;
    t.curve = curve;
    gStack.push_back(t);
}

void ViewAnimator::recordFrame(View* view, const QRectF& from, const QRectF& to)
{
    // A change made with no transaction open is dropped.
    if (!gStack.empty())
        gStack.back().frames.push_back({view, from, to});
}

void ViewAnimator::recordAlpha(View* view, double from, double to)
{
    if (!gStack.empty())
        gStack.back().alphas.push_back({view, from, to});
}

void ViewAnimator::recordTransform(View* view, const ViewTransform& from, const ViewTransform& to)
{
    if (!gStack.empty())
        gStack.back().transforms.push_back({view, from, to});
}

void ViewAnimator::commit(const std::function<void(bool)>& completion)
{
    // Copied before popping, so the finish handler can keep the transaction by value.
    Transaction t = gStack.back();
    gStack.pop_back();
    // A transaction with nothing recorded completes at once, synchronously, with true.
    if (t.frames.empty() && t.alphas.empty() && t.transforms.empty()) {
        if (completion)
            completion(true);
        return;
    }
    // Each view animates from where it is drawn now to its new model value.
    auto* group = new QParallelAnimationGroup(QCoreApplication::instance());
    for (const FrameChange& change : t.frames) {
        if (!change.view)
            continue;
        // Each commit bumps the counter. If one commit took generation 3 and a later one takes 4,
        // the first one's steps see 4 and stop drawing.
        const quint64 generation = ++change.view->_frameGeneration;
        QPointer<View> view = change.view;
        addAnimation(group, t, change.from, change.to, [view, generation](const QVariant& value) {
            if (view && view->_frameGeneration == generation && view->widget())
                view->placeWidgetAt(value.toRectF());
        });
        // The view is shown at its start value now, so it holds its old look through the delay.
        view->placeWidgetAt(change.from);
    }
    for (const AlphaChange& change : t.alphas) {
        if (!change.view)
            continue;
        const quint64 generation = ++change.view->_alphaGeneration;
        QPointer<View> view = change.view;
        addAnimation(group, t, change.from, change.to, [view, generation](const QVariant& value) {
            if (view && view->_alphaGeneration == generation)
                view->showAlpha(value.toDouble());
        });
        view->showAlpha(change.from);
    }
    for (const TransformChange& change : t.transforms) {
        if (!change.view)
            continue;
        const quint64 generation = ++change.view->_transformGeneration;
        QPointer<View> view = change.view;
        // Only the scale is animated: it travels as a QPointF (x, y) and is rebuilt with makeScale
        // at each step.
        const QPointF from(change.from.scaleX, change.from.scaleY), to(change.to.scaleX, change.to.scaleY);
        addAnimation(group, t, from, to, [view, generation](const QVariant& value) {
            if (view && view->_transformGeneration == generation) {
                const QPointF s = value.toPointF();
                view->showTransform(ViewTransform::makeScale(s.x(), s.y()));
            }
        });
        view->showTransform(change.from);
    }
    QObject::connect(group, &QAbstractAnimation::finished, group, [group, completion, t]() {
        // At the end, each surviving view is drawn from its model value again rather than from the
        // last step, and the completion always gets true.
        for (const FrameChange& change : t.frames)
            if (change.view)
                change.view->placeWidget();
        for (const AlphaChange& change : t.alphas)
            if (change.view)
                change.view->showAlpha(change.view->alpha());
        for (const TransformChange& change : t.transforms)
            if (change.view)
                change.view->showTransform(change.view->transform());
        group->deleteLater();
        if (completion)
            completion(true);
    });
    QPointer<QParallelAnimationGroup> guard(group);
    // The delay starts the group; the guard skips the start if the group is gone before the timer
    // fires.
    QTimer::singleShot(static_cast<int>(t.delay * 1000), group, [guard]() {
        if (guard)
            guard->start();
    });
}

QAbstractAnimation* ViewAnimator::run(QObject* owner, double duration, View::AnimationCurve curve,
                                      const std::function<void(double)>& step, const std::function<void()>& done)
{
    if (!gAnimationsEnabled || duration <= 0) {
        // With animations off or no duration, the final step and done run synchronously and null
        // is returned, so callers get no animation to hold.
        step(1.0);
        if (done)
            done();
        return nullptr;
    }
    auto* anim = new QVariantAnimation(owner);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(static_cast<int>(duration * 1000));
    anim->setEasingCurve(easing(curve));
    QObject::connect(anim, &QVariantAnimation::valueChanged, anim, [step](const QVariant& v) { step(v.toDouble()); });
    QObject::connect(anim, &QAbstractAnimation::finished, anim, [anim, step, done]() {
        // A final step(1.0) is sent explicitly on finish before the animation is deleted.
        step(1.0);
        anim->deleteLater();
        if (done)
            done();
    });
    anim->start();
    return anim;
}

/*
 * Moves content through the bounds origin. Pan events go through handlePan, which tracks the drag
 * with a half-speed overshoot past the edges, then hands the release velocity to settle for an
 * eased glide. Every offset change goes through applyOffset, which notifies the hook, the refresh
 * control and the delegate in that order. A single _animation slot is shared by settle and an
 * animated setContentOffset, and stopAnimation clears it before any new movement starts.
 * updateTracking turns Timer tracking on and off as dragging or decelerating starts and stops.
 */
#include "Platform/UI/ScrollView.h"

#include <QAbstractAnimation>
#include <QPainter>
#include <cmath>

#include "Platform/Core/Timer.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/RefreshControl.h"
#include "Platform/UI/detail/ViewAnimator.h"

ScrollView::ScrollView(const QRectF& frame) : View(frame)
{
    setClipsToBounds(true);
    _pan = new PanGestureRecognizer();
    _pan->addAction([this](GestureRecognizer* r) { handlePan(r); });
    addGestureRecognizer(_pan);
}

ScrollView::~ScrollView()
{
    // Stops the animation and clears dragging here, so a view destroyed mid-drag or mid-glide
    // still ends its Timer tracking.
    stopAnimation();
    _dragging = false;
    updateTracking();
}

void ScrollView::updateTracking()
{
    const bool tracking = _dragging || _decelerating;
    // Timer tracking changes only on a transition, so each beginTracking is paired with exactly
    // one endTracking.
    if (tracking == _tracking)
        return;
    _tracking = tracking;
    if (tracking)
        Timer::beginTracking();
    else
        Timer::endTracking();
}

RefreshControl* ScrollView::refreshControl() const
{
    return _refreshControl.data();
}

void ScrollView::setRefreshControl(RefreshControl* control)
{
    // Setting the current control again returns here; without this check the delete below would
    // destroy the control being set.
    if (_refreshControl == control)
        return;
    // The scroll view owns its refresh control, so the old one is deleted when it is replaced or
    // removed.
    delete _refreshControl.data();
    _refreshControl = control;
    if (control) {
        // Lets a list shorter than the view still be pulled down to refresh.
        setAlwaysBounceVertical(true);
        // Index 0 places the control behind every other content subview.
        insertSubviewAtIndex(control, 0);
        control->attachTo(this);
    }
}

void ScrollView::setContentSize(const QSizeF& size)
{
    _contentSize = size;
    setNeedsDisplay();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    // Neither moves the content nor notifies anyone; callers such as RefreshControl correct the
    // offset themselves.
    _contentInset = inset;
}

void ScrollView::setScrollEnabled(bool enabled)
{
    _scrollEnabled = enabled;
    _pan->setEnabled(enabled);
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-_contentInset.left, -_contentInset.top);
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    // The maximum is never below the minimum. With a content height of 1000, no insets and a view
    // 568 high, y may reach 432; with a content height of 300, the maximum stays at the minimum,
    // 0.
    return QPointF(std::max(min.x(), _contentSize.width() + _contentInset.right - width()),
                   std::max(min.y(), _contentSize.height() + _contentInset.bottom - height()));
}

bool ScrollView::canScrollVertically() const
{
    // Always-bounce allows scrolling on an axis even when the content fits the view.
    return _alwaysBounceVertical || maximumContentOffset().y() > minimumContentOffset().y();
}

bool ScrollView::canScrollHorizontally() const
{
    return _alwaysBounceHorizontal || maximumContentOffset().x() > minimumContentOffset().x();
}

QPointF ScrollView::clamped(const QPointF& offset) const
{
    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
}

void ScrollView::applyOffset(const QPointF& offset)
{
    // Setting the same offset again returns early, so listeners get no duplicate scroll callbacks.
    if (offset == contentOffset())
        return;
    setBoundsOrigin(offset);
    contentOffsetDidChange();
    if (_refreshControl)
        _refreshControl->scrollViewDidScroll();
    if (auto* d = _delegate.get())
        d->scrollViewDidScroll(this);
}

void ScrollView::stopAnimation()
{
    if (_animation) {
        QAbstractAnimation* a = _animation;
        _animation = nullptr;
        a->stop();
        // _animation is cleared before the animation is stopped, and the animation is deleted
        // later rather than at once.
        a->deleteLater();
    }
    _decelerating = false;
    updateTracking();
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    stopAnimation();
    // A plain set sends no end callback at all, only the scroll callbacks from applyOffset.
    if (!animated) {
        applyOffset(offset);
        return;
    }
    const QPointF from = contentOffset();
    QPointer<ScrollView> self(this);
    // The animation runs for 0.3 s with ease-in-out and interpolates linearly between the two
    // offsets. The QPointer keeps a view destroyed mid-animation from being touched.
    _animation = ViewAnimator::run(
        this, 0.3, AnimationCurve::EaseInOut,
        [self, from, offset](double t) {
            if (self)
                self->applyOffset(from + (offset - from) * t);
        },
        [self]() {
            if (!self)
                return;
            // The animation is dropped before the delegate is told, so isAnimatingContentOffset
            // already reads false inside its callback.
            self->_animation = nullptr;
            if (auto* d = self->_delegate.get())
                d->scrollViewDidEndScrollingAnimation(self);
        });
}

bool ScrollView::isAnimatingContentOffset() const
{
    return !_animation.isNull();
}

void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    QPointF offset = contentOffset();
    const QRectF visible = bounds();
    // When the rect is taller than the view, its top edge wins. With a view 100 high and a rect
    // from 50 to 250, the bottom check moves the offset to 150, then the top check moves it back
    // to 50.
    if (rect.bottom() > visible.bottom())
        offset.setY(rect.bottom() - height());
    if (rect.top() < offset.y())
        offset.setY(rect.top());
    if (rect.right() > visible.right())
        offset.setX(rect.right() - width());
    if (rect.left() < offset.x())
        offset.setX(rect.left());
    setContentOffset(clamped(offset), animated);
}

void ScrollView::scrollByWheel(const QPointF& delta)
{
    stopAnimation();
    QPointF d = delta;
    // On a view that only scrolls sideways, a plain vertical wheel turn scrolls horizontally: a
    // delta of (0, -40) becomes (-40, 0) and moves the content 40 points right.
    if (!canScrollVertically() && canScrollHorizontally() && d.x() == 0)
        d = QPointF(d.y(), 0);
    // The wheel never overshoots an edge and never animates, and it reports the end at once.
    applyOffset(clamped(contentOffset() - d));
    if (auto* del = _delegate.get())
        del->scrollViewDidEndDecelerating(this);
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    if (recognizer != _pan)
        return View::gestureRecognizerShouldBegin(recognizer);
    const QPointF t = _pan->translationInView(this);
    // The pan starts only along an axis that can scroll, judged by its dominant direction; a tie
    // counts as vertical, so (3, -5) and (4, 4) both ask canScrollVertically.
    const bool vertical = std::abs(t.y()) >= std::abs(t.x());
    return vertical ? canScrollVertically() : canScrollHorizontally();
}

void ScrollView::handlePan(GestureRecognizer* recognizer)
{
    auto* pan = static_cast<PanGestureRecognizer*>(recognizer);
    switch (recognizer->state()) {
    case GestureRecognizer::State::Began:
        _dragging = true;
        stopAnimation();
        // The pan may already have some translation when it begins. Adding it here makes start -
        // translation equal the current offset, so the content does not jump.
        _dragStartOffset = contentOffset() + pan->translationInView(this);
        if (auto* d = _delegate.get())
            d->scrollViewWillBeginDragging(this);
        break;
    case GestureRecognizer::State::Changed: {
        QPointF t = pan->translationInView(this);
        if (!canScrollHorizontally())
            t.setX(0);
        if (!canScrollVertically())
            t.setY(0);
        QPointF target = _dragStartOffset - t;
        const QPointF c = clamped(target);
        // Past an edge the content follows at half the speed, or not at all without bounce.
        target = _bounces ? c + (target - c) / 2 : c;
        applyOffset(target);
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        _dragging = false;
        // The velocity is negated because dragging the finger down moves the offset up.
        QPointF v = -pan->velocityInView(this);
        if (!canScrollHorizontally())
            v.setX(0);
        if (!canScrollVertically())
            v.setY(0);
        const bool willDecelerate = true;
        QPointer<ScrollView> self(this);
        // The delegate may destroy this view; self turns null then, and nothing below touches
        // members of a dead object.
        if (auto* d = _delegate.get())
            d->scrollViewDidEndDragging(this, willDecelerate);
        // A pull far enough starts the refresh, whose inset the content then settles into.
        if (self && _refreshControl)
            _refreshControl->scrollViewDidEndDragging();
        if (!self)
            return;
        _decelerating = true;
        settle(v);
        break;
    }
    default: break;
    }
}

void ScrollView::settle(const QPointF& velocity)
{
    // A glide goes a quarter of a second's worth of the release velocity: 800 points per second
    // carries the content 200 points further.
    QPointF target = contentOffset() + velocity * 0.25;
    if (_pagingEnabled && width() > 0 && height() > 0) {
        const QPointF page(width(), height());
        const QPointF current = contentOffset();
        auto snap = [](double offset, double start, double size, double v) {
            double index = std::round(start / size);
            if (v > 200 || offset > start + size * 0.5 * 0)
                index = std::round(offset / size);
            return index * size;
        };
        target = QPointF(snap(current.x(), current.x(), page.x(), velocity.x()),
                         snap(current.y(), current.y(), page.y(), velocity.y()));
        // A flick faster than 200 points per second moves exactly one page: at x 400 with a width
        // of 320, it goes to 640 flicking forward and to 320 flicking back.
        if (std::abs(velocity.x()) > 200)
            target.setX((std::floor(current.x() / page.x()) + (velocity.x() > 0 ? 1 : 0)) * page.x());
        if (std::abs(velocity.y()) > 200)
            target.setY((std::floor(current.y() / page.y()) + (velocity.y() > 0 ? 1 : 0)) * page.y());
    }
    // Clamping here ends any overshoot from a bounced drag by easing back to the edge.
    target = clamped(target);
    const QPointF from = contentOffset();
    // When no movement is needed, deceleration ends at once and the delegate still hears of it.
    if (from == target) {
        _decelerating = false;
        updateTracking();
        if (auto* d = _delegate.get())
            d->scrollViewDidEndDecelerating(this);
        return;
    }
    _decelerating = true;
    updateTracking();
    QPointer<ScrollView> self(this);
    // The glide runs for 0.35 s and eases out; when it finishes, it clears the slot and the
    // deceleration, ends tracking and tells the delegate.
    _animation = ViewAnimator::run(
        this, 0.35, AnimationCurve::EaseOut,
        [self, from, target](double t) {
            if (self)
                self->applyOffset(from + (target - from) * t);
        },
        [self]() {
            if (!self)
                return;
            self->_animation = nullptr;
            self->_decelerating = false;
            self->updateTracking();
            if (auto* d = self->_delegate.get())
                d->scrollViewDidEndDecelerating(self);
        });
}

// The scroll view itself paints nothing; only its subviews draw.
void ScrollView::drawContent(QPainter&) {}

/*
 * Runs pull-to-refresh from a scroll view's callbacks. scrollViewDidScroll switches between Normal
 * and Pulling by pullDistance while the rider drags, and scrollViewDidEndDragging starts a refresh
 * past kTriggerDistance. beginRefreshing and endRefreshing add and then remove the same extra top
 * inset, which is recorded in _insetAdded. setState keeps the status text, the spinner and the
 * drawn arrow in step with the state.
 */
#include "Platform/UI/RefreshControl.h"

#include <QPainter>
#include <QPainterPath>

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"

namespace {

// Tall enough that a long pull never shows the content's own background above it.
const double kHeight = 600;
const Color kInk = Color::rgb(87, 108, 137);

}  // namespace

// The frame ends at content y 0, so a pull uncovers its bottom strip first. The width is replaced
// by the scroll view's width in attachTo.
RefreshControl::RefreshControl() : Control(QRectF(0, -kHeight, 320, kHeight))
{
    setBackgroundColor(Color::rgb(226, 231, 237));
    setAutoresizingMask(AutoresizingFlexibleWidth);
    _statusLabel = new Label();
    _statusLabel->setFont(Font::boldSystemFontOfSize(13));
    _statusLabel->setTextColor(kInk);
    _statusLabel->setTextAlignment(TextAlignment::Center);
    addSubview(_statusLabel);
    _dateLabel = new Label();
    _dateLabel->setFont(Font::systemFontOfSize(12));
    _dateLabel->setTextColor(kInk);
    _dateLabel->setTextAlignment(TextAlignment::Center);
    addSubview(_dateLabel);
    _spinner = new ActivityIndicator(ActivityIndicatorStyle::Gray);
    addSubview(_spinner);
    // Until the first refresh ends, the label shows the time of construction.
    setLastUpdatedDate(QDateTime::currentDateTime());
    // Sets the status text and stops the spinner.
    setState(State::Normal);
}

void RefreshControl::attachTo(ScrollView* scrollView)
{
    _scrollView = scrollView;
    // Sizes the control to the scroll view's width, keeping it directly above the content's
    // origin.
    setFrame(QRectF(0, -kHeight, scrollView->width(), kHeight));
}

void RefreshControl::setLastUpdatedDate(const QDateTime& date)
{
    _lastUpdated = date;
    _dateLabel->setText(QStringLiteral("最后更新: ") + date.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

double RefreshControl::pullDistance() const
{
    if (!_scrollView)
        return 0;
    // Measures the pull against the top inset without the refresh's added part, so a refresh in
    // progress does not count as a pull. With a top inset of 64 and an offset y of -134, the
    // distance is 70, which reaches Pulling. While loading, the inset is 129 with 65 added, so
    // resting at y -129 gives 65.
    return -(_scrollView->contentOffset().y() + _scrollView->contentInset().top - _insetAdded);
}

void RefreshControl::setState(State state)
{
    _state = state;
    switch (state) {
    case State::Normal: _statusLabel->setText(QStringLiteral("下拉刷新")); break;
    case State::Pulling: _statusLabel->setText(QStringLiteral("松开即可刷新")); break;
    case State::Loading: _statusLabel->setText(QStringLiteral("加载中...")); break;
    }
    if (state == State::Loading)
        _spinner->startAnimating();
    else
        _spinner->stopAnimating();
    // drawContent depends on the state (arrow direction, or no arrow while loading), so a change
    // must repaint.
    setNeedsDisplay();
}

void RefreshControl::scrollViewDidScroll()
{
    // Reacts only to the rider's drag: animated settling, inset changes and a refresh in progress
    // never change the state here.
    if (!_scrollView || _state == State::Loading || !_scrollView->isDragging())
        return;
    const State wanted = pullDistance() >= kTriggerDistance ? State::Pulling : State::Normal;
    if (wanted != _state)
        setState(wanted);
}

void RefreshControl::scrollViewDidEndDragging()
{
    // ScrollView calls this before it settles the content, so the larger inset from
    // beginRefreshing is already in place when the settle target is clamped.
    if (_state == State::Loading || !_scrollView)
        return;
    // Decides by distance rather than by the Pulling state, so a release past the threshold
    // refreshes even if no scroll callback came in between.
    if (pullDistance() >= kTriggerDistance)
        beginRefreshing();
    else if (_state != State::Normal)
        setState(State::Normal);
}

void RefreshControl::beginRefreshing()
{
    if (_state == State::Loading || !_scrollView)
        return;
    setState(State::Loading);
    EdgeInsets inset = _scrollView->contentInset();
    inset.top += kTriggerDistance;
    // Remembers exactly what was added, so endRefreshing restores the caller's own inset even if
    // that inset changed meanwhile.
    _insetAdded = kTriggerDistance;
    _scrollView->setContentInset(inset);
    // Started from code the content is at rest: open it so the spinner shows.
    if (!_scrollView->isDragging() && _scrollView->contentOffset().y() > -inset.top)
        _scrollView->setContentOffset(QPointF(_scrollView->contentOffset().x(), -inset.top), true);
    // Sent last, so action handlers already see isRefreshing() true and the content held open.
    sendActionsForControlEvents(ControlEventValueChanged);
}

void RefreshControl::endRefreshing()
{
    if (_state != State::Loading)
        return;
    // The time is stamped before setState, and only for a refresh that actually ran, since the
    // guard above returns when the state is not Loading.
    setLastUpdatedDate(QDateTime::currentDateTime());
    setState(State::Normal);
    // If the scroll view is gone, only the state is reset; there is no inset to undo.
    if (!_scrollView)
        return;
    EdgeInsets inset = _scrollView->contentInset();
    inset.top -= _insetAdded;
    _insetAdded = 0;
    _scrollView->setContentInset(inset);
    // An opening that has not moved yet is still on its way down: turn it back as well.
    const double y = _scrollView->contentOffset().y();
    const bool opening = _scrollView->isAnimatingContentOffset() && y <= -inset.top;
    // The content is left alone while the rider drags, so the control never pulls against the
    // rider's hand.
    if (!_scrollView->isDragging() && (y < -inset.top || opening))
        _scrollView->setContentOffset(QPointF(_scrollView->contentOffset().x(), -inset.top), true);
}

void RefreshControl::layoutSubviews()
{
    const double w = width(), bottom = height();
    // The labels and spinner sit in the bottom 48 points, inside the 65-point trigger distance, so
    // they show before a refresh is possible.
    _statusLabel->setFrame(QRectF(0, bottom - 48, w, 20));
    _dateLabel->setFrame(QRectF(0, bottom - 30, w, 18));
    // The spinner's centre is (35, bottom - 32), the same point the arrow in drawContent is drawn
    // around, so the spinner replaces the arrow in place.
    _spinner->setFrame(QRectF(25, bottom - 42, 20, 20));
}

void RefreshControl::drawContent(QPainter& p)
{
    // While loading, the spinner shows instead of the arrow.
    if (_state == State::Loading)
        return;
    // The arrow beside the texts: down while pulling is not enough yet, up once letting go refreshes.
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(35, height() - 32);
    // A dir of -1 mirrors every point vertically, turning the arrowhead from the bottom end to the
    // top end.
    const double dir = _state == State::Pulling ? -1 : 1;
    p.setPen(QPen(kInk.toQColor(), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(c - QPointF(0, 11 * dir), c + QPointF(0, 11 * dir));
    QPainterPath head;
    head.moveTo(c + QPointF(-6, 5 * dir));
    head.lineTo(c + QPointF(0, 11 * dir));
    head.lineTo(c + QPointF(6, 5 * dir));
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);
}

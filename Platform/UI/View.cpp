/*
 * Builds the view tree on Qt widgets. Each View owns a ViewWidget that mirrors its frame, alpha,
 * visibility and stacking, while the View keeps the model values (frame, bounds origin, transform)
 * used for layout and coordinate conversion. Setters called inside an animation block hand old and
 * new values to ViewAnimator instead of placing the widget, and generation counters tell direct
 * changes apart from animations in flight. Subviews are QObject children, so deleting a view
 * deletes them. setNeedsLayout defers layout to the event loop. Touches go up the superview chain
 * by default, and hitTest tries subviews front to back.
 */
#include "Platform/UI/View.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/KeyframeAnimation.h"
#include "Platform/UI/Overlay.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/AccessibilitySettings.h"
#include "Platform/UI/detail/ViewAnimator.h"
#include "Platform/UI/detail/ViewEffect.h"
#include "Platform/UI/detail/ViewWidget.h"

namespace {

// The widget's mask for rounded corners: every whole point the rounded shape touches, even in
// part. The mask is made of whole points; one that left out the partly covered points would cut
// the smoothed edge the view paints into steps (more or less at each corner, as the rounding of
// an outline falls).
QRegion roundedMask(const QSizeF& size, double radius)
{
    const int w = static_cast<int>(std::ceil(size.width()));
    const int h = static_cast<int>(std::ceil(size.height()));
    // The radius is capped at half the smaller side, so a 20 x 10 view given radius 8 rounds with
    // 5.
    const double r = std::min({radius, size.width() / 2, size.height() / 2});
    QRegion region;
    for (int row = 0; row < h; ++row) {
        // The shape is widest within a row at the row's edge nearer the middle: `d` from the
        // nearer of the top and bottom edges.
        const double d = std::min<double>(row + 1, size.height() - row);
        // `in` is how far the curve sits in from the side at depth d. For r = 6 and the top row (d
        // = 1), in = 6 - sqrt(36 - 25) ≈ 2.68, so the row runs from floor 2 to ceil(width - 2.68).
        // Rows at depth r or more span the full width.
        const double in = d >= r ? 0 : r - std::sqrt(std::max(0.0, r * r - (r - d) * (r - d)));
        const int left = static_cast<int>(std::floor(in));
        const int right = std::min(w, static_cast<int>(std::ceil(size.width() - in)));
        region += QRect(left, row, std::max(0, right - left), 1);
    }
    return region;
}

// Rounds the edges rather than the origin and size, so frames that share an edge meet on the same
// whole point. For example, (0.4, 0, 10.4, 5) covers x 0..11, width 11.
QRect pixelRect(const QRectF& r)
{
    const int left = qRound(r.left()), top = qRound(r.top());
    return QRect(left, top, qRound(r.right()) - left, qRound(r.bottom()) - top);
}

}  // namespace

QPointF Touch::locationInView(const View* view) const
{
    // Touches carry window coordinates; a null view gets them unchanged.
    return view ? view->convertPointFromView(windowLocation, nullptr) : windowLocation;
}

QPointF Touch::previousLocationInView(const View* view) const
{
    return view ? view->convertPointFromView(previousWindowLocation, nullptr) : previousWindowLocation;
}

View::View(const QRectF& frame) : _frame(frame)
{
    // Every view is laid out once before it is first drawn.
    _needsLayout = true;
    // The widget starts hidden and unparented. It shows only once attach gives the view a
    // superview, or when the view is the root.
    _widget = new ViewWidget(this, nullptr);
    _widget->hide();
    placeWidget();
}

View::~View()
{
    // Leaves the superview's list first, so the superview never keeps a pointer to a view being
    // destroyed.
    if (_superview)
        _superview->_subviews.removeOne(this);
    _superview = nullptr;
    // Subviews (and views once removed from this one) go first, while this view is whole.
    const QList<View*> owned = findChildren<View*>(Qt::FindDirectChildrenOnly);
    for (View* child : owned)
        delete child;
    // Deleted after the child views, whose widgets are children of this widget and are deleted by
    // their own views first.
    delete _widget.data();
}

QWidget* View::widget() const
{
    return _widget.data();
}

// ---- geometry

void View::setFrame(const QRectF& frame)
{
    const QRectF old = _frame;
    // An unchanged frame returns early, so nothing is queued for layout or redraw.
    if (old == frame)
        return;
    applyFrame(frame, ViewAnimator::recording());
}

void View::applyFrame(const QRectF& frame, bool animated)
{
    const QRectF old = _frame;
    // The model frame changes at once even when animated; only the widget's placement is left to
    // the animator.
    _frame = frame;
    if (animated) {
        ViewAnimator::recordFrame(this, old, frame);
    } else {
        ++_frameGeneration;
        placeWidget();
    }
    // Only a size change rebuilds the rounded mask, autoresizes children and queues layout and
    // redraw; a pure move needs none of these.
    if (old.size() != frame.size()) {
        if (_clipsToBounds && _cornerRadius > 0)
            updateEffects();
        resizeSubviews(old.size());
        setNeedsLayout();
        setNeedsDisplay();
    }
}

// Applies each child's autoresizing mask to the change in this view's size, sharing the change on
// each axis among the flexible margin, size and margin.
void View::resizeSubviews(const QSizeF& oldSize)
{
    if (!_autoresizesSubviews)
        return;
    const double dw = _frame.width() - oldSize.width();
    const double dh = _frame.height() - oldSize.height();
    for (View* child : std::as_const(_subviews)) {
        const unsigned m = child->_autoresizingMask;
        if (m == AutoresizingNone)
            continue;
        QRectF f = child->_frame;
        auto share = [](double delta, bool a, bool b, bool c, double va, double vb, double vc) {
            // Distributes delta over the flexible parts in proportion to their sizes.
            const int flexible = int(a) + int(b) + int(c);
            double out[3] = {0, 0, 0};
            if (flexible == 0)
                return std::array<double, 3>{0, 0, 0};
            const double total = (a ? va : 0) + (b ? vb : 0) + (c ? vc : 0);
            for (int i = 0; i < 3; ++i) {
                const bool on = i == 0 ? a : (i == 1 ? b : c);
                const double v = i == 0 ? va : (i == 1 ? vb : vc);
                if (on)
                    out[i] = total > 0 ? delta * v / total : delta / flexible;
            }
            return std::array<double, 3>{out[0], out[1], out[2]};
        };
        const auto h
            = share(dw, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
                    m & AutoresizingFlexibleRightMargin, f.x(), f.width(), oldSize.width() - f.x() - f.width());
        const auto v
            = share(dh, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
                    m & AutoresizingFlexibleBottomMargin, f.y(), f.height(), oldSize.height() - f.y() - f.height());
        // The right and bottom shares need no change to the rectangle: they are what is left of
        // the new size.
        f = QRectF(f.x() + h[0], f.y() + v[0], f.width() + h[1], f.height() + v[1]);
        // setFrame cascades, so a child whose size changes autoresizes its own children in turn.
        child->setFrame(f);
    }
}

void View::setCenter(const QPointF& center)
{
    QRectF f = _frame;
    f.moveCenter(center);
    setFrame(f);
}

void View::setX(double x)
{
    setFrame(QRectF(x, _frame.y(), _frame.width(), _frame.height()));
}
void View::setY(double y)
{
    setFrame(QRectF(_frame.x(), y, _frame.width(), _frame.height()));
}
void View::setWidth(double w)
{
    setFrame(QRectF(_frame.x(), _frame.y(), w, _frame.height()));
}
void View::setHeight(double h)
{
    setFrame(QRectF(_frame.x(), _frame.y(), _frame.width(), h));
}
void View::setOrigin(const QPointF& o)
{
    setFrame(QRectF(o, _frame.size()));
}
void View::setSize(const QSizeF& s)
{
    setFrame(QRectF(_frame.topLeft(), s));
}

void View::placeWidget()
{
    placeWidgetAt(_frame);
}

// The frame may differ from the model frame, as with an animator's in-between value. Child widgets
// sit in the parent widget's coordinates, so the parent's bounds origin is subtracted. A root
// fills its widget from 0,0, and a detached view only takes the size.
void View::placeWidgetAt(const QRectF& frame)
{
    // A view painted by its superview has no widget showing, so the superview repaints to show the
    // move.
    if (_drawnBySuperview && _superview)
        _superview->setNeedsDisplay();
    if (!_widget)
        return;
    const QPointF offset = _superview ? _superview->_boundsOrigin : QPointF();
    if (_isRoot)
        _widget->setGeometry(QRect(QPoint(0, 0), pixelRect(frame).size()));
    else if (!_superview)
        _widget->resize(pixelRect(frame).size());
    else
        _widget->setGeometry(pixelRect(frame.translated(-offset)));
    Overlay::viewChanged(this);
}

void View::setBoundsOrigin(const QPointF& origin)
{
    if (_boundsOrigin == origin)
        return;
    // Shifting the bounds origin scrolls the content: each child widget is placed again at its
    // frame minus the new origin, while the children's frames stay unchanged.
    _boundsOrigin = origin;
    for (View* child : std::as_const(_subviews))
        child->placeWidget();
    setNeedsDisplay();
    Overlay::viewChanged(this);
}

QPointF View::pointToSuperview(const QPointF& point) const
{
    // The bounds origin is taken off, the frame origin is added, and then the scale is applied
    // about the frame's centre. With frame (10, 20, 100, 50) and origin (0, 30), point (5, 40)
    // becomes (15, 30).
    const QPointF p = point - _boundsOrigin + _frame.topLeft();
    return _transform.isIdentity() ? p : _transform.map(p, _frame.center());
}

QPointF View::pointFromSuperview(const QPointF& point) const
{
    const QPointF p = _transform.isIdentity() ? point : _transform.unmap(point, _frame.center());
    return p - _frame.topLeft() + _boundsOrigin;
}

QPointF View::convertPointToView(const QPointF& point, const View* view) const
{
    // Up to the window, then down into the target.
    QPointF p = point;
    for (const View* v = this; v; v = v->_superview)
        p = v->_superview ? v->pointToSuperview(p) : p - v->_boundsOrigin;
    if (!view)
        return p;
    return view->convertPointFromView(p, nullptr);
}

QPointF View::convertPointFromView(const QPointF& point, const View* view) const
{
    QPointF p = view ? view->convertPointToView(point, nullptr) : point;
    QList<const View*> chain;
    // The chain is built from the top down, and the point is then mapped into each level in turn,
    // mirroring convertPointToView.
    for (const View* v = this; v; v = v->_superview)
        chain.prepend(v);
    p += chain.first()->_boundsOrigin;
    for (qsizetype i = 1; i < chain.size(); ++i)
        p = chain[i]->pointFromSuperview(p);
    return p;
}

QRectF View::convertRectToView(const QRectF& rect, const View* view) const
{
    // Only two corners are mapped; scale-only transforms keep the rectangle axis-aligned, and
    // normalized restores the corner order a negative scale swaps.
    return QRectF(convertPointToView(rect.topLeft(), view), convertPointToView(rect.bottomRight(), view)).normalized();
}

QRectF View::convertRectFromView(const QRectF& rect, const View* view) const
{
    return QRectF(convertPointFromView(rect.topLeft(), view), convertPointFromView(rect.bottomRight(), view))
        .normalized();
}

// ---- look

void View::setBackgroundColor(const Color& color)
{
    _backgroundColor = color;
    setNeedsDisplay();
}

void View::setAlpha(double alpha)
{
    // Alpha is clamped to 0..1. An animated change records old and new and returns, and the widget
    // then follows the animator. A direct change bumps the alpha generation and shows at once.
    alpha = std::clamp(alpha, 0.0, 1.0);
    const double old = _alpha;
    _alpha = alpha;
    if (ViewAnimator::recording() && old != alpha) {
        ViewAnimator::recordAlpha(this, old, alpha);
        return;
    }
    ++_alphaGeneration;
    showAlpha(alpha);
}

void View::showAlpha(double alpha)
{
    if (!_widget)
        return;
    _shownAlpha = alpha;
    updateDrawingEffect();
    // A nearly transparent view (alpha ≤ 0.001) hides its widget so it stops painting, as does an
    // unattached non-root view or one drawn by its superview.
    const bool visible = !_hidden && alpha > 0.001 && (_superview || _isRoot) && !_drawnBySuperview;
    if (_drawnBySuperview && _superview)
        _superview->setNeedsDisplay();
    if (_widget->isVisible() != visible)
        _widget->setVisible(visible);
}

void View::updateDrawingEffect()
{
    if (!_widget)
        return;
    auto* effect = qobject_cast<ViewEffect*>(_widget->graphicsEffect());
    // The effect is installed only while the view is translucent or scaled and removed otherwise,
    // so opaque, unscaled views paint without it.
    if (_shownAlpha >= 0.999 && _shownTransform.isIdentity()) {
        if (effect)
            _widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new ViewEffect(_widget);
        _widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(_shownAlpha >= 0.999 ? 1.0 : _shownAlpha);
    effect->setTransform(_shownTransform);
}

void View::setTransform(const ViewTransform& transform)
{
    const ViewTransform old = _transform;
    _transform = transform;
    if (ViewAnimator::recording() && !(old == transform)) {
        // The animation starts from the shown transform rather than the old model value, so an
        // interrupted animation carries on from where it is on screen.
        ViewAnimator::recordTransform(this, _shownTransform, transform);
        return;
    }
    ++_transformGeneration;
    // A direct transform ends a running key-frame scale animation: the bumped generation makes its
    // driver ignore later frames, and its completion is told false.
    if (_scaleAnimationCompletion) {
        auto completion = std::move(_scaleAnimationCompletion);
        _scaleAnimationCompletion = nullptr;
        completion(false);
    }
    showTransform(transform);
    Overlay::viewChanged(this);
}

void View::showTransform(const ViewTransform& transform)
{
    _shownTransform = transform;
    updateDrawingEffect();
}

void View::addScaleAnimation(const KeyframeAnimation& animation, const std::function<void(bool)>& completion)
{
    // Each call takes a new generation; the callbacks of older animations compare against it and
    // do nothing.
    const quint64 generation = ++_transformGeneration;
    if (_scaleAnimationCompletion) {
        auto previous = std::move(_scaleAnimationCompletion);
        _scaleAnimationCompletion = nullptr;
        previous(false);
    }
    if (generation != _transformGeneration)
        return;  // the previous completion started something newer
    _scaleAnimationCompletion = completion;
    auto finish = [this, generation]() {
        if (_transformGeneration != generation)
            return;
        // The animation ends on the model transform, not on its last key frame.
        showTransform(_transform);
        if (_scaleAnimationCompletion) {
            auto done = std::move(_scaleAnimationCompletion);
            _scaleAnimationCompletion = nullptr;
            done(true);
        }
    };
    // With animations off or no duration, the end state shows and the completion runs with true at
    // once.
    if (!Animation::areAnimationsEnabled() || animation.duration <= 0) {
        finish();
        return;
    }
    auto* driver = new QVariantAnimation(this);
    driver->setStartValue(0.0);
    driver->setEndValue(1.0);
    driver->setDuration(static_cast<int>(animation.duration * 1000));
    connect(driver, &QVariantAnimation::valueChanged, driver, [this, generation, animation](const QVariant& v) {
        if (_transformGeneration != generation)
            return;
        // valueAtFraction turns the 0..1 progress into one scale, applied equally to x and y.
        const double s = animation.valueAtFraction(v.toDouble());
        showTransform(ViewTransform::makeScale(s, s));
    });
    connect(driver, &QAbstractAnimation::finished, driver, [driver, finish]() {
        driver->deleteLater();
        finish();
    });
    // The first key frame shows before the driver's first tick.
    showTransform(ViewTransform::makeScale(animation.valueAtFraction(0), animation.valueAtFraction(0)));
    driver->start();
}

Image View::renderToImage(double scale)
{
    // Lays out first so the picture matches the current frames. The image has the frame size times
    // scale in pixels (at least 1 x 1), so 100 x 40 at scale 2 gives 200 x 80. An empty frame or a
    // scale of 0 or less gives an empty Image.
    layoutIfNeeded();
    if (!_widget || scale <= 0 || _frame.isEmpty())
        return {};
    const QSize pixels(std::max(1, qRound(_frame.width() * scale)), std::max(1, qRound(_frame.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // Drawn plainly: the view's own alpha and transform belong to where it is shown.
    QGraphicsEffect* effect = _widget->graphicsEffect();
    const bool hadEffect = effect != nullptr;
    if (hadEffect)
        effect->setEnabled(false);
    _widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (hadEffect)
        effect->setEnabled(true);
    return Image::fromQImage(image, scale);
}

void View::setHidden(bool hidden)
{
    // A view drawn by its superview asks for a repaint only when the flag actually flips.
    if (_drawnBySuperview && _superview && hidden != _hidden)
        _superview->setNeedsDisplay();
    _hidden = hidden;
    updateWidgetVisibility();
    Overlay::viewChanged(this);
}

void View::updateWidgetVisibility()
{
    if (!_widget)
        return;
    const bool visible = !_hidden && _alpha > 0.001 && (_superview || _isRoot) && !_drawnBySuperview;
    _widget->setVisible(visible);
}

void View::setClipsToBounds(bool clips)
{
    _clipsToBounds = clips;
    updateEffects();
}

void View::setCornerRadius(double radius)
{
    // Negative radii become 0.
    _cornerRadius = std::max(0.0, radius);
    updateEffects();
    setNeedsDisplay();
}

void View::updateEffects()
{
    if (!_widget)
        return;
    if (_clipsToBounds && _cornerRadius > 0) {
        _widget->setMask(roundedMask(_frame.size(), _cornerRadius));
    } else {
        _widget->clearMask();
    }
}

void View::setBorderWidth(double width)
{
    _borderWidth = width;
    setNeedsDisplay();
}

void View::setBorderColor(const Color& color)
{
    _borderColor = color;
    setNeedsDisplay();
}

void View::setShadowColor(const Color& color)
{
    // Shadows are painted by the superview in paintShadowsOfSubviews, so it is the superview that
    // repaints.
    _shadowColor = color;
    if (_superview)
        _superview->setNeedsDisplay();
}

void View::setShadowOffset(const QSizeF& offset)
{
    _shadowOffset = offset;
    if (_superview)
        _superview->setNeedsDisplay();
}

void View::setShadowRadius(double radius)
{
    _shadowRadius = radius;
    if (_superview)
        _superview->setNeedsDisplay();
}

void View::setShadowOpacity(double opacity)
{
    _shadowOpacity = std::clamp(opacity, 0.0, 1.0);
    if (_superview)
        _superview->setNeedsDisplay();
}

void View::setNeedsDisplay()
{
    // A view drawn by its superview has nothing of its own to repaint, so the request goes up to
    // the view that paints it.
    if (_drawnBySuperview) {
        if (_superview)
            _superview->setNeedsDisplay();
        return;
    }
    if (_widget)
        _widget->update();
}

void View::setDrawnBySuperview(bool drawn)
{
    if (_drawnBySuperview == drawn)
        return;
    // Switching the flag hides or shows this view's widget and repaints the superview, which
    // starts or stops drawing it.
    _drawnBySuperview = drawn;
    updateWidgetVisibility();
    if (_superview)
        _superview->setNeedsDisplay();
}

void View::drawContent(QPainter&) {}

void View::paintShadowsOfSubviews(QPainter& painter)
{
    // A soft shadow: rings of decreasing opacity around the shape, below the subview.
    for (View* child : std::as_const(_subviews)) {
        if (child->_shadowOpacity <= 0 || child->_hidden || child->_alpha <= 0.001)
            continue;
        // Child frames are in this view's bounds space, so the bounds origin is taken off, as for
        // child widgets.
        const QRectF shape = child->_frame.translated(-_boundsOrigin)
                                 .translated(child->_shadowOffset.width(), child->_shadowOffset.height());
        const double radius = std::max(0.5, child->_shadowRadius);
        const int rings = std::max(2, static_cast<int>(radius * 2));
        QColor c = child->_shadowColor.toQColor();
        painter.save();
        painter.setPen(Qt::NoPen);
        // Rings run from the widest (i = rings) to the shape itself, each a rounded rect grown by
        // radius*i/rings. Outer rings weigh less, and overlapping rings build opacity toward the
        // middle. Radius 3 gives 6 rings: the outermost weighs 1/7 and the shape 1, each times
        // opacity times colour alpha / 4.
        for (int i = rings; i >= 0; --i) {
            const double grow = radius * i / rings;
            const double weight = 1.0 - static_cast<double>(i) / (rings + 1);
            c.setAlphaF(static_cast<float>(child->_shadowOpacity * child->_shadowColor.a * weight / (rings * 0.5 + 1)));
            painter.setBrush(c);
            const double corner = child->_cornerRadius + grow;
            painter.drawRoundedRect(shape.adjusted(-grow, -grow, grow, grow), corner, corner);
        }
        painter.restore();
    }
}

// ---- tree

View* View::viewWithTag(int tag) const
{
    // Depth first, this view before its subviews in order; the first match wins, so with duplicate
    // tags the one earliest in that walk is found.
    if (_tag == tag)
        return const_cast<View*>(this);
    for (View* child : _subviews)
        if (View* found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

void View::addSubview(View* view)
{
    insertSubviewAtIndex(view, static_cast<int>(_subviews.size()));
}

void View::insertSubviewAtIndex(View* view, int index)
{
    // Refuses null, the view itself and any ancestor of this view, any of which would make a
    // cycle.
    if (!view || view == this || isDescendantOfView(view))
        return;
    qsizetype firstMoved = 0;
    if (view->_superview == this) {
        const int from = static_cast<int>(_subviews.indexOf(view));
        // A move within the list clamps to size - 1, since the view already counts; a new view may
        // go at size, the end.
        index = std::clamp(index, 0, static_cast<int>(_subviews.size()) - 1);
        _subviews.move(from, index);
        firstMoved = std::min(from, index);
    } else {
        view->detach();
        index = std::clamp(index, 0, static_cast<int>(_subviews.size()));
        _subviews.insert(index, view);
        view->attach(this, index);
        firstMoved = index;
    }
    // Restack the widgets to follow the list. Those before the change keep their order, so
    // only the rest is raised: adding views one by one costs each one, not all its siblings.
    for (qsizetype i = firstMoved; i < _subviews.size(); ++i) {
        QWidget* widget = _subviews[i]->_widget;
        if (!widget)
            continue;
        const QWidget* parent = widget->parentWidget();
        // A widget already topmost among its parent's children is not raised again.
        if (!parent || parent->children().isEmpty() || parent->children().constLast() != widget)
            widget->raise();
    }
    didAddSubview(view);
}

void View::insertSubviewBelowSubview(View* view, View* sibling)
{
    const int index = static_cast<int>(_subviews.indexOf(sibling));
    if (index < 0) {
        addSubview(view);
        return;
    }
    const int current = static_cast<int>(_subviews.indexOf(view));
    // If the view already sits before the sibling, taking it out shifts the sibling down one. Take
    // the view at 1 and the sibling at 3: moving to 2 lands it just below the sibling. An unknown
    // sibling appends.
    insertSubviewAtIndex(view, current >= 0 && current < index ? index - 1 : index);
}

void View::insertSubviewAboveSubview(View* view, View* sibling)
{
    const int index = static_cast<int>(_subviews.indexOf(sibling));
    if (index < 0) {
        addSubview(view);
        return;
    }
    const int current = static_cast<int>(_subviews.indexOf(view));
    // If the view sits before the sibling, moving it to the sibling's index puts it just after;
    // otherwise it goes to index + 1.
    insertSubviewAtIndex(view, current >= 0 && current <= index ? index : index + 1);
}

void View::bringSubviewToFront(View* view)
{
    if (view && view->_superview == this)
        insertSubviewAtIndex(view, static_cast<int>(_subviews.size()) - 1);
}

void View::sendSubviewToBack(View* view)
{
    if (view && view->_superview == this)
        insertSubviewAtIndex(view, 0);
}

void View::attach(View* superview, int)
{
    Window* oldWindow = window();
    _superview = superview;
    // The view becomes a QObject child of the superview, owned and deleted with it, and its widget
    // moves into the superview's widget.
    setParent(superview);
    if (_widget) {
        _widget->setParent(superview->_widget);
        placeWidget();
        showAlpha(_alpha);
        updateWidgetVisibility();
    }
    didMoveToSuperview();
    // The subtree hears of a window change only when the window actually differs.
    if (window() != oldWindow)
        notifyWindowChanged();
    Overlay::viewChanged(this);
    if (_needsLayout)
        setNeedsLayout();
}

void View::detach()
{
    // The QObject parent is left as it is; the caller decides ownership.
    if (!_superview)
        return;
    Window* oldWindow = window();
    View* former = _superview;
    former->_subviews.removeOne(this);
    _superview = nullptr;
    if (_widget) {
        _widget->hide();
        _widget->setParent(nullptr);
    }
    didMoveToSuperview();
    if (oldWindow)
        notifyWindowChanged();
    Overlay::viewChanged(this);
}

void View::removeFromSuperview()
{
    View* former = _superview;
    if (!former)
        return;
    // Focus anywhere in the subtree is cleared before the widget leaves, so no widget in a removed
    // subtree keeps it.
    if (_widget && _widget->hasFocus())
        _widget->clearFocus();
    endEditing(true);
    detach();
    // Kept by its former superview until added elsewhere, so a pointer held by a screen stays valid.
    setParent(former);
}

void View::removeAllSubviews()
{
    // A copy is walked, since each removal edits _subviews.
    const QList<View*> children = _subviews;
    for (View* child : children)
        child->removeFromSuperview();
}

bool View::isDescendantOfView(const View* view) const
{
    for (const View* v = this; v; v = v->_superview)
        if (v == view)
            return true;
    return false;
}

Window* View::window() const
{
    const View* v = this;
    while (v->_superview)
        v = v->_superview;
    // The root of the tree if it is a Window, otherwise null.
    return const_cast<Window*>(qobject_cast<const Window*>(v));
}

void View::notifyWindowChanged()
{
    didMoveToWindow();
    for (View* child : std::as_const(_subviews))
        child->notifyWindowChanged();
}

// ---- touches

void View::setUserInteractionEnabled(bool enabled)
{
    _userInteractionEnabled = enabled;
}

bool View::pointInside(const QPointF& point) const
{
    return bounds().contains(point);
}

View* View::hitTest(const QPointF& point)
{
    // Hidden, nearly transparent (alpha ≤ 0.01) or non-interactive views, and points outside the
    // bounds, hit nothing, with all their subviews. Subviews are tried from the last in the list;
    // if none takes the point, this view does.
    if (_hidden || _alpha <= 0.01 || !_userInteractionEnabled || !pointInside(point))
        return nullptr;
    for (auto it = _subviews.crbegin(); it != _subviews.crend(); ++it) {
        View* child = *it;
        const QPointF inChild = child->pointFromSuperview(point);
        // Children are clipped to this view on screen, so they cannot be hit outside it.
        if (View* hit = child->hitTest(inChild))
            return hit;
    }
    return this;
}

void View::addGestureRecognizer(GestureRecognizer* recognizer)
{
    if (!recognizer)
        return;
    // The recognizer becomes a QObject child, so the view deletes it.
    recognizer->setParent(this);
    recognizer->_view = this;
    _recognizers.append(recognizer);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer)
{
    _recognizers.removeAll(recognizer);
    if (recognizer && recognizer->_view == this)
        recognizer->_view = nullptr;
}

QList<GestureRecognizer*> View::gestureRecognizers() const
{
    QList<GestureRecognizer*> out;
    // Entries already deleted are skipped.
    for (const auto& r : _recognizers)
        if (r)
            out.append(r.data());
    return out;
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer*)
{
    return true;
}

void View::touchesBegan(const Touch& touch)
{
    // By default each touch phase goes up unchanged, so a plain view leaves it to its superview.
    if (_superview)
        _superview->touchesBegan(touch);
}

void View::touchesMoved(const Touch& touch)
{
    if (_superview)
        _superview->touchesMoved(touch);
}

void View::touchesEnded(const Touch& touch)
{
    if (_superview)
        _superview->touchesEnded(touch);
}

void View::touchesCancelled(const Touch& touch)
{
    if (_superview)
        _superview->touchesCancelled(touch);
}

bool View::endEditing(bool)
{
    if (!_widget)
        return true;
    // Clears focus only when it lies in this view's widget or below it, and always answers true.
    QWidget* focus = _widget->focusWidget();
    if (focus && (focus == _widget || _widget->isAncestorOf(focus)))
        focus->clearFocus();
    return true;
}

// ---- layout

void View::setNeedsLayout()
{
    // Calls coalesce: while a callback is posted, further calls only set the flag. The one
    // zero-delay callback then lays out this view and its whole subtree.
    _needsLayout = true;
    if (_layoutPosted)
        return;
    _layoutPosted = true;
    QTimer::singleShot(0, this, [this]() {
        _layoutPosted = false;
        layoutIfNeeded();
    });
}

void View::layoutIfNeeded()
{
    if (_needsLayout) {
        _needsLayout = false;
        layoutSubviews();
    }
    // Children follow this view's layoutSubviews, which may change their frames; a copy is walked
    // because layout can add or remove subviews.
    const QList<View*> children = _subviews;
    for (View* child : children)
        child->layoutIfNeeded();
}

QSizeF View::sizeThatFits(const QSizeF&) const
{
    return _frame.size();
}

void View::sizeToFit()
{
    // The very large size means no limit. The default sizeThatFits returns the current size, so
    // sizeToFit changes nothing unless it is overridden.
    setSize(sizeThatFits(QSizeF(1e6, 1e6)));
}

// ---- animations

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               const std::function<void(bool)>& completion)
{
    // No delay and an ease-in-out curve.
    animateWithDuration(duration, 0, AnimationCurve::EaseInOut, animations, completion);
}

void View::animateWithDuration(double duration, double delay, AnimationCurve curve,
                               const std::function<void()>& animations, const std::function<void(bool)>& completion)
{
    // Setters called inside animations find ViewAnimator::recording() true and record their
    // changes between begin and commit.
    ViewAnimator::begin(duration, delay, curve);
    if (animations)
        animations();
    ViewAnimator::commit(completion);
}

/*
 * Paints a View's widget from the View's own state, in a fixed order. The background goes first,
 * rounded when the view has a corner radius. Next come the view's content and the content of each
 * subview drawn by its superview, clipped to the rounded shape when the view clips. The border is
 * stroked over all of that, and the subviews' shadows come last.
 */
#include "Platform/UI/detail/ViewWidget.h"

#include <QPainter>
#include <QPainterPath>

#include "Platform/UI/View.h"

ViewWidget::ViewWidget(View* view, QWidget* parent) : QWidget(parent), _view(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ViewWidget::paintEvent(QPaintEvent*)
{
    if (!_view)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF local(0, 0, _view->width(), _view->height());
    const double radius = _view->cornerRadius();
    const Color bg = _view->backgroundColor();
    if (!bg.isClear()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(bg.toQColor());
        if (radius > 0)
            painter.drawRoundedRect(local, radius, radius);
        else
            painter.fillRect(local, bg.toQColor());
    }
    // The clip and translation set up for the content are undone at the matching restore, so the
    // border and shadows below are drawn in plain widget coordinates, outside the rounded clip.
    painter.save();
    if (_view->clipsToBounds() && radius > 0) {
        QPainterPath path;
        path.addRoundedRect(local, radius, radius);
        painter.setClipPath(path);
    }
    // Content is drawn in bounds coordinates: a bounds origin of (0, 40) draws everything 40
    // points higher in the widget.
    painter.translate(-_view->bounds().topLeft());
    _view->drawContent(painter);
    for (View* sub : _view->subviews()) {
        // Subviews flagged as drawn by their superview have their content painted here. Hidden or
        // almost fully transparent ones are skipped.
        if (!sub->_drawnBySuperview || sub->_hidden || sub->_alpha <= 0.001)
            continue;
        painter.save();
        // A subview at frame origin (10, 10) with bounds origin (0, 5) draws at (10, 5). Its alpha
        // multiplies the painter's, so 0.5 under 0.5 paints at 0.25.
        painter.translate(sub->_frame.topLeft() - sub->_boundsOrigin);
        painter.setOpacity(painter.opacity() * sub->_alpha);
        sub->drawContent(painter);
        painter.restore();
    }
    painter.restore();
    if (_view->borderWidth() > 0 && !_view->borderColor().isClear()) {
        const double w = _view->borderWidth();
        painter.setPen(QPen(_view->borderColor().toQColor(), w));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its path, so the rectangle is inset by half the width. With w = 4 on a
        // 100-wide view the stroke fills 0 to 4 and 96 to 100, and the corner radius shrinks by 2.
        const QRectF inner = local.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        if (radius > 0)
            painter.drawRoundedRect(inner, std::max(0.0, radius - w / 2), std::max(0.0, radius - w / 2));
        else
            painter.drawRect(inner);
    }
    _view->paintShadowsOfSubviews(painter);
}

/*
 * Draws a spinner of twelve ticks whose brightness turns round. An 80 ms timer steps _phase
 * through 0 to 11 and repaints, and drawContent dims each tick by how far it lies after the phase.
 * startAnimating and stopAnimating run the timer and show or hide the view.
 */
#include "Platform/UI/ActivityIndicator.h"

#include <QPainter>
#include <cmath>

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : _style(style)
{
    setUserInteractionEnabled(false);
    setStyle(style);
    setHidden(true);
    _timer.setInterval(80);
    connect(&_timer, &QTimer::timeout, this, [this]() {
        _phase = (_phase + 1) % 12;
        setNeedsDisplay();
    });
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style)
{
    _style = style;
    _color = style == ActivityIndicatorStyle::Gray ? Color::grayColor() : Color::whiteColor();
    const double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    // Only an empty frame is sized (37 for WhiteLarge, else 20), so a frame set earlier is kept.
    if (frame().isEmpty())
        setFrame(QRectF(frame().topLeft(), QSizeF(side, side)));
    setNeedsDisplay();
}

void ActivityIndicator::setColor(const Color& color)
{
    _color = color;
    setNeedsDisplay();
}

void ActivityIndicator::startAnimating()
{
    _animating = true;
    setHidden(false);
    _timer.start();
}

void ActivityIndicator::stopAnimating()
{
    _animating = false;
    _timer.stop();
    if (_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    _hidesWhenStopped = hides;
    if (hides && !_animating)
        setHidden(true);
}

void ActivityIndicator::drawContent(QPainter& p)
{
    const QRectF b = bounds();
    const double r = std::min(b.width(), b.height()) / 2;
    const QPointF c = b.center();
    const double lineWidth = std::max(2.0, r * 0.2);
    for (int i = 0; i < 12; ++i) {
        QColor tick = _color.toQColor();
        // Tick i = phase gets alpha 0.2, i = phase + 1 gets about 0.27, and i = phase - 1 gets
        // 1.0, so the brightest tick leads the turn.
        tick.setAlphaF(static_cast<float>(0.2 + 0.8 * ((i + 12 - _phase) % 12) / 11.0));
        p.setPen(QPen(tick, lineWidth, Qt::SolidLine, Qt::RoundCap));
        // Tick 0 points straight up, and each next tick is 30 degrees further clockwise on screen.
        const double a = i * M_PI / 6 - M_PI / 2;
        const QPointF dir(std::cos(a), std::sin(a));
        // Ends half a line width short of the edge, so the round cap stays inside the bounds.
        p.drawLine(c + dir * (r * 0.5), c + dir * (r - lineWidth / 2));
    }
}

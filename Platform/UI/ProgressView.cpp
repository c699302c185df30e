/*
 * Paints a horizontal bar: the track tint over the whole bounds, then the progress tint over the
 * left fraction. Each setter stores its value and asks for a redraw.
 */
#include "Platform/UI/ProgressView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

ProgressView::ProgressView(const QRectF& frame) : View(frame)
{
    // The bar only displays a value, so touches pass through it.
    setUserInteractionEnabled(false);
}

void ProgressView::setProgress(double progress)
{
    // NaN becomes 0 and anything else is held to [0, 1], so 1.4 draws full and -0.2 draws empty.
    _progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(const Color& color)
{
    _progressTint = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(const Color& color)
{
    _trackTint = color;
    setNeedsDisplay();
}

void ProgressView::drawContent(QPainter& p)
{
    const QRectF track = bounds();
    p.fillRect(track, _trackTint.toQColor());
    // The fill's width is the fraction of the track's width: 200 points at 0.25 fills the left 50.
    p.fillRect(QRectF(track.x(), track.y(), track.width() * _progress, track.height()), _progressTint.toQColor());
}

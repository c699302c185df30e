/*
 * Draws a half-point line in a settable colour and ignores touches; setColor stores the colour and
 * asks for a redraw.
 */
#include "Platform/UI/detail/HairlineView.h"

#include <QPainter>

HairlineView::HairlineView()
{
    setUserInteractionEnabled(false);
}

void HairlineView::setColor(const Color& color)
{
    _color = color;
    setNeedsDisplay();
}

void HairlineView::drawContent(QPainter& painter)
{
    // A view taller than wide counts as upright; a square view gets the bottom line.
    if (height() > width())
        painter.fillRect(QRectF(width() - 0.5, 0, 0.5, height()), _color.toQColor());  // upright divider
    else
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), _color.toQColor());
}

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
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), _color.toQColor());
}

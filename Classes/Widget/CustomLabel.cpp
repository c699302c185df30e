/*
 * Draws the text in the label's rectangle, moved right by kLeftInset and narrowed by as much, with
 * the width held at zero or more.
 */
#include "Classes/Widget/CustomLabel.h"

QRectF CustomLabel::textRect(const QRectF& rect)
{
    return QRectF(rect.x() + kLeftInset, rect.y(), std::max(0.0, rect.width() - kLeftInset), rect.height());
}

void CustomLabel::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    Label::drawTextInRect(painter, textRect(rect));
}

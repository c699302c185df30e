#pragma once

#include <QRectF>
#include <QString>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

class QPainter;

// Lays out and draws label texts: wrapping, a line limit, truncation at the head, middle or
// tail, and ranges of their own font and colour.
struct TextStyle {
    Font font;
    Color color;
    TextAlignment alignment = TextAlignment::Left;
    int numberOfLines = 1;  // 0: as many as fit
    LineBreakMode lineBreakMode = LineBreakMode::TruncatingTail;
};

namespace TextRenderer {

QSizeF measure(const AttributedString& text, const TextStyle& style, double maxWidth);
// Draws the text vertically centred in the rectangle.
void draw(QPainter& painter, const QRectF& rect, const AttributedString& text, const TextStyle& style);

}  // namespace TextRenderer

#include "Platform/UI/Label.h"

#include <QPainter>

#include "Platform/UI/detail/TextRenderer.h"

Label::Label(const QRectF& frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::setText(const QString& text)
{
    _text = AttributedString(text);
    setNeedsDisplay();
}

void Label::setAttributedText(const AttributedString& text)
{
    _text = text;
    setNeedsDisplay();
}

void Label::setFont(const Font& font)
{
    _font = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    _textColor = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(const Color& color)
{
    _highlightedTextColor = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    _highlighted = highlighted;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    _alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    _numberOfLines = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    _lineBreakMode = mode;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled)
{
    _enabled = enabled;
    setNeedsDisplay();
}

Color Label::currentTextColor() const
{
    if (_highlighted && !_highlightedTextColor.isClear())
        return _highlightedTextColor;
    if (!_enabled)
        return _textColor.withAlpha(_textColor.a * 0.4);
    return _textColor;
}

QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    TextStyle style{_font, currentTextColor(), _alignment, _numberOfLines, _lineBreakMode};
    const double maxWidth = _numberOfLines == 1 ? 0 : size.width();
    return TextRenderer::measure(_text, style, maxWidth);
}

void Label::drawContent(QPainter& painter)
{
    drawTextInRect(painter, bounds());
}

void Label::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    TextStyle style{_font, currentTextColor(), _alignment, _numberOfLines, _lineBreakMode};
    TextRenderer::draw(painter, rect, _text, style);
}

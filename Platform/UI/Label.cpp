/*
 * Draws a label's text either as set or, in vertical mode, as one grapheme per line. In vertical
 * mode, brackets become vertical ones and blank graphemes are dropped. Each setter stores its
 * value and asks for a redraw. drawnText and drawnStyle choose the text and style for both
 * measuring and drawing, so sizeThatFits and drawTextInRect agree. A text change notifies
 * accessibility only while accessibility is active and the string really differs.
 */
#include "Platform/UI/Label.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/TextRenderer.h"

Label::Label(const QRectF& frame) : View(frame)
{
    // A label takes no touches unless this is turned back on.
    setUserInteractionEnabled(false);
}

void Label::setText(const QString& text)
{
    // The comparison is made before the assignment, because afterwards the old and new strings
    // would be equal.
    const bool told = Accessibility::isActive() && _text.string() != text;
    _text = AttributedString(text);
    setNeedsDisplay();
    if (told)
        accessibilityTextDidChange();
}

void Label::setAttributedText(const AttributedString& text)
{
    const bool told = Accessibility::isActive() && _text.string() != text.string();
    _text = text;
    setNeedsDisplay();
    if (told)
        accessibilityTextDidChange();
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
    // Negative counts are clamped to 0, which means any number of lines.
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

void Label::setVerticalText(bool vertical)
{
    _verticalText = vertical;
    setNeedsDisplay();
}

QString Label::verticalLines(const QString& text)
{
    QStringList lines;
    // The text is walked by grapheme boundaries, so a character built from several code points
    // stays whole on its own line.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        QString piece = text.mid(start, end - start);
        start = end;
        if (piece == QLatin1String("("))
            piece = QString(QChar(0xFE35));  // ︵
        else if (piece == QLatin1String(")"))
            piece = QString(QChar(0xFE36));  // ︶
        if (piece.trimmed().isEmpty())
            continue;  // a vertical name has no blank lines
        lines << piece;
    }
    return lines.join(QLatin1Char('\n'));
}

QString Label::displayedText() const
{
    return _verticalText ? verticalLines(_text.string()) : _text.string();
}

AttributedString Label::drawnText() const
{
    return _verticalText ? AttributedString(verticalLines(_text.string())) : _text;
}

TextStyle Label::drawnStyle() const
{
    // Vertical lines are never wrapped or truncated: any number of lines with clipping, so each
    // character keeps exactly one line.
    if (_verticalText)
        return TextStyle{_font, currentTextColor(), _alignment, 0, LineBreakMode::Clip};
    return TextStyle{_font, currentTextColor(), _alignment, _numberOfLines, _lineBreakMode};
}

Color Label::currentTextColor() const
{
    // Highlighting wins over the disabled look, but only when a highlighted colour other than
    // clear has been set.
    if (_highlighted && !_highlightedTextColor.isClear())
        return _highlightedTextColor;
    // A disabled label keeps its colour at 40% of its alpha, so an opaque colour draws at alpha
    // 0.4.
    if (!_enabled)
        return _textColor.withAlpha(_textColor.a * 0.4);
    return _textColor;
}

QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    const TextStyle style = drawnStyle();
    // Single-line and vertical labels are measured at width 0, giving their natural size; the
    // other labels wrap at the offered width.
    const double maxWidth = _numberOfLines == 1 || _verticalText ? 0 : size.width();
    return TextRenderer::measure(drawnText(), style, maxWidth);
}

void Label::drawContent(QPainter& painter)
{
    drawTextInRect(painter, bounds());
}

void Label::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    if (_verticalText) {
        // One character per line, never wrapped further: as wide as the widest character.
        const AttributedString lines = drawnText();
        TextStyle style = drawnStyle();
        const QSizeF natural = TextRenderer::measure(lines, style, 0);
        QRectF r = rect;
        // The rectangle can grow to the natural width but never shrinks below the one given.
        r.setWidth(std::max(rect.width(), natural.width()));
        TextRenderer::draw(painter, r, lines, style);
        return;
    }
    TextRenderer::draw(painter, rect, _text, drawnStyle());
}

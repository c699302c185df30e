/*
 * Turns an AttributedString and a TextStyle into QTextLayout lines. measure sums the line heights
 * and takes the widest line for sizing. draw breaks the text to the rectangle, centres the lines
 * vertically and aligns each one horizontally. Both apply the string's runs plus FontFallback
 * ranges as formats and break lines by the same rules, so for a given width the size from measure
 * matches the lines drawn. A plain text whose last kept line overflows is redrawn as a single
 * elided line.
 */
#include "Platform/UI/detail/TextRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "Platform/UI/detail/FontFallback.h"

namespace {

QString prepared(const QString& text)
{
    QString out = text;
    // Newlines become line separators, so QTextLayout breaks the line there within its single
    // paragraph.
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return out;
}

// The text's own ranges, then those of characters the app's family draws without ink.
QList<QTextLayout::FormatRange> formatsOf(const AttributedString& text)
{
    QList<QTextLayout::FormatRange> formats;
    for (const AttributedString::Run& run : text.runs()) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        if (run.font)
            range.format.setFont(run.font->toQFont(), QTextCharFormat::FontPropertiesAll);
        if (run.color)
            range.format.setForeground(run.color->toQColor());
        formats.append(range);
    }
    formats.append(FontFallback::rangesFor(text.string()));
    return formats;
}

struct LineInfo {
    int start;
    int length;
    double height;
    double width;
    double ascent;
};

// Breaks the text into lines of at most `width` (no wrapping when width <= 0), keeping at most
// `maxLines` (0: any number) and at most what fits in `maxHeight` (0: any height).
QList<LineInfo> breakLines(QTextLayout& layout, const TextStyle& style, double width, double maxHeight)
{
    QTextOption option;
    // A one-line style never wraps, even when given a width; its long line is left to elision in
    // draw.
    const bool wrap = width > 0 && style.numberOfLines != 1;
    option.setWrapMode(!wrap ? QTextOption::NoWrap
                             : (style.lineBreakMode == LineBreakMode::CharWrap
                                    ? QTextOption::WrapAnywhere
                                    : QTextOption::WrapAtWordBoundaryOrAnywhere));
    layout.setTextOption(option);
    layout.beginLayout();
    QList<LineInfo> lines;
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Unwrapped lines get a width large enough that no line ends before its text does.
        line.setLineWidth(wrap ? width : 1e7);
        // Heights are rounded up to whole points, so lines sit at whole-point offsets and measure
        // gets whole heights.
        const double h = std::ceil(line.height());
        // The first line is always kept, even if it is taller than maxHeight; later lines must fit
        // within half a point of it. For example, with 17-point lines in a 40-high rect, lines at
        // 0 and 17 fit, and a third ending at 51 does not.
        if (!lines.isEmpty() && maxHeight > 0 && y + h > maxHeight + 0.5)
            break;
        line.setPosition(QPointF(0, y));
        lines.append({line.textStart(), line.textLength(), h, line.naturalTextWidth(), line.ascent()});
        y += h;
        // numberOfLines 0 keeps adding lines until the text or the height runs out.
        if (style.numberOfLines > 0 && lines.size() >= style.numberOfLines)
            break;
    }
    layout.endLayout();
    return lines;
}

Qt::TextElideMode elideMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncatingHead: return Qt::ElideLeft;
    case LineBreakMode::TruncatingMiddle: return Qt::ElideMiddle;
    case LineBreakMode::TruncatingTail: return Qt::ElideRight;
    default: return Qt::ElideNone;
    }
}

double alignedX(const QRectF& rect, double lineWidth, TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center: return rect.x() + (rect.width() - lineWidth) / 2;
    case TextAlignment::Right: return rect.right() - lineWidth;
    case TextAlignment::Left: break;
    }
    return rect.x();
}

}  // namespace

namespace TextRenderer {

QSizeF measure(const AttributedString& text, const TextStyle& style, double maxWidth)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    QTextLayout layout(prepared(text.string()), style.font.toQFont());
    layout.setFormats(formatsOf(text));
    const QList<LineInfo> lines = breakLines(layout, style, maxWidth, 0);
    double w = 0, h = 0;
    for (const LineInfo& line : lines) {
        w = std::max(w, line.width);
        h += line.height;
    }
    // The width reported never exceeds the limit, even when an unbreakable line is wider.
    if (maxWidth > 0)
        w = std::min(w, maxWidth);
    return QSizeF(std::ceil(w), std::ceil(h));
}

void draw(QPainter& painter, const QRectF& rect, const AttributedString& text, const TextStyle& style)
{
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const QString content = prepared(text.string());
    const QFont font = style.font.toQFont();
    QTextLayout layout(content, font);
    layout.setFormats(formatsOf(text));
    const QList<LineInfo> lines = breakLines(layout, style, rect.width(), rect.height());
    if (lines.isEmpty())
        return;
    double total = 0;
    for (const LineInfo& line : lines)
        total += line.height;
    // For example, two 17-point lines in a 50-high rect start (50 - 34) / 2 = 8 points down.
    double y = rect.y() + (rect.height() - total) / 2;
    painter.save();
    // The clip lets glyphs spill one point past the rect and no more, so an unelided overflow is
    // cut there.
    painter.setClipRect(rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    const QColor color = style.color.toQColor();
    const Qt::TextElideMode elide = elideMode(style.lineBreakMode);
    // Only text with no runs of its own is elided, because the elided copy is laid out with the
    // base font and colour alone.
    const bool plain = text.runs().isEmpty();
    for (int i = 0; i < lines.size(); ++i) {
        const LineInfo& line = lines[i];
        const bool last = i == lines.size() - 1;
        const int end = line.start + line.length;
        // The last kept line overflows when text remains after it or when it is wider than the
        // rect.
        const bool overflow = last && (end < content.size() || line.width > rect.width() + 0.5);
        if (plain && overflow && elide != Qt::ElideNone) {
            // The last visible line takes the rest of the text and is shortened with "…".
            QString rest = content.mid(line.start).replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString shown = QFontMetricsF(font).elidedText(rest, elide, rect.width());
            QTextLayout elided(shown, font);
            elided.setFormats(FontFallback::rangesFor(shown));
            elided.setTextOption(QTextOption(Qt::AlignLeft));
            elided.beginLayout();
            QTextLine only = elided.createLine();
            only.setLineWidth(1e7);
            elided.endLayout();
            painter.setPen(color);
            // The elided line is shifted so its baseline falls where the original line's baseline
            // would be.
            only.draw(
                &painter,
                QPointF(alignedX(rect, only.naturalTextWidth(), style.alignment), y + line.ascent - only.ascent()));
        } else {
            QTextLine textLine = layout.lineAt(i);
            // The line width is capped at the rect width, so an overlong line starts at the rect's
            // left edge under any alignment.
            const double x = alignedX(rect, std::min(line.width, rect.width()), style.alignment);
            painter.setPen(color);
            // Each line was positioned at its own offset while breaking, so that offset is taken
            // out and y places it instead.
            textLine.draw(&painter, QPointF(x, y - textLine.y()));
        }
        y += line.height;
    }
    painter.restore();
}

}  // namespace TextRenderer

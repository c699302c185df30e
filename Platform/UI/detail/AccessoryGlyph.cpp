/*
 * Draws the table cells' accessory marks as a view that takes no touches. The constructor sizes it
 * from sizeFor and picks each kind's default tint. drawContent paints the mark at fixed point
 * coordinates inside that size, and setColor changes the tint and asks for a redraw.
 */
#include "Platform/UI/detail/AccessoryGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>

namespace {

// The chevron and the check mark: one round-capped stroke through the points.
void strokeThrough(QPainter& p, const QColor& color, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    // The first point starts the path, and each later point adds a straight segment. Round caps
    // and joins soften the ends and the bend.
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

}  // namespace

AccessoryGlyph::AccessoryGlyph(Kind kind) : View(QRectF(QPointF(), sizeFor(kind))), _kind(kind)
{
    // The glyph itself takes no touches.
    setUserInteractionEnabled(false);
    switch (kind) {
    case Kind::Disclosure: _color = Color::rgb(199, 199, 204); break;
    case Kind::Checkmark:
    case Kind::Detail: _color = Color::rgb(0, 122, 255); break;
    case Kind::DeleteControl: _color = Color::rgb(255, 59, 48); break;
    }
}

QSizeF AccessoryGlyph::sizeFor(Kind kind)
{
    switch (kind) {
    case Kind::Disclosure: return {8, 13};
    case Kind::Checkmark: return {14, 11};
    case Kind::Detail: return {22, 22};
    case Kind::DeleteControl: return {22, 22};
    }
    // Reached only by a value outside the four kinds, which then gets an empty size.
    return {};
}

void AccessoryGlyph::setColor(const Color& color)
{
    _color = color;
    setNeedsDisplay();
}

void AccessoryGlyph::drawContent(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = _color.toQColor();
    switch (_kind) {
    // The points sit 1.5 inside the 8 x 13 box, so the 2-point stroke, 1 point on each side, stays
    // inside: the right tip reaches 7.5 and the bottom reaches 12.5.
    case Kind::Disclosure: strokeThrough(p, c, {{1.5, 1.5}, {6.5, 6.5}, {1.5, 11.5}}); break;
    case Kind::Checkmark: strokeThrough(p, c, {{1.5, 5.5}, {5, 9.5}, {12.5, 1.5}}); break;
    case Kind::Detail:
        p.setPen(QPen(c, 1.2));
        // The 1-point inset keeps the 1.2-point ring inside the 22-point square.
        p.drawEllipse(QRectF(1, 1, 20, 20));
        p.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 13));
        p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("i"));
        break;
    case Kind::DeleteControl:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(0, 0, 22, 22));
        p.setBrush(Qt::white);
        // The bar spans x 5 to 17, centred since 5 + 12 + 5 = 22, and y 10 to 12.2, near the
        // middle.
        p.drawRoundedRect(QRectF(5, 10, 12, 2.2), 1, 1);
        break;
    }
}

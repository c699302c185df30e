/*
 * Spreads the section titles evenly down the bar, centred vertically, and maps a touch's height
 * back to a title index. Each touch that begins or moves scrolls the owning table to that section.
 * A grey rounded backing shows while the finger is down. Placement is worked out on demand from
 * the height and the title count, so setting titles or a colour only needs a repaint.
 */
#include "Platform/UI/detail/TableIndexBar.h"

#include <QPainter>

#include "Platform/UI/Font.h"
#include "Platform/UI/TableView.h"

TableIndexBar::TableIndexBar(TableView* table) : _table(table) {}

void TableIndexBar::setTitles(const QStringList& titles)
{
    _titles = titles;
    setNeedsDisplay();
}

void TableIndexBar::setColor(const Color& color)
{
    _color = color;
    setNeedsDisplay();
}

double TableIndexBar::lineHeight() const
{
    if (_titles.isEmpty())
        return 0;
    // Each title gets at most 16 points, and less when that is needed to fit all titles inside 10
    // points of margin. For example, a 200-high bar with 26 titles gets (200 - 10) / 26 ≈ 7.3
    // points each.
    return std::min(16.0, (height() - 10) / _titles.size());
}

QPointF TableIndexBar::centerOfTitle(int index) const
{
    const double lh = lineHeight();
    const double top = (height() - lh * _titles.size()) / 2;
    return QPointF(width() / 2, top + lh * (index + 0.5));
}

int TableIndexBar::indexAt(double y) const
{
    const double lh = lineHeight();
    if (lh <= 0)
        return -1;
    const double top = (height() - lh * _titles.size()) / 2;
    // Points above or below the titles clamp to the first or last, so a drag past either end keeps
    // that end's section.
    return std::clamp(static_cast<int>((y - top) / lh), 0, static_cast<int>(_titles.size()) - 1);
}

bool TableIndexBar::gestureRecognizerShouldBegin(GestureRecognizer*)
{
    // Refusing here keeps the table's own recognizers from starting while the finger is on the
    // bar.
    return false;  // the table must not scroll under the finger on the index
}

void TableIndexBar::jump(const Touch& touch)
{
    _table->scrollToSectionIndex(indexAt(touch.locationInView(this).y()));
}

void TableIndexBar::touchesBegan(const Touch& touch)
{
    _touching = true;
    setNeedsDisplay();
    jump(touch);
}

void TableIndexBar::touchesMoved(const Touch& touch)
{
    jump(touch);
}

void TableIndexBar::touchesEnded(const Touch&)
{
    _touching = false;
    setNeedsDisplay();
}

void TableIndexBar::touchesCancelled(const Touch&)
{
    _touching = false;
    setNeedsDisplay();
}

void TableIndexBar::drawContent(QPainter& p)
{
    const QRectF b = bounds();
    if (_touching) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawRoundedRect(b.adjusted(2, 2, -2, -2), 8, 8);
    }
    p.setPen(_color.toQColor());
    p.setFont(Font::boldSystemFontOfSize(11).toQFont());
    const double lh = lineHeight();
    for (int i = 0; i < _titles.size(); ++i) {
        const QPointF c = centerOfTitle(i) + b.topLeft();
        p.drawText(QRectF(b.x(), c.y() - lh / 2, b.width(), lh), Qt::AlignCenter, _titles[i]);
    }
}

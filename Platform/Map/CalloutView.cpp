/*
 * Lays out, places and draws the bubble that stands over a selected pin. calloutPlacement centres
 * a callout of a given size above the pin's frame, keeps it inside the map's edge margins, then
 * moves it back just enough that its pointer stays over the pin without reaching the rounded
 * corners. showFor reads the title and subtitle from the pin's annotation, borrows the pin view's
 * accessory views as its own subviews and sizes itself around them. release gives those views back
 * to the pin, hidden, and showFor calls it first, so one callout serves one pin at a time.
 */
#include "Platform/Map/CalloutView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "Platform/UI/Font.h"

namespace {
constexpr double kPad = 8;
constexpr double kMaxWidth = 280;
constexpr double kGap = 6;
}  // namespace

CalloutPlacement calloutPlacement(const QRectF& pin, const QSizeF& size, double mapWidth)
{
    const double w = size.width();
    const double centre = pin.center().x();
    // The tail is 8 points either side of tailX, so tailX of at least 15 keeps its base clear of
    // the 7-point corner.
    const double lowest = CalloutView::kCorner + CalloutView::kTail;  // the pointer stays off the rounded corners
    // For a bubble narrower than 30 points, w - lowest falls below lowest; the max keeps the clamp
    // below from getting its bounds reversed.
    const double highest = std::max(lowest, w - lowest);
    double x = centre - w / 2;
    // A bubble wider than the map minus both margins is centred instead, so its overflow is split
    // evenly and clamp never gets bounds in the wrong order.
    if (w + 2 * kCalloutEdgeMargin <= mapWidth)
        x = std::clamp(x, kCalloutEdgeMargin, mapWidth - kCalloutEdgeMargin - w);
    else
        x = (mapWidth - w) / 2;
    // Example: w 200, map 320 wide, pin centre 10: x = -90 clamps to 4, tail = clamp(6, 15, 185) =
    // 15, and x becomes -5, past the margin.
    const double tail = std::clamp(centre - x, lowest, highest);
    // A pin right at the edge: the bubble goes as far as the pointer must to stay over it.
    x = centre - tail;
    // The height includes the tail, so the tip sits 2 points below the pin's top edge and overlaps
    // it.
    return {QPointF(x, pin.top() - size.height() + 2), tail};
}

CalloutView::CalloutView(MapView* map) : _map(map)
{
    setHidden(true);
}

void CalloutView::showFor(AnnotationView* view)
{
    // The previous pin gets its accessories back before this pin's are taken.
    release();
    _owner = view;
    auto annotation = view->annotation();
    _title = annotation ? annotation->title : QString();
    _subtitle = annotation ? annotation->subtitle : QString();
    _left = view->leftCalloutAccessoryView();
    _right = view->rightCalloutAccessoryView();

    const QFontMetricsF titleMetrics(Font::boldSystemFontOfSize(15).toQFont());
    const QFontMetricsF subMetrics(Font::systemFontOfSize(12).toQFont());
    // Body heights fit drawContent's rows: a single title centred in 40, or rows at 7–27 and 27–43
    // in 50.
    const double bodyHeight = _subtitle.isEmpty() ? 40 : 50;
    double textWidth = std::max(titleMetrics.horizontalAdvance(_title), subMetrics.horizontalAdvance(_subtitle));
    const double leftWidth = _left ? _left->width() + kGap : 0;
    const double rightWidth = _right ? _right->width() + kGap : 0;
    // The text gets the wider line plus a point, cut so the whole bubble stays within kMaxWidth;
    // drawContent elides what no longer fits.
    textWidth = std::min(textWidth + 1, kMaxWidth - 2 * kPad - leftWidth - rightWidth);
    // Example: no accessories and an empty title give 2·8 + 1 = 17, raised to the 60-point
    // minimum.
    const double width = std::max(60.0, 2 * kPad + leftWidth + textWidth + rightWidth);
    setSize(QSizeF(width, bodyHeight + kTail));
    // Centred until setTailX moves it.
    _tailX = width / 2;
    _textRect = QRectF(kPad + leftWidth, 0, textWidth, bodyHeight);
    // addSubview moves each accessory out of the pin view; release left them hidden, so they are
    // shown again here.
    for (View* accessory : {_left.data(), _right.data()}) {
        if (!accessory)
            continue;
        addSubview(accessory);
        accessory->setHidden(false);
    }
    // Accessories are centred on the body, not on body plus tail.
    if (_left)
        _left->setOrigin(QPointF(kPad, (bodyHeight - _left->height()) / 2));
    if (_right)
        _right->setOrigin(QPointF(width - kPad - _right->width(), (bodyHeight - _right->height()) / 2));
    setHidden(false);
    setNeedsDisplay();
}

void CalloutView::setTailX(double x)
{
    if (x == _tailX)
        return;
    _tailX = x;
    setNeedsDisplay();
}

void CalloutView::release()
{
    // The accessories go back only while the pin view still exists.
    for (View* accessory : {_left.data(), _right.data()}) {
        if (accessory && _owner) {
            _owner->addSubview(accessory);
            accessory->setHidden(true);
        }
    }
    _left = nullptr;
    _right = nullptr;
    _owner = nullptr;
    setHidden(true);
}

void CalloutView::tapped()
{
    if (_map)
        _map->calloutTapped();
}

void CalloutView::drawContent(QPainter& painter)
{
    // The half-point inset keeps the stroke inside the view; the body leaves kTail at the bottom
    // for the pointer.
    const QRectF body(0.5, 0.5, width() - 1, height() - kTail - 1);
    QPainterPath path;
    path.addRoundedRect(body, 7, 7);
    QPainterPath tail;
    const double cx = _tailX;
    // The tail's base starts a point inside the body so the union has no seam.
    tail.moveTo(cx - kTail, body.bottom() - 1);
    tail.lineTo(cx, height() - 0.5);
    tail.lineTo(cx + kTail, body.bottom() - 1);
    tail.closeSubpath();
    path = path.united(tail);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // A faint copy one point lower, drawn first, shows only as a shadow along the bottom.
    painter.drawPath(path.translated(0, 1));
    painter.setPen(QPen(QColor(190, 190, 190), 0.8));
    painter.setBrush(Qt::white);
    painter.drawPath(path);

    const QFont titleFont = Font::boldSystemFontOfSize(15).toQFont();
    const QFont subFont = Font::systemFontOfSize(12).toQFont();
    painter.setPen(QColor(30, 30, 30));
    if (_subtitle.isEmpty()) {
        painter.setFont(titleFont);
        painter.drawText(_textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(titleFont).elidedText(_title, Qt::ElideRight, _textRect.width()));
        return;
    }
    // Two rows, each elided to the text width.
    const QRectF top(_textRect.x(), 7, _textRect.width(), 20);
    const QRectF bottom(_textRect.x(), 27, _textRect.width(), 16);
    painter.setFont(titleFont);
    painter.drawText(top, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(titleFont).elidedText(_title, Qt::ElideRight, top.width()));
    painter.setFont(subFont);
    painter.setPen(QColor(110, 110, 110));
    painter.drawText(bottom, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(subFont).elidedText(_subtitle, Qt::ElideRight, bottom.width()));
}

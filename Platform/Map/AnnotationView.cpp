#include "Platform/Map/AnnotationView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Platform/Map/MapView.h"
#include "Platform/Map/PixelImage.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Screen.h"

AnnotationView::AnnotationView(std::shared_ptr<PointAnnotation> annotation, const QString& reuseIdentifier)
    : MapTapView(QRectF(QPointF(), defaultPinSize())), _annotation(std::move(annotation)), _reuseIdentifier(reuseIdentifier)
{
    // The default pin stands on its tip.
    _centerOffset = QPointF(0, -defaultPinSize().height() / 2);
    // Hundreds of pins move with every frame of a drag: the map draws them in one go.
    setDrawnBySuperview(true);
}

AnnotationView::~AnnotationView() = default;

void AnnotationView::setAnnotation(std::shared_ptr<PointAnnotation> annotation)
{
    _annotation = std::move(annotation);
    if (_map)
        _map->setNeedsLayout();
}

void AnnotationView::setImage(const Image& image)
{
    _image = image;
    _pixels = QImage();
    if (_image.isNull()) {
        setSize(defaultPinSize());
    } else {
        setSize(_image.size());
        if (_centerOffset == QPointF(0, -defaultPinSize().height() / 2))
            _centerOffset = QPointF();
    }
    setNeedsDisplay();
    if (_map)
        _map->setNeedsLayout();
}

void AnnotationView::setCenterOffset(const QPointF& offset)
{
    _centerOffset = offset;
    if (_map)
        _map->setNeedsLayout();
}

void AnnotationView::takeAccessory(View*& slot, View* view)
{
    if (slot == view)
        return;
    if (slot)
        slot->deleteLater();
    slot = view;
    if (view) {
        // Kept in the tree but out of sight until the callout shows it.
        addSubview(view);
        view->setHidden(true);
    }
}

void AnnotationView::setLeftCalloutAccessoryView(View* view)
{
    View* slot = _left;
    takeAccessory(slot, view);
    _left = slot;
}

void AnnotationView::setRightCalloutAccessoryView(View* view)
{
    View* slot = _right;
    takeAccessory(slot, view);
    _right = slot;
}

void AnnotationView::tapped()
{
    if (_map)
        _map->annotationViewTapped(this);
}

namespace {

// A pixel at least this opaque (of 255) is part of what the pin draws.
constexpr int kInkAlpha = 64;

// The kit's pin: a red drop with a white dot, its tip at the bottom centre. Drawn once per look
// at the screen's scale; every pin then only copies it.
QImage renderDefaultPin(bool selected)
{
    const QSizeF size = AnnotationView::defaultPinSize();
    const double scale = Screen::scale();
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const double w = size.width(), h = size.height();
    const double radius = w / 2 - 1;
    const QPointF c(w / 2, radius + 1);
    QPainterPath path;
    path.moveTo(w / 2, h - 0.5);
    path.cubicTo(w / 2 - radius * 0.35, h - radius * 1.1, c.x() - radius, c.y() + radius * 0.9, c.x() - radius, c.y());
    path.arcTo(QRectF(c.x() - radius, c.y() - radius, radius * 2, radius * 2), 180, -180);
    path.cubicTo(c.x() + radius, c.y() + radius * 0.9, w / 2 + radius * 0.35, h - radius * 1.1, w / 2, h - 0.5);
    painter.setPen(QPen(QColor(150, 20, 20), 1));
    painter.setBrush(selected ? QColor(235, 70, 50) : QColor(220, 45, 40));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(c, radius * 0.38, radius * 0.38);
    return image;
}

}  // namespace

const QImage& AnnotationView::devicePixels() const
{
    if (_image.isNull()) {
        static const QImage normal = renderDefaultPin(false);
        static const QImage selected = renderDefaultPin(true);
        return _selected ? selected : normal;
    }
    const double scale = Screen::scale();
    if (_pixels.isNull() || _pixelsScale != scale) {
        // An SVG is rendered here once, not on every frame; a picture is scaled here once.
        _pixels = _image.toQImage(scale).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        _pixels.setDevicePixelRatio(1);
        _pixelsScale = scale;
    }
    return _pixels;
}

bool AnnotationView::pointInside(const QPointF& point) const
{
    const QRectF box = bounds();
    if (box.isEmpty() || !box.contains(point))
        return false;
    // Looked up in the pixels the pin is drawn with (a pin sized by hand stretches them).
    const QImage& pixels = devicePixels();
    if (pixels.isNull())
        return false;
    const int x = std::clamp(int((point.x() - box.left()) * pixels.width() / box.width()), 0, pixels.width() - 1);
    const int y = std::clamp(int((point.y() - box.top()) * pixels.height() / box.height()), 0, pixels.height() - 1);
    // The soft fringe of an edge is not the pin: it only smooths the outline.
    return qAlpha(pixels.pixel(x, y)) >= kInkAlpha;
}

void AnnotationView::drawContent(QPainter& painter)
{
    if (!_image.isNull() && size() != _image.size()) {
        _image.draw(painter, bounds());  // sized by hand: stretched by the image's caps
        return;
    }
    drawImagePixelAligned(painter, bounds(), devicePixels());
}

bool AnnotationView::defaultIsAccessibilityElement() const
{
    return true;
}

QString AnnotationView::defaultAccessibilityLabel() const
{
    return _annotation ? _annotation->title.simplified() : QString();
}

unsigned AnnotationView::defaultAccessibilityTraits() const
{
    return AccessibilityTraitButton | (_selected ? AccessibilityTraitSelected : 0u);
}

QPointF AnnotationView::accessibilityActivationPoint() const
{
    return convertPointToView(markRect().center(), nullptr);
}

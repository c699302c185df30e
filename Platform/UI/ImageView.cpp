/*
 * Draws one image inside a view's bounds according to a content mode, and loads images by address.
 * The helper placed turns the bounds, image size and mode into the rectangle to draw. showImage
 * stores the image, asks it to pre-scale to that size and schedules a redraw. Every setImage and
 * setImageWithURL bumps a request counter, and a loader answer is shown only while its counter is
 * still current.
 */
#include "Platform/UI/ImageView.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "Platform/UI/ImageLoader.h"

namespace {

// Example: a 40×40 image in 100×50 bounds gets scale 1.25 for fit (50×50 at x 25) and 2.5 for fill
// (100×100 at y -25, cut by the clip in drawContent). Modes that do not scale keep the natural
// size, start centred, then snap to the named edges.
QRectF placed(const QRectF& bounds, const QSizeF& size, ContentMode mode)
{
    // An empty size would divide by zero below, so the image simply fills the bounds.
    if (size.isEmpty())
        return bounds;
    double w = size.width(), h = size.height();
    switch (mode) {
    case ContentMode::ScaleToFill: return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const double sx = bounds.width() / w, sy = bounds.height() / h;
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        w *= s;
        h *= s;
        return QRectF(bounds.center().x() - w / 2, bounds.center().y() - h / 2, w, h);
    }
    default: break;
    }
    double x = bounds.center().x() - w / 2, y = bounds.center().y() - h / 2;
    if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft)
        x = bounds.left();
    if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
        x = bounds.right() - w;
    if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
        y = bounds.top();
    if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight)
        y = bounds.bottom() - h;
    return QRectF(x, y, w, h);
}

}  // namespace

ImageView::ImageView(const QRectF& frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image) : View(QRectF(QPointF(0, 0), image.size())), _image(image)
{
    setUserInteractionEnabled(false);
}

void ImageView::setImage(const Image& image)
{
    // A picture set by hand replaces any still on its way (a reused cell shows its own).
    ++_imageRequest;
    _imageURL.clear();
    showImage(image);
}

void ImageView::showImage(const Image& image)
{
    _image = image;
    // A picture still decoding is scaled to the size it shows at on its worker thread.
    if (_image.capInsets().isZero())
        _image.prepareToDraw(placed(bounds(), _image.size(), _contentMode).size() * widget()->devicePixelRatioF());
    setNeedsDisplay();
}

void ImageView::setImageWithURL(const QUrl& url)
{
    _imageURL = url;
    // The counter is bumped even for an address that is not loaded, so an empty or refused address
    // still drops any answer on its way, while the image already shown stays.
    const quint64 request = ++_imageRequest;
    if (!ImageLoader::isLoadableURL(url))
        return;
    QPointer<ImageView> self(this);
    ImageLoader::shared().loadImage(url, this, [self, request](const Image& image) {
        // Only the latest address of a view still there; a failure leaves what it shows.
        if (self && self->_imageRequest == request && !image.isNull())
            self->showImage(image);
    });
}

void ImageView::setHighlightedImage(const Image& image)
{
    _highlightedImage = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    _highlighted = highlighted;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode)
{
    _contentMode = mode;
    setNeedsDisplay();
}

void ImageView::setDimmed(bool dimmed)
{
    if (_dimmed == dimmed)
        return;
    _dimmed = dimmed;
    setNeedsDisplay();
}

Image ImageView::currentImage() const
{
    return _highlighted && !_highlightedImage.isNull() ? _highlightedImage : _image;
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const
{
    return currentImage().isNull() ? QSizeF(0, 0) : currentImage().size();
}

void ImageView::drawContent(QPainter& painter)
{
    const Image image = currentImage();
    if (image.isNull())
        return;
    const bool stretch = !image.capInsets().isZero();
    const QRectF target = stretch ? bounds() : placed(bounds(), image.size(), _contentMode);
    painter.save();
    // The drawing is clipped whenever the rectangle may stick out. Fill always overflows on one
    // side, and fixed-size modes overflow when the image is larger than the bounds.
    if (_contentMode == ContentMode::ScaleAspectFill || (!stretch && _contentMode != ContentMode::ScaleToFill))
        painter.setClipRect(bounds(), Qt::IntersectClip);
    image.draw(painter, target, 1.0, _dimmed);
    painter.restore();
}

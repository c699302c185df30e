/*
 * Keeps an image view at the label's left edge, centred vertically, and draws the text after it.
 * Setting the image or the text, or a new frame once the image view exists, places the image view
 * again. drawTextInRect shifts the text right by the image's width plus 5.
 */
#include "Classes/Widget/ImageLabel.h"

#include "Platform/UI/ImageView.h"

ImageLabel::ImageLabel(const QRectF& frame) : Label(frame) {}

void ImageLabel::setImage(const Image& image)
{
    _image = image;
    repositionTextAndImage();
}

void ImageLabel::setText(const QString& text)
{
    Label::setText(text);
    repositionTextAndImage();
}

void ImageLabel::setFrame(const QRectF& frame)
{
    Label::setFrame(frame);
    // A frame set before any image or text, as the constructor does, creates no image view;
    // setImage or setText makes it.
    if (_imageView)
        repositionTextAndImage();
}

void ImageLabel::repositionTextAndImage()
{
    if (!_imageView) {
        _imageView = new ImageView();
        addSubview(_imageView);
    }
    _imageView->setImage(_image);
    const QSizeF size = _image.size();
    // In a 44-point label a 16-point image sits at y (44 - 16) / 2 = 14.
    _imageView->setFrame(QRectF(0, (height() - size.height()) / 2, size.width(), size.height()));
    setNeedsDisplay();
}

QRectF ImageLabel::textRect(const QRectF& bounds, const Image& image)
{
    const double shift = image.width() + 5;
    return bounds.adjusted(shift, 0, 0, 0);
}

void ImageLabel::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    Label::drawTextInRect(painter, textRect(rect, _image));
}

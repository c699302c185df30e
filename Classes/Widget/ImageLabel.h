#pragma once

#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"

class ImageView;

// A label with a small image before its text: the image sits at the left edge, centred
// vertically, and the text starts 5 points after it.
class ImageLabel : public Label {
    Q_OBJECT
public:
    explicit ImageLabel(const QRectF& frame = QRectF());

    Image image() const { return _image; }
    void setImage(const Image& image);
    void setText(const QString& text);
    ImageView* imageView() const { return _imageView; }

    // Where the text goes in a label of the given bounds.
    static QRectF textRect(const QRectF& bounds, const Image& image);

    void setFrame(const QRectF& frame) override;

protected:
    void drawTextInRect(QPainter& painter, const QRectF& rect) override;

private:
    void repositionTextAndImage();

    Image _image;
    ImageView* _imageView = nullptr;
};

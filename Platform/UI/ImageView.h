#pragma once

#include <QUrl>

#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Shows an image; a stretchable image stretches by its caps. No touches by default.
class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(const QRectF& frame = QRectF());
    // Sized to the image, at (0, 0).
    explicit ImageView(const Image& image);

    Image image() const { return _image; }
    void setImage(const Image& image);
    Image highlightedImage() const { return _highlightedImage; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);
    ContentMode contentMode() const { return _contentMode; }
    void setContentMode(ContentMode mode);
    // Shows the picture at `url` (http or https) once the shared ImageLoader has it; until then,
    // and for good when it cannot be had, the view keeps the image it has. The latest call
    // wins: a picture still on its way is dropped by a later address, an empty one (which only
    // forgets) or a setImage.
    void setImageWithURL(const QUrl& url);
    // The address last asked for.
    QUrl imageURL() const { return _imageURL; }

    // Darkens the image (a pressed button without a pressed image).
    void setDimmed(bool dimmed);

    // The image drawn now (the highlighted one when highlighted and set).
    Image currentImage() const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    bool defaultIsAccessibilityElement() const override;
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;

    void drawContent(QPainter& painter) override;

private:
    void showImage(const Image& image);

    Image _image;
    QUrl _imageURL;
    quint64 _imageRequest = 0;
    Image _highlightedImage;
    bool _highlighted = false;
    bool _dimmed = false;
    ContentMode _contentMode = ContentMode::ScaleToFill;
};

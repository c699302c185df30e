#pragma once

#include <QSizeF>
#include <QString>
#include <memory>

#include "Platform/UI/Geometry.h"

class QPainter;
class QImage;

// An image, by name from the app's resources or from a file. A value type: copies share the
// pixels. An image may carry cap insets, then it stretches only its middle when drawn larger.
class Image {
public:
    Image() = default;

    // "icon_back_n.png", "icon_back_n" and "icon_back_n@2x.png" all name the same image. Looked up
    // in Resources/images/ then Resources/, as SVG, then @2x PNG, then PNG (and JPEG). A missing
    // image gives a null Image.
    static Image named(const QString& name);
    // An image file on disk (a stored download). Its scale is 2 when the name holds "@2x". A
    // full-screen picture decodes on a worker thread; drawing it first waits for its pixels.
    static Image fromFile(const QString& path);
    // The same; a full-screen picture first looks in `cacheFile` for its pixels as they were
    // last drawn (see DrawnPictureCache), and decodes its file only when they are not there.
    static Image fromFile(const QString& path, const QString& cacheFile);
    static Image fromQImage(const QImage& image, double scale, const QString& name = QString());

    bool isNull() const { return !_d; }
    // The name it was asked for without ".png" or "@2x" ("icon_back_n"); the file name for a file.
    QString name() const;
    QSizeF size() const;  // in points
    double width() const { return size().width(); }
    double height() const { return size().height(); }

    // Stretchable copies. The caps keep their size; the rest stretches.
    Image resizableImageWithCapInsets(const EdgeInsets& caps) const;
    Image stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const;
    EdgeInsets capInsets() const;
    // The picture turned clockwise by `degrees` about its centre, on a canvas of the same size
    // (corners that leave it are cut off). Keeps the name; drops cap insets.
    Image imageRotatedByDegrees(double degrees) const;

    // Draws the image into the rectangle (points), stretching by the caps when it has them.
    // Darkened: the pressed look of a button without a pressed image.
    void draw(QPainter& painter, const QRectF& target, double opacity = 1.0, bool darkened = false) const;
    // The image rendered at `scale` pixels per point.
    QImage toQImage(double scale = 2.0) const;
    // Tells a picture still decoding on its worker thread the size in device pixels it is going
    // to be drawn at: it is scaled there too, and drawing it then is a copy. Nothing else changes.
    void prepareToDraw(const QSizeF& devicePixels) const;
    // For a picture made with a cache file: keeps its pixels at the size it was last drawn at in
    // that file (on a worker thread), unless they came from there. Nothing for any other image.
    void saveDrawnPixels() const;

    bool operator==(const Image& other) const { return _d == other._d && capInsets() == other.capInsets(); }

private:
    struct Data;
    void drawRaster(QPainter& painter, const QRectF& target) const;
    std::shared_ptr<const Data> _d;
    EdgeInsets _caps;
    bool _resizable = false;
};

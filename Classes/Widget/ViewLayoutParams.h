#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class Image;
class ImageView;
class View;

// Placing a child in its parent by a two-digit code, and a few helpers around adding views.
//
// Codes (W, H the parent's size; w, h the child's, kept; p the padding; "current" keeps the
// child's own coordinate):
//   11 centred                        x (W - w) / 2   y (H - h) / 2
//   21 centred vertically             x current       y (H - h) / 2
//   31 centred horizontally           x (W - w) / 2   y current
//   41 at the left edge plus p        x p             y current
//   51 at the right edge minus p      x W - w - p     y current
//   61 at the top edge plus p         x current       y p
//   71 at the bottom edge minus p     x current       y H - h - p
//   anything else leaves the child where it is.
namespace ViewLayoutParams {

enum Code {
    Center = 11,
    CenterVertical = 21,
    CenterHorizontal = 31,
    AlignLeft = 41,
    AlignRight = 51,
    AlignTop = 61,
    AlignBottom = 71,
};

// The child's frame once placed by the code in a parent of the given size.
QRectF placedFrame(const QSizeF& parentSize, const QRectF& childFrame, int code, double padding = 0);

// Places the child by the code, then adds it to the parent.
void addSubview(View* parent, View* child, int code, double padding = 0);
// Adds each view in list order.
void addSubviews(View* parent, const QList<View*>& views);
// The image view shows the image at (x, y) in the image's own size.
void addImage(ImageView* imageView, const Image& image, double x = 0, double y = 0);

}  // namespace ViewLayoutParams

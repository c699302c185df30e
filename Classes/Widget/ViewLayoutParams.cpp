/*
 * Computes a child's frame from a placement code and a padding, and offers small helpers that add
 * views or size an image view to its image.
 */
#include "Classes/Widget/ViewLayoutParams.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

namespace ViewLayoutParams {

QRectF placedFrame(const QSizeF& parentSize, const QRectF& childFrame, int code, double padding)
{
    const double W = parentSize.width();
    const double H = parentSize.height();
    const double w = childFrame.width();
    const double h = childFrame.height();
    double x = childFrame.x();
    double y = childFrame.y();
    // Example: parent 320 by 480, child 100 by 40, padding 10: Center gives (110, 220) and
    // AlignRight gives x 210; a child wider than its parent gets a negative x and overhangs both
    // sides.
    switch (code) {
    case Center:
        x = (W - w) / 2;
        y = (H - h) / 2;
        break;
    case CenterVertical:
        y = (H - h) / 2;
        break;
    case CenterHorizontal:
        x = (W - w) / 2;
        break;
    case AlignLeft:
        x = padding;
        break;
    case AlignRight:
        x = W - w - padding;
        break;
    case AlignTop:
        y = padding;
        break;
    case AlignBottom:
        y = H - h - padding;
        break;
    default:
        break;
    }
    return QRectF(x, y, w, h);
}

void addSubview(View* parent, View* child, int code, double padding)
{
    if (!parent || !child)
        return;
    // Placement reads the parent's current size, so the parent must already have its size when
    // children are added.
    child->setFrame(placedFrame(parent->frame().size(), child->frame(), code, padding));
    parent->addSubview(child);
}

void addSubviews(View* parent, const QList<View*>& views)
{
    if (!parent)
        return;
    for (View* view : views)
        if (view)
            parent->addSubview(view);
}

void addImage(ImageView* imageView, const Image& image, double x, double y)
{
    if (!imageView)
        return;
    imageView->setFrame(QRectF(QPointF(x, y), image.size()));
    imageView->setImage(image);
}

}  // namespace ViewLayoutParams

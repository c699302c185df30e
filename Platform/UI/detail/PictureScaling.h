#pragma once

#include <QImage>
#include <QSize>

namespace PictureScaling {

// `source` at `size`, smoothly, for drawing pixel for pixel. A 32-bit picture (RGB32 or
// premultiplied ARGB32) taken to exactly half its width and height, as a @2x picture is on a
// screen of one pixel a point, gets each pixel as the rounded mean of the 2 × 2 block it stands
// for, on the calling thread: within one level of what Qt's smooth scale gives, which hands a
// large picture to the shared thread pool and on a busy machine waits there for free threads.
// Any other case is Qt's smooth scale.
QImage scaled(const QImage& source, const QSize& size);

}  // namespace PictureScaling

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A picture's pixels kept as they were last drawn (already scaled to the size they show at), so
// that the next launch reads them instead of decoding and scaling the picture's file again.
// One cache file holds one picture: a small header naming the source file (its path, size and
// modification time), the pixels' size and form, a checksum, then the pixels as they lie in
// memory. Anything that does not match (another source file, a changed one, another version,
// another size, a short or damaged file) reads as nothing, and the caller decodes the source.
namespace DrawnPictureCache {

// The pixels kept in `cacheFile` for the file at `source`; a null image when there are none
// that fit. With a valid `size`, pixels of any other size are none either.
QImage read(const QString& cacheFile, const QString& source, const QSize& size = QSize());

// Keeps `pixels` (32-bit RGB or premultiplied ARGB) for the file at `source` as it is now.
// The file is replaced whole or not at all; false when it could not be written.
bool write(const QString& cacheFile, const QString& source, const QImage& pixels);

}  // namespace DrawnPictureCache

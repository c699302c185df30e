/*
 * Stores one picture's pixels in a single file and reads them back only when every recorded fact
 * still holds. write fills a Header from the source file's size and modification time and the
 * image's dimensions, format and checksum, then writes the header, the padded path and the raw
 * rows through a save file. read gathers the same facts from the source and the stored header and
 * rejects the file at the first mismatch. Only after that does it read the pixels and check their
 * checksum. Both sides rely on padded, checksum and isKeptFormat giving the same answers.
 */
#include "Platform/UI/DrawnPictureCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace {

// "KVDP", then the layout's version: a file of another layout reads as nothing.
constexpr quint32 kMagic = 0x5044564bu;
constexpr quint32 kVersion = 1;
// These limits are checked on read before any size is computed from the header, so a damaged
// header cannot ask for a huge path or pixel buffer.
constexpr qint64 kMaxPathBytes = 4096;
constexpr int kMaxSide = 8192;

// The fixed part of the header; the source's path (UTF-8) follows, padded to 16 bytes, then
// the pixels, row after row without gaps.
struct Header {
    quint32 magic;
    quint32 version;
    qint64 sourceSize;
    qint64 sourceModified;  // ms since the epoch
    quint32 pathBytes;
    quint32 format;  // QImage::Format
    qint32 width;
    qint32 height;
    quint64 checksum;  // of the pixels
};
// The fields pack to 48 bytes with no gaps, and the struct is written and read as raw bytes, so
// this layout is the file's layout.
static_assert(sizeof(Header) == 48);

qint64 padded(qint64 bytes)
{
    // Rounds up to a multiple of 16: 5 bytes take 16, 16 take 16, 17 take 32 and 0 takes 0.
    return (bytes + 15) / 16 * 16;
}

// A fast 64-bit checksum of the pixels in four lanes: a damaged file is caught, at a fraction
// of what decoding the picture costs.
quint64 checksum(const uchar* data, qint64 bytes)
{
    quint64 lane[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
    constexpr quint64 kPrime = 0x100000001b3ull;
    qint64 at = 0;
    // Whole 32-byte blocks feed the four lanes eight bytes each; a 40-byte buffer runs this loop
    // once and leaves 8 bytes for the tail loop below.
    for (; at + 32 <= bytes; at += 32) {
        for (int i = 0; i < 4; ++i) {
            quint64 word;
            std::memcpy(&word, data + at + 8 * i, 8);
            lane[i] = (lane[i] ^ word) * kPrime;
        }
    }
    quint64 sum = lane[0] ^ (lane[1] << 1) ^ (lane[2] << 2) ^ (lane[3] << 3);
    for (; at < bytes; ++at)
        sum = (sum ^ data[at]) * kPrime;
    return sum ^ quint64(bytes);
}

bool sourceIdentity(const QString& source, qint64* size, qint64* modified)
{
    const QFileInfo info(source);
    // A missing source, or a folder in its place, makes both read and write fail, so pixels are
    // never kept or returned without a source to compare against.
    if (!info.isFile())
        return false;
    *size = info.size();
    *modified = info.lastModified().toMSecsSinceEpoch();
    return true;
}

bool isKeptFormat(quint32 format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

namespace DrawnPictureCache {

QImage read(const QString& cacheFile, const QString& source, const QSize& size)
{
    qint64 sourceSize = 0, sourceModified = 0;
    if (!sourceIdentity(source, &sourceSize, &sourceModified))
        return {};
    QFile file(cacheFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    Header header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return {};
    // A source whose size or modification time (in milliseconds) differs from the recorded one
    // reads as nothing, as does an unknown format or an out-of-range side.
    if (header.magic != kMagic || header.version != kVersion || header.sourceSize != sourceSize
        || header.sourceModified != sourceModified || !isKeptFormat(header.format) || header.width <= 0
        || header.height <= 0 || header.width > kMaxSide || header.height > kMaxSide
        || header.pathBytes > kMaxPathBytes)
        return {};
    if (size.isValid() && size != QSize(header.width, header.height))
        return {};
    const QByteArray path = source.toUtf8();
    const qint64 pathSpace = padded(header.pathBytes);
    // This is checked before the total size, so the padded path space computed above is known to
    // belong to this source's path.
    if (qint64(header.pathBytes) != path.size())
        return {};
    const qint64 rowBytes = qint64(header.width) * 4;
    const qint64 pixelBytes = rowBytes * header.height;
    // The file must hold exactly the header, the padded path and the pixels. A 100 x 50 picture
    // with a 20-byte path needs 48 + 32 + 20000 = 20080 bytes, so a truncated or extended file is
    // refused before anything more is read.
    if (file.size() != qint64(sizeof header) + pathSpace + pixelBytes)
        return {};
    const QByteArray storedPath = file.read(pathSpace);
    // Only the path's own bytes are compared; the zero padding after them is not.
    if (storedPath.size() != pathSpace || storedPath.left(path.size()) != path)
        return {};
    QImage pixels(header.width, header.height, QImage::Format(header.format));
    // The rows are read as one block, so the image must have no gap between rows, at 4 bytes per
    // pixel.
    if (pixels.isNull() || pixels.bytesPerLine() != rowBytes)
        return {};
    if (file.read(reinterpret_cast<char*>(pixels.bits()), pixelBytes) != pixelBytes)
        return {};
    if (checksum(pixels.constBits(), pixelBytes) != header.checksum)
        return {};
    return pixels;
}

bool write(const QString& cacheFile, const QString& source, const QImage& pixels)
{
    Header header{};
    // These are the same limits and formats that read accepts, so a file written here can be read
    // back. An image with padded rows is refused because its bits are written as one block.
    if (pixels.isNull() || !isKeptFormat(pixels.format()) || pixels.width() > kMaxSide
        || pixels.height() > kMaxSide || pixels.bytesPerLine() != qsizetype(pixels.width()) * 4
        || !sourceIdentity(source, &header.sourceSize, &header.sourceModified))
        return false;
    const QByteArray path = source.toUtf8();
    if (path.size() > kMaxPathBytes)
        return false;
    header.magic = kMagic;
    header.version = kVersion;
    header.pathBytes = quint32(path.size());
    header.format = quint32(pixels.format());
    header.width = pixels.width();
    header.height = pixels.height();
    const qint64 pixelBytes = qint64(pixels.bytesPerLine()) * pixels.height();
    header.checksum = checksum(pixels.constBits(), pixelBytes);

    QDir().mkpath(QFileInfo(cacheFile).absolutePath());
    // QSaveFile writes to a temporary file and replaces cacheFile only on commit, so a reader
    // never sees a half-written file, and a failed write makes commit return false.
    QSaveFile file(cacheFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray pathSpace = path;
    pathSpace.resize(padded(path.size()), '\0');
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file.write(pathSpace);
    file.write(reinterpret_cast<const char*>(pixels.constBits()), pixelBytes);
    return file.commit();
}

}  // namespace DrawnPictureCache

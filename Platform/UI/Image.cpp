#include "Platform/UI/Image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>
#include <cmath>

#include "Platform/Core/AppResources.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/UI/DrawnPictureCache.h"
#include "Platform/UI/detail/PictureScaling.h"

struct Image::Data {
    QString name;
    QSizeF size;
    std::shared_ptr<QSvgRenderer> svg;
    double scale = 1;
    mutable QImage svgRaster;
    mutable QMutex mutex;

    // For bitmaps: the pixels, waiting for a decode still under way. Pixels that came from the
    // drawn-picture cache at another size than the file's are not the whole picture: the file
    // is decoded then, here.
    const QImage& pixels() const
    {
        takeDecoded();
        QMutexLocker lock(&pixelMutex);
        if (raster.isNull() && !sized.isNull() && !path.isEmpty())
            raster = decodedFile(path);
        return raster;
    }
    // The pixels already scaled to the size asked for while they were decoding (or as they were
    // kept in the cache), if any.
    QImage sizedPixels() const
    {
        takeDecoded();
        QMutexLocker lock(&pixelMutex);
        return sized;
    }
    void setPixels(const QImage& image) { raster = image; }
    void sharePixelsOf(const Data& other)
    {
        QMutexLocker lock(&other.pixelMutex);
        path = other.path;
        cacheFile = other.cacheFile;
        raster = other.raster;
        sized = other.sized;
        fromCache = other.fromCache;
        job = other.job;
    }
    void decodeInBackground(const QString& file, const QSize& filePixels, const QString& cache);
    void askForSize(const QSize& devicePixels) const;
    void noteDrawnAt(const QSize& devicePixels) const
    {
        QMutexLocker lock(&pixelMutex);
        drawnSize = devicePixels;
    }
    void saveDrawnPixels() const;

    // The file a big picture decodes from, and where its pixels as drawn are kept.
    QString path;
    QString cacheFile;

private:
    static QImage decodedFile(const QString& file);
    void takeDecoded() const
    {
        QMutexLocker lock(&pixelMutex);
        if (job) {
            const Decoded done = job->result();
            raster = done.full;
            sized = done.sized;
            fromCache = done.fromCache;
            job.reset();
        }
    }

    struct Decoded {
        QImage full;
        QImage sized;  // at the size asked for while it decoded, or as kept in the cache
        bool fromCache = false;
    };
    // A decode handed to a worker thread. Whoever comes first runs it: the worker, or a caller
    // that needs the pixels before any worker was free (on a busy machine the caller does not
    // wait for one).
    class DecodeJob {
    public:
        DecodeJob(const QString& path, const QSize& filePixels, const QString& cacheFile)
            : _path(path), _filePixels(filePixels), _cacheFile(cacheFile)
        {
        }
        static void start(const std::shared_ptr<DecodeJob>& job)
        {
            job->_work = Dispatch::PendingJob([job] { job->_decoded = job->decode(); });
        }
        Decoded result()
        {
            _work.wait();
            return _decoded;
        }
        void askForSize(const QSize& devicePixels)
        {
            QMutexLocker lock(&_mutex);
            _wanted = devicePixels;
        }

    private:
        Decoded decode();

        QString _path;
        QSize _filePixels;
        QString _cacheFile;
        QMutex _mutex;
        QSize _wanted;
        Dispatch::PendingJob _work;
        Decoded _decoded;
    };

    mutable QMutex pixelMutex;
    mutable QImage raster;
    mutable QImage sized;
    mutable bool fromCache = false;
    mutable QSize drawnSize;  // in device pixels, when it was last drawn whole
    mutable std::shared_ptr<DecodeJob> job;
};

namespace {

QString baseName(QString name)
{
    for (const char* ext : {".png", ".PNG", ".jpg", ".jpeg", ".svg"}) {
        if (name.endsWith(QLatin1String(ext))) {
            name.chop(static_cast<int>(qstrlen(ext)));
            break;
        }
    }
    if (name.endsWith(QLatin1String("@2x")))
        name.chop(3);
    return name;
}

QString findFile(const QString& base)
{
    const QString root = AppResources::resourcesPath();
    for (const QString& dir : {QStringLiteral("images"), QString()}) {
        const QDir folder(dir.isEmpty() ? root : QDir(root).filePath(dir));
        for (const char* suffix : {".svg", "@2x.png", ".png", "@2x.jpg", ".jpg"}) {
            const QString path = folder.filePath(base + QLatin1String(suffix));
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return {};
}

// From this many pixels up (a full-screen picture) a file is decoded on a worker thread: the
// caller gets the image's size at once and the pixels wait until it is first drawn, so a
// launch goes on laying out its screen while the splash picture decodes.
constexpr qint64 kBackgroundDecodePixels = 512 * 512;

// The pixel size a PNG file states in its header, read without the image plugins: their first
// use scans every plugin installed, which the launch leaves to the decoding thread. Invalid
// for anything that is not a PNG.
QSize pngSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)) || head.mid(12, 4) != "IHDR")
        return {};
    auto bigEndian = [&head](int at) {
        return (quint32(uchar(head[at])) << 24) | (quint32(uchar(head[at + 1])) << 16)
            | (quint32(uchar(head[at + 2])) << 8) | quint32(uchar(head[at + 3]));
    };
    const quint32 width = bigEndian(16), height = bigEndian(20);
    if (width == 0 || height == 0 || width > 32768 || height > 32768)
        return {};
    return QSize(int(width), int(height));
}

}  // namespace

// A PNG file (as pngSize found it), read as one: no other format's plugin is asked about it (or
// loaded for it). An opaque picture keeps its 32-bit RGB form, which draws as fast as a
// premultiplied one; the others are premultiplied once here.
QImage Image::Data::decodedFile(const QString& file)
{
    QImageReader reader(file, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    QImage raster = reader.read();
    if (!raster.isNull() && raster.format() != QImage::Format_RGB32)
        raster = raster.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return raster;
}

Image::Data::Decoded Image::Data::DecodeJob::decode()
{
    Decoded done;
    QSize wanted;
    {
        QMutexLocker lock(&_mutex);
        wanted = _wanted;
    }
    // The pixels as they were last drawn, when the file is still the one they came from (and
    // they are of the size asked for, if one was asked for already).
    if (!_cacheFile.isEmpty()) {
        done.sized = DrawnPictureCache::read(_cacheFile, _path, wanted.isEmpty() ? QSize() : wanted);
        if (!done.sized.isNull()) {
            done.fromCache = true;
            if (done.sized.size() == _filePixels)
                done.full = done.sized;
            return done;
        }
    }
    done.full = decodedFile(_path);
    {
        QMutexLocker lock(&_mutex);
        wanted = _wanted;
    }
    // Scaled here, the picture is only copied when it is first drawn.
    if (!done.full.isNull() && !wanted.isEmpty() && wanted != done.full.size())
        done.sized = PictureScaling::scaled(done.full, wanted);
    return done;
}

void Image::Data::decodeInBackground(const QString& file, const QSize& filePixels, const QString& cache)
{
    path = file;
    cacheFile = cache;
    job = std::make_shared<DecodeJob>(file, filePixels, cache);
    DecodeJob::start(job);
}

void Image::Data::saveDrawnPixels() const
{
    if (cacheFile.isEmpty())
        return;
    QSize drawn;
    {
        QMutexLocker lock(&pixelMutex);
        drawn = drawnSize;
    }
    if (drawn.isEmpty())
        return;
    const QImage kept = sizedPixels();
    bool keptAlready = false;
    {
        QMutexLocker lock(&pixelMutex);
        keptAlready = fromCache && kept.size() == drawn;
    }
    if (keptAlready)
        return;
    const QImage source = kept.size() == drawn ? kept : pixels();
    if (source.isNull())
        return;
    // Scaled and written on a worker thread: the screen showing it goes on meanwhile.
    QThreadPool::globalInstance()->start([source, drawn, file = path, cache = cacheFile] {
        QImage pixels = source.size() == drawn ? source : PictureScaling::scaled(source, drawn);
        if (pixels.format() != QImage::Format_RGB32)
            pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        DrawnPictureCache::write(cache, file, pixels);
    });
}

void Image::saveDrawnPixels() const
{
    if (_d && !_d->svg)
        _d->saveDrawnPixels();
}

void Image::Data::askForSize(const QSize& devicePixels) const
{
    QMutexLocker lock(&pixelMutex);
    if (job)
        job->askForSize(devicePixels);
}

void Image::prepareToDraw(const QSizeF& devicePixels) const
{
    if (_d && !_d->svg && !_resizable)
        _d->askForSize(devicePixels.toSize());
}

Image Image::named(const QString& name)
{
    static QMutex cacheMutex;
    static QHash<QString, Image> cache;
    const QString base = baseName(name.trimmed());
    if (base.isEmpty() || base.contains(QLatin1String("..")))
        return {};
    {
        QMutexLocker lock(&cacheMutex);
        auto it = cache.constFind(base);
        if (it != cache.constEnd())
            return *it;
    }
    const QString path = findFile(base);
    Image image;
    if (path.endsWith(QLatin1String(".svg"))) {
        auto renderer = std::make_shared<QSvgRenderer>(path);
        if (renderer->isValid()) {
            auto d = std::make_shared<Data>();
            d->name = base;
            d->svg = renderer;
            d->size = renderer->viewBoxF().size();
            d->scale = 1;
            image._d = d;
        }
    } else if (!path.isEmpty()) {
        image = fromFile(path);
        if (!image.isNull()) {
            auto d = std::make_shared<Data>();
            d->name = base;
            d->sharePixelsOf(*image._d);
            d->scale = image._d->scale;
            d->size = image._d->size;
            image._d = d;
        }
    }
    if (!image.isNull()) {
        QMutexLocker lock(&cacheMutex);
        cache.insert(base, image);
    }
    return image;
}

Image Image::fromFile(const QString& path)
{
    return fromFile(path, QString());
}

Image Image::fromFile(const QString& path, const QString& cacheFile)
{
    const double scale = QFileInfo(path).fileName().contains(QLatin1String("@2x")) ? 2.0 : 1.0;
    const QSize pixels = pngSize(path);
    if (pixels.isValid() && qint64(pixels.width()) * pixels.height() >= kBackgroundDecodePixels) {
        auto d = std::make_shared<Data>();
        d->name = QFileInfo(path).fileName();
        d->scale = scale;
        d->size = QSizeF(pixels.width() / scale, pixels.height() / scale);
        d->decodeInBackground(path, pixels, cacheFile);
        Image image;
        image._d = d;
        return image;
    }
    QImage raster(path);
    if (raster.isNull())
        return {};
    return fromQImage(raster, scale, QFileInfo(path).fileName());
}

Image Image::fromQImage(const QImage& raster, double scale, const QString& name)
{
    if (raster.isNull() || scale <= 0)
        return {};
    auto d = std::make_shared<Data>();
    d->name = name;
    d->setPixels(raster.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    d->scale = scale;
    d->size = QSizeF(raster.width() / scale, raster.height() / scale);
    Image image;
    image._d = d;
    return image;
}

QString Image::name() const
{
    return _d ? _d->name : QString();
}
QSizeF Image::size() const
{
    return _d ? _d->size : QSizeF();
}
EdgeInsets Image::capInsets() const
{
    return _caps;
}

Image Image::resizableImageWithCapInsets(const EdgeInsets& caps) const
{
    Image copy = *this;
    copy._caps = caps;
    copy._resizable = !caps.isZero();
    return copy;
}

Image Image::stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const
{
    const QSizeF s = size();
    const double right = leftCapWidth > 0 ? std::max(0.0, s.width() - leftCapWidth - 1) : 0;
    const double bottom = topCapHeight > 0 ? std::max(0.0, s.height() - topCapHeight - 1) : 0;
    return resizableImageWithCapInsets({topCapHeight, leftCapWidth, bottom, right});
}

Image Image::imageRotatedByDegrees(double degrees) const
{
    if (!_d)
        return {};
    const double scale = _d->svg ? 2.0 : _d->scale;
    const QImage source = _d->svg ? toQImage(scale) : _d->pixels();
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(out.width() / 2.0, out.height() / 2.0);
        p.rotate(degrees);  // y grows downwards, so a positive angle turns clockwise
        p.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    }
    return fromQImage(out, scale, _d->name);
}

QImage Image::toQImage(double scale) const
{
    if (!_d)
        return {};
    const QSize pixels(std::max(1, static_cast<int>(std::lround(_d->size.width() * scale))),
                       std::max(1, static_cast<int>(std::lround(_d->size.height() * scale))));
    if (!_d->svg)
        return PictureScaling::scaled(_d->pixels(), pixels);
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    _d->svg->render(&p, QRectF(0, 0, pixels.width(), pixels.height()));
    return out;
}

void Image::drawRaster(QPainter& painter, const QRectF& target) const
{
    const QTransform device = painter.deviceTransform();
    const QRectF onDevice = device.mapRect(target);
    _d->noteDrawnAt(onDevice.size().toSize());
    const QImage sized = _d->sizedPixels();
    if (sized.isNull() || onDevice.size().toSize() != sized.size()) {
        painter.drawImage(target, _d->pixels());
        return;
    }
    if (device.type() > QTransform::TxScale || sized.devicePixelRatio() != 1) {
        painter.drawImage(target, sized);
        return;
    }
    // Pixel for pixel on the device: copied, not resampled (resampling a large picture costs
    // milliseconds and blurs it by a fraction of a pixel).
    painter.save();
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(int(std::lround(onDevice.x())), int(std::lround(onDevice.y()))), sized);
    painter.restore();
}

void Image::draw(QPainter& painter, const QRectF& target, double opacity, bool darkened) const
{
    if (!_d || target.isEmpty())
        return;
    if (darkened) {
        // Into a layer first, so that only the image's own pixels darken.
        const double scale = 2.0;
        QImage layer((target.size() * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.scale(scale, scale);
            draw(lp, QRectF(QPointF(0, 0), target.size()), 1.0, false);
            lp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            lp.fillRect(QRectF(QPointF(0, 0), target.size()), QColor(0, 0, 0, 90));
        }
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, layer);
        painter.restore();
        return;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!_resizable) {
        if (_d->svg)
            _d->svg->render(&painter, target);
        else
            drawRaster(painter, target);
        painter.restore();
        return;
    }
    // Nine slices: caps at their own size, edges stretched one way, the middle both ways.
    QImage source;
    double pxPerPoint = _d->scale;
    if (_d->svg) {
        QMutexLocker lock(&_d->mutex);
        if (_d->svgRaster.isNull())
            _d->svgRaster = toQImage(4.0);
        source = _d->svgRaster;
        pxPerPoint = 4.0;
    } else {
        source = _d->pixels();
    }
    const QSizeF s = _d->size;
    // Caps keep their size unless together they are wider (or taller) than the target.
    double l = _caps.left, r = _caps.right, t = _caps.top, b = _caps.bottom;
    if (l + r > target.width() && l + r > 0) {
        const double k = target.width() / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > target.height() && t + b > 0) {
        const double k = target.height() / (t + b);
        t *= k;
        b *= k;
    }
    const double xs[] = {0, _caps.left, s.width() - _caps.right, s.width()};
    const double ys[] = {0, _caps.top, s.height() - _caps.bottom, s.height()};
    const double xd[] = {target.left(), target.left() + l, target.right() - r, target.right()};
    const double yd[] = {target.top(), target.top() + t, target.bottom() - b, target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF src(xs[col] * pxPerPoint, ys[row] * pxPerPoint, (xs[col + 1] - xs[col]) * pxPerPoint,
                             (ys[row + 1] - ys[row]) * pxPerPoint);
            const QRectF dst(xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]);
            if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0)
                continue;
            painter.drawImage(dst, source, src);
        }
    }
    painter.restore();
}

/*
 * Serves pictures by URL from three tiers: a cost-bounded QCache in memory, an ImageDiskCache read
 * and written on the worker pool, and the HTTP client. loadImage answers memory hits at once;
 * otherwise it queues the caller under the URL's encoded key and starts one disk lookup. A disk
 * miss calls fetch, and every path ends in finish, which fills the memory cache and answers each
 * queued caller. Worker closures hold the disk cache by shared pointer and the loader by QPointer,
 * so they do nothing if the loader is destroyed.
 */
#include "Platform/UI/HttpImageLoader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include "Platform/Core/Dispatch.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/UI/ImageDiskCache.h"

HttpImageLoader::HttpImageLoader(HttpClient* client, const QString& cacheFolder, qint64 memoryBytes, qint64 diskBytes)
    : _client(client)
    , _disk(std::make_shared<ImageDiskCache>(cacheFolder, diskBytes))
    , _memory(static_cast<qsizetype>(std::max<qint64>(1, memoryBytes / 1024)))
{
}

HttpImageLoader::~HttpImageLoader()
{
    // Requests still running are cancelled; any reply that arrives anyway finds its guard empty.
    for (const quint64 id : std::as_const(_requests))
        client().cancel(id);
}

HttpClient& HttpImageLoader::client() const
{
    // Looked up at each call, so a shared client replaced later is the one used.
    return _client ? *_client : HttpClient::shared();
}

Image HttpImageLoader::decode(const QByteArray& bytes, const QUrl& url)
{
    return decodeSized(bytes, url).image;
}

HttpImageLoader::Decoded HttpImageLoader::decodeSized(const QByteArray& bytes, const QUrl& url)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The dimensions are read before decoding, so a picture 5000 pixels wide is refused without
    // allocating its pixels.
    const QSize size = reader.size();
    // A picture of huge dimensions is refused before its pixels are made.
    if (!size.isValid() || size.width() > kMostPixelSide || size.height() > kMostPixelSide)
        return {};
    const QImage raster = reader.read();
    if (raster.isNull())
        return {};
    // The file name only picks the scale. The cost below for a 100 x 100 picture is 40000 / 1024 =
    // 39 kilobytes, and never less than 1.
    const QString name = QFileInfo(url.path()).fileName();
    // Cost in the memory cache: the pixels, in kilobytes.
    return {Image::fromQImage(raster, name.contains(QLatin1String("@2x")) ? 2.0 : 1.0, name),
            std::max<qsizetype>(1, static_cast<qsizetype>(qint64(raster.width()) * raster.height() * 4 / 1024))};
}

void HttpImageLoader::loadImage(const QUrl& url, QObject* receiver, Done done)
{
    // Without a receiver or a callback, nothing is queued and no answer ever comes.
    if (!receiver || !done)
        return;
    if (!isLoadableURL(url)) {
        // Posted rather than called, so a refused URL is answered only after loadImage has
        // returned.
        Dispatch::toMainThread(receiver, [done] { done(Image()); });
        return;
    }
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const Image* held = _memory.object(key)) {
        const Image image = *held;  // `done` may ask again and push it out of the cache
        done(image);
        return;
    }
    const bool underWay = _waiting.contains(key);
    // Every caller is queued, but only the first one for a key starts the lookup; the rest wait
    // for its finish.
    _waiting[key].append({receiver, std::move(done)});
    if (underWay)
        return;
    // The disk first, off the main thread; a miss goes to the network.
    QPointer<HttpImageLoader> self(this);
    std::shared_ptr<ImageDiskCache> disk = _disk;
    Dispatch::toWorkerPool([self, disk, url, key] {
        const QByteArray bytes = disk->read(key);
        // An empty or undecodable disk entry counts as a miss.
        const Decoded decoded = bytes.isEmpty() ? Decoded() : decodeSized(bytes, url);
        Dispatch::toMainThread([self, url, decoded] {
            if (!self)
                return;
            if (decoded.image.isNull())
                self->fetch(url);
            else
                self->finish(url, decoded);
        });
    });
}

void HttpImageLoader::fetch(const QUrl& url)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    HttpRequest request = HttpRequest::get(url);
    request.maxBodyBytes = kMostBodyBytes;
    QPointer<HttpImageLoader> self(this);
    std::shared_ptr<ImageDiskCache> disk = _disk;
    const HttpClient::RequestId id = client().send(request, [self, disk, url, key](const HttpResponse& response) {
        if (!self)
            return;
        // The request is dropped before finishing, whatever the outcome, so the destructor never
        // cancels a completed one.
        self->_requests.remove(key);
        if (response.failed || response.statusCode != 200 || response.responseData.isEmpty()) {
            self->finish(url, Decoded());
            return;
        }
        const QByteArray bytes = response.responseData;
        Dispatch::toWorkerPool([self, disk, url, key, bytes] {
            const Decoded decoded = decodeSized(bytes, url);
            // Only bytes that decode are written to disk, so an undecodable reply is never served
            // from the disk later.
            if (!decoded.image.isNull())
                disk->write(key, bytes);
            Dispatch::toMainThread([self, url, decoded] {
                if (self)
                    self->finish(url, decoded);
            });
        });
    });
    _requests.insert(key, id);
}

void HttpImageLoader::finish(const QUrl& url, const Decoded& decoded)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    const Image image = decoded.image;
    // Null results are not cached, so the next request for the URL tries again.
    if (!image.isNull())
        _memory.insert(key, new Image(image), decoded.kilobytes);
    // take removes the queue first, so a callback that asks for the same URL again hits memory or
    // starts a new lookup instead of joining this list.
    const QList<Waiter> waiters = _waiting.take(key);
    for (const Waiter& waiter : waiters) {
        // Callers whose receiver has been destroyed are skipped.
        if (waiter.receiver)
            waiter.done(image);
    }
}

void HttpImageLoader::clearMemory()
{
    _memory.clear();
}

bool HttpImageLoader::isInMemory(const QUrl& url) const
{
    return _memory.contains(url.toString(QUrl::FullyEncoded));
}

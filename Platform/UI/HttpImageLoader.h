#pragma once

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "Platform/UI/ImageLoader.h"

class HttpClient;
class ImageDiskCache;

// The real loader: pictures in memory first, then on disk, then fetched with the HTTP client.
// Reading the disk and decoding run on the worker pool; a picture is kept in memory (up to
// `memoryBytes` of pixels) and its bytes on disk (up to `diskBytes`, least used go first). Asks
// for one address at a time: callers of an address already under way wait for that answer.
// A reply that is not a complete 200 with a decodable picture is answered with a null Image
// and stored nowhere.
class HttpImageLoader final : public QObject, public ImageLoader {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMemoryBytes = 16 * 1024 * 1024;
    static constexpr qint64 kDefaultDiskBytes = 20 * 1024 * 1024;
    static constexpr qint64 kMostBodyBytes = 4 * 1024 * 1024;
    static constexpr int kMostPixelSide = 4096;

    // `client` nullptr: the shared client of the moment. `cacheFolder`: where the bytes go.
    HttpImageLoader(HttpClient* client, const QString& cacheFolder, qint64 memoryBytes = kDefaultMemoryBytes,
                    qint64 diskBytes = kDefaultDiskBytes);
    ~HttpImageLoader() override;

    void loadImage(const QUrl& url, QObject* receiver, Done done) override;

    // Forgets the pictures held in memory (the disk keeps its copies).
    void clearMemory();
    bool isInMemory(const QUrl& url) const;
    // The decoded picture of a reply's bytes, or a null Image; the scale is 2 for a file name
    // holding "@2x". Runs on any thread.
    static Image decode(const QByteArray& bytes, const QUrl& url);

private:
    struct Decoded {
        Image image;
        qsizetype kilobytes = 0;
    };
    static Decoded decodeSized(const QByteArray& bytes, const QUrl& url);
    struct Waiter {
        QPointer<QObject> receiver;
        Done done;
    };
    HttpClient& client() const;
    void fetch(const QUrl& url);
    void finish(const QUrl& url, const Decoded& decoded);

    HttpClient* _client;
    std::shared_ptr<ImageDiskCache> _disk;
    QCache<QString, Image> _memory;
    QHash<QString, QList<Waiter>> _waiting;
    QHash<QString, quint64> _requests;  // address -> request under way
};

/*
 * Holds the process-wide loader: the replacement set by setShared when there is one, otherwise a
 * single HttpImageLoader made on first use.
 */
#include "Platform/UI/ImageLoader.h"

#include <QCoreApplication>
#include <QPointer>

#include "Platform/Core/AppPaths.h"
#include "Platform/UI/HttpImageLoader.h"

namespace {
ImageLoader* replacement = nullptr;
}  // namespace

ImageLoader::~ImageLoader() = default;

bool ImageLoader::isLoadableURL(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // The scheme is compared in lower case, so "HTTPS" counts too.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

ImageLoader& ImageLoader::shared()
{
    if (replacement)
        return *replacement;
    // This is a guarded pointer, so once the application object deletes the loader, the next call
    // builds a fresh one instead of returning a dangling reference.
    static QPointer<HttpImageLoader> real;
    if (!real) {
        // Owned by the application object so it goes away with it, on the main thread.
        real = new HttpImageLoader(nullptr, AppPaths::libraryFile(QStringLiteral("ImageCache")));
        real->setParent(QCoreApplication::instance());
    }
    return *real;
}

void ImageLoader::setShared(ImageLoader* loader)
{
    replacement = loader;
}

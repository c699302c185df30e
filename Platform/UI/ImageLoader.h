#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

#include "Platform/UI/Image.h"

// Fetches pictures named by a web address (tile pictures of the server). An image view asks
// through ImageView::setImageWithURL; the loader itself knows nothing of views.
class ImageLoader {
public:
    // The picture, or a null Image when there is none to show (a failed or refused request, a
    // reply that is no picture). Always called on the main thread.
    using Done = std::function<void(const Image&)>;

    virtual ~ImageLoader();

    // Asks for the picture at `url`; called on the main thread. A picture the loader holds in memory is answered at once,
    // inside the call; any other answer comes later. Nothing is answered once `receiver` is
    // gone. Only loadable addresses are fetched; any other is answered with a null Image.
    virtual void loadImage(const QUrl& url, QObject* receiver, Done done) = 0;

    // http or https with a host: the only pictures fetched.
    static bool isLoadableURL(const QUrl& url);

    // The loader every image view uses: an HttpImageLoader over the shared HTTP client with its
    // caches in the app's data folder, made on first use.
    static ImageLoader& shared();
    // Puts another loader (a fake) in its place; nullptr restores the real one. Not owned.
    static void setShared(ImageLoader* loader);
};

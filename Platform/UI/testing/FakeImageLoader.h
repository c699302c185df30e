#pragma once

#include <QHash>
#include <QList>
#include <QPointer>

#include "Platform/UI/ImageLoader.h"

// A loader for tests: pictures the test has put in memory are answered at once; every other
// question waits until the test answers it with respond() or fail().
class FakeImageLoader final : public ImageLoader {
public:
    void loadImage(const QUrl& url, QObject* receiver, Done done) override;

    // A picture answered at once from now on, as the real loader does from memory.
    void hold(const QUrl& url, const Image& image) { _held.insert(url, image); }
    // Every address asked for, in order (also those answered at once).
    const QList<QUrl>& asked() const { return _asked; }
    int pendingCount() const;
    // Answers every waiting question for the address whose receiver is still there.
    void respond(const QUrl& url, const Image& image);
    void fail(const QUrl& url) { respond(url, Image()); }

private:
    struct Waiter {
        QUrl url;
        QPointer<QObject> receiver;
        Done done;
    };
    QHash<QUrl, Image> _held;
    QList<QUrl> _asked;
    QList<Waiter> _waiting;
};

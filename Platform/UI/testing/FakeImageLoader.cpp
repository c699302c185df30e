/*
 * Test image loader that records every request. It answers images put in hold at once and queues
 * the rest until respond or fail names their URL.
 */
#include "Platform/UI/testing/FakeImageLoader.h"

void FakeImageLoader::loadImage(const QUrl& url, QObject* receiver, Done done)
{
    // A request with no receiver or no callback is dropped and not recorded in asked.
    if (!receiver || !done)
        return;
    _asked.append(url);
    if (const auto it = _held.constFind(url); it != _held.cend()) {
        done(*it);
        return;
    }
    _waiting.append({url, receiver, std::move(done)});
}

int FakeImageLoader::pendingCount() const
{
    return static_cast<int>(_waiting.size());
}

void FakeImageLoader::respond(const QUrl& url, const Image& image)
{
    QList<Waiter> answered;
    // Matching waiters are removed before any callback runs, so a callback that asks for the same
    // URL again is queued anew rather than answered by this call.
    for (qsizetype i = 0; i < _waiting.size();) {
        if (_waiting.at(i).url == url)
            answered.append(_waiting.takeAt(i));
        else
            ++i;
    }
    for (const Waiter& waiter : answered) {
        // A waiter whose receiver has been destroyed is removed without its callback running.
        if (waiter.receiver)
            waiter.done(image);
    }
}

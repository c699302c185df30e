#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "Platform/Core/Dispatch.h"

// What every search of the kit shares: answers reach the caller on the main thread, always after
// the call that asked returned, never after the search object is gone, and an answer to a
// question older than one already answered is dropped (a slow reply never undoes a newer one).
class MapSearchService : public QObject {
public:
    // A number for the next question.
    quint64 nextNumber() { return ++_asked; }
    quint64 latestNumber() const { return _asked; }

protected:
    // Hands `deliver` to the main thread; it runs there only while this object lives and only
    // when no later question has been answered (with `onlyLatest`, only for the latest question).
    void answer(quint64 number, std::function<void()> deliver, bool onlyLatest = false)
    {
        QPointer<MapSearchService> self(this);
        Dispatch::toMainThread(this, [self, number, deliver = std::move(deliver), onlyLatest] {
            if (!self || number <= self->_answered || (onlyLatest && number != self->_asked))
                return;
            self->_answered = number;
            deliver();
        });
    }

private:
    quint64 _asked = 0;
    quint64 _answered = 0;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "Platform/Core/Dispatch.h"

// What every search of the kit shares: one question out at a time, the newest. A new question
// cancels the request of the one still out, and only the answer to the latest question reaches
// the caller: on the main thread, always after the call that asked returned, never after the
// search object is gone. On a slow network a superseded question would otherwise hold a place
// in the queue and then show the answer to something the rider no longer asks.
class MapSearchService : public QObject {
public:
    quint64 latestNumber() const { return _asked; }

    // Drops the question still out: its request is cancelled and its answer never comes.
    void cancel()
    {
        cancelRunning();
        ++_asked;
    }

protected:
    // The number of a new question, once the one still out is cancelled.
    quint64 newQuestion()
    {
        cancelRunning();
        return ++_asked;
    }
    // Cancels the requests still running (the clients that send some).
    virtual void cancelRunning() {}

    // Hands `deliver` to the main thread; it runs there only while this object lives and only
    // for the latest question.
    void answer(quint64 number, std::function<void()> deliver)
    {
        QPointer<MapSearchService> self(this);
        Dispatch::toMainThread(this, [self, number, deliver = std::move(deliver)] {
            if (self && number == self->_asked)
                deliver();
        });
    }

private:
    quint64 _asked = 0;
};

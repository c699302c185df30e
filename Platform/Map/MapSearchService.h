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

    // The latest question went out and has neither been answered nor cancelled. Its answer
    // ends it whether or not anyone hears it (a screen that took its delegate away while
    // covered), so a caller asks this rather than keeping a flag of its own that would wait
    // for an answer that never reaches it.
    bool isAsking() const { return _out; }

    // Drops the question still out: its request is cancelled and its answer never comes.
    void cancel()
    {
        cancelRunning();
        ++_asked;
        _out = false;
    }

protected:
    // Asks a new question, once the one still out is cancelled: `start` sends it under the
    // number it is given and says whether it could. True while it is out.
    bool ask(const std::function<bool(quint64 number)>& start)
    {
        cancel();
        _out = start(_asked);
        return _out;
    }
    // Cancels the requests still running (the clients that send some).
    virtual void cancelRunning() {}

    // Hands `deliver` to the main thread; it runs there only while this object lives and only
    // for the latest question, which is then no longer out.
    void answer(quint64 number, std::function<void()> deliver)
    {
        QPointer<MapSearchService> self(this);
        Dispatch::toMainThread(this, [self, number, deliver = std::move(deliver)] {
            if (!self || number != self->_asked)
                return;
            self->_out = false;
            deliver();
        });
    }

private:
    quint64 _asked = 0;
    bool _out = false;
};

#pragma once

#include <QtGlobal>
#include <optional>
#include <utility>

// When the rider's fixes ask the map kit which city of the list the rider is in, while that
// city is unknown. Fixes come every second or so and must not each become a question; yet a
// question that got no usable answer is asked again, or the rider stays "not in the city"
// while standing in it.
// - One question at a time. One that has had no answer for kAnswerWaitMs counts as an error
//   then (longer than the kit's own time-out, so its error answer normally comes first).
// - After an error the next question waits a pause, wherever the rider is, that grows with
//   the errors in a row: 2 s, 4 s, 8 s, ... at most a minute, as the launch handshake's tries.
// - An answer that names no city of the list holds for the place: only a fix kMoveMetres or
//   more from where it was asked asks again.
// - An answer that came while no city list was stored (a first launch, before the handshake's
//   reply) is no verdict on the place: the question is asked again once a list is stored.
// - Any answer ends the run of errors: the next error pauses 2 s again.
// - A city found is kept for the run: nothing more is asked. It is taken even when it comes
//   after its question counted as unanswered.
// - A question that could not start lets the next fix ask.
// Times are milliseconds of one clock; a clock set back counts a wait as over.
class LocatedCityAsking {
public:
    enum class Answer {
        Error,            // an error answer
        NoCityOfTheList,  // an address, but neither its district nor its city is in the list
        City,             // a city of the list
        NoCityListYet,    // an address, but no city list was stored to match it against
    };
    static constexpr double kMoveMetres = 1000.0;
    static constexpr qint64 kAnswerWaitMs = 20000;

    // Whether a fix at (lat, lon) at `nowMs` asks now. A question out for kAnswerWaitMs is
    // counted unanswered here.
    bool asks(double lat, double lon, qint64 nowMs);
    // A question went out for (lat, lon).
    void asked(double lat, double lon, qint64 nowMs);
    // The answer to the question out; false (and nothing changes) when none is out, as for an
    // answer that came after its question counted as unanswered, unless it found the city.
    bool answered(Answer answer, qint64 nowMs);
    // A city list has been stored: an answer that had none to match against is asked again.
    void cityListStored();
    // The question could not start: nothing was asked.
    void notStarted();

    bool isAsking() const { return _asking; }
    // The pause the next question waits after the errors so far; 0 after none.
    int pauseMs() const;

private:
    bool _found = false;
    bool _asking = false;
    qint64 _askedAtMs = 0;
    std::pair<double, double> _askedWhere{0, 0};
    int _errors = 0;  // in a row
    std::optional<qint64> _errorAtMs;
    std::optional<std::pair<double, double>> _noCityWhere;
    bool _waitingForList = false;
};

/*
 * Keeps one reverse-geocoding question at a time for the located city. asks() decides from the
 * stored state and the clock, asked() records a question going out, and answered() updates the
 * errors, the pause and the no-city place. The caller's order is asks, then asked or notStarted,
 * then answered.
 */
#include "Classes/App/LocatedCityAsking.h"

#include "Classes/App/LaunchRules.h"
#include "Classes/Data/GeoDistance.h"

namespace {

bool waited(qint64 sinceMs, qint64 nowMs, qint64 waitMs)
{
    return nowMs < sinceMs || nowMs - sinceMs >= waitMs;
}

}  // namespace

bool LocatedCityAsking::asks(double lat, double lon, qint64 nowMs)
{
    if (_found)
        return false;
    if (_asking) {
        if (!waited(_askedAtMs, nowMs, kAnswerWaitMs))
            return false;
        // A question out too long is booked as an error at the moment it timed out, not now. For
        // example, asked at 0 and checked at 25000, the error falls at 20000 and the pause is
        // 2000, so this fix asks.
        answered(Answer::Error, _askedAtMs + kAnswerWaitMs);
    }
    if (_waitingForList)
        return false;
    if (_errorAtMs)
        return waited(*_errorAtMs, nowMs, pauseMs());
    if (_noCityWhere)
        return GeoDistance::getDisFromLat1(_noCityWhere->first, _noCityWhere->second, lat, lon) >= kMoveMetres;
    return true;
}

void LocatedCityAsking::asked(double lat, double lon, qint64 nowMs)
{
    _asking = true;
    _askedAtMs = nowMs;
    _askedWhere = {lat, lon};
}

bool LocatedCityAsking::answered(Answer answer, qint64 nowMs)
{
    if (!_asking) {
        // A late answer that found the city still tells where the rider is.
        if (answer != Answer::City || _found)
            return false;
        _found = true;
        return true;
    }
    _asking = false;
    _noCityWhere.reset();
    _errorAtMs.reset();
    if (answer == Answer::Error) {
        ++_errors;
        _errorAtMs = nowMs;
        return true;
    }
    _errors = 0;
    _found = answer == Answer::City;
    if (answer == Answer::NoCityOfTheList)
        _noCityWhere = _askedWhere;
    _waitingForList = answer == Answer::NoCityListYet;
    return true;
}

void LocatedCityAsking::cityListStored()
{
    _waitingForList = false;
}

void LocatedCityAsking::notStarted()
{
    _asking = false;
}

int LocatedCityAsking::pauseMs() const
{
    // The first error pauses handshakeRetryPauseMs(0) = 2000, and three in a row pause 8000.
    return _errors == 0 ? 0 : LaunchRules::handshakeRetryPauseMs(_errors - 1);
}

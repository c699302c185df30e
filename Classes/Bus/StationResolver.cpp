/*
 * Sends one station query at a time to the current city's server and turns each reply into a
 * StationAnswer for the owner's callables. The three public askers differ only in the URL they
 * build. send cancels the pending request, reads the city record, derives the authorization and
 * hands the record's base to the builder. _number rises on every cancel, which lets a deferred
 * failure tell whether it is still current.
 */
#include "Classes/Bus/StationResolver.h"

#include <QPointer>

#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/StationRequests.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Platform/Core/Dispatch.h"

StationResolver::StationResolver() = default;

StationResolver::StationResolver(HttpClient& client) : _client(&client) {}

StationResolver::~StationResolver()
{
    // Cancelling here drops the pending request together with this object.
    cancel();
}

void StationResolver::getDataFromNetWorkWithStationID(int stationId)
{
    send([stationId](const QString& base) { return StationRequests::stationByIdUrl(base, stationId); });
}

void StationResolver::getDataFromNetWorkWithStationName(const QString& keyword)
{
    send([keyword](const QString& base) { return StationRequests::stationByKeywordUrl(base, keyword); });
}

void StationResolver::getDataFromNetWorkWithPos(const QString& lon, const QString& lat)
{
    send([lon, lat](const QString& base) { return StationRequests::stationByPosUrl(base, lon, lat); });
}

void StationResolver::cancel()
{
    // The counter rises even when no request is pending, so a failure that send queued goes stale
    // too.
    ++_number;
    if (_request)
        _request->cancelRequest();
    _request.reset();
}

void StationResolver::send(const std::function<QUrl(const QString& base)>& makeUrl)
{
    cancel();
    // Captured after cancel has bumped it: from 3, send makes it 4 and captures 4; a later ask
    // raises it to 5, and the queued failure, seeing 5, stays silent.
    const quint64 number = _number;
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
    const std::optional<QString> authorization = StationRequests::cityAuthorization(city);
    if (!authorization) {
        // Nothing to ask with: fail later, as a lost request does.
        QPointer<StationResolver> self(this);
        Dispatch::toMainThread(this, [self, number] {
            if (self && self->_number == number && self->_failure)
                self->_failure();
        });
        return;
    }
    // The HttpClient given at construction is used when there is one, else NetworkUtils builds its
    // own.
    _request = _client ? std::make_unique<NetworkUtils>(*_client) : std::make_unique<NetworkUtils>();
    // city holds a value here, since cityAuthorization gives none for a missing record.
    _request->requestWithUrl(makeUrl(city->api.url), NetworkUtils::action(this, &StationResolver::finish),
                             NetworkUtils::action(this, &StationResolver::fail), this, nullptr, *authorization);
}

void StationResolver::finish(const NetworkRequest& request)
{
    if (_answer)
        _answer(StationRules::readStationReply(ReplyCheck::replyObject(request)));
}

void StationResolver::fail(const NetworkRequest&)
{
    if (_failure)
        _failure();
}

/*
 * Asks the current city's real-time server for the lines at one station and hands the parsed
 * station to the delegate, together with the id it was asked for. Each start first cancels and
 * drops the pending transfer. The city record supplies both the API base URL and the
 * authorization, and without an authorization nothing is sent. Answers come back through
 * finishAction and failures through failAction, and both do nothing when no delegate was given.
 */
#include "Classes/Bus/GetEstopFromStationId.h"

#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/StationRequests.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"

GetEstopFromStationId::GetEstopFromStationId(GetEstopFromStationIdDelegate* delegate) : _delegate(delegate) {}

GetEstopFromStationId::~GetEstopFromStationId()
{
    if (_baseNetworkUtils)
        _baseNetworkUtils->cancelRequest();
}

void GetEstopFromStationId::startGetDataWithId(int stationId)
{
    if (_baseNetworkUtils)
        _baseNetworkUtils->cancelRequest();
    _baseNetworkUtils.reset();
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
    const std::optional<QString> authorization = StationRequests::cityAuthorization(city);
    // Returning here leaves _baseNetworkUtils null, since the old request was already dropped
    // above, so isAskingFor answers false for every id.
    if (!authorization)
        return;
    _stationId = stationId;
    _baseNetworkUtils = std::make_unique<NetworkUtils>();
    _baseNetworkUtils->requestWithUrl(StationRequests::stationByIdUrl(city->api.url, stationId),
                                      NetworkUtils::action(this, &GetEstopFromStationId::finishAction),
                                      NetworkUtils::action(this, &GetEstopFromStationId::failAction), this, nullptr,
                                      *authorization);
}

bool GetEstopFromStationId::isAskingFor(int stationId) const
{
    // All three conditions must hold; after a start with no city the utility is null and the
    // answer is false.
    return _baseNetworkUtils && _baseNetworkUtils->isRequestOut() && _stationId == stationId;
}

void GetEstopFromStationId::finishAction(const NetworkRequest& request)
{
    if (!_delegate)
        return;
    // The envelope is not judged: a reply without "result" is read from the whole object.
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request);
    if (!reply) {
        _delegate->getEstopDataFail();
        return;
    }
    // _stationId is the id of the latest start, the only request left uncancelled.
    _delegate->getEstopDataSuccessWithResult(StationDetail::initWithDictionary(ReplyCheck::payloadOf(*reply)),
                                             _stationId);
}

void GetEstopFromStationId::failAction(const NetworkRequest&)
{
    // A transfer that failed is told like an unreadable answer, so the screen can ask again.
    if (_delegate)
        _delegate->getEstopDataFail();
}

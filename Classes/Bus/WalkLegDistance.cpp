/*
 * Creates the walking route search on the first request and reuses it afterwards, passing the
 * first route's metres to the delegate; the destructor unhooks itself from the search before the
 * search is destroyed.
 */
#include "Classes/Bus/WalkLegDistance.h"

#include "Classes/App/CallBackDelegate.h"

WalkLegDistance::WalkLegDistance(CallBackDelegate* delegate) : _delegate(delegate) {}

WalkLegDistance::~WalkLegDistance()
{
    if (_search)
        _search->setDelegate(nullptr);
}

bool WalkLegDistance::getDistanceWithFromLat(double fromLat, double fromLon, double toLat, double toLon, bool isUp)
{
    // This is overwritten on every request, so if two searches overlap, each answer carries the
    // flag of the latest call.
    _isUp = isUp;
    if (!_search) {
        _search = WalkingRouteSearch::create();
        if (!_search)
            return false;
        _search->setDelegate(this);
    }
    GeoCoordinate from;
    from.latitude = fromLat;
    from.longitude = fromLon;
    GeoCoordinate to;
    to.latitude = toLat;
    to.longitude = toLon;
    return _search->walkingSearch(from, to);
}

void WalkLegDistance::onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result, int errorCode)
{
    // A search error, an empty route list or a missing delegate ends here without any callback.
    if (errorCode != MapSearchNoError || result.routes.isEmpty() || !_delegate)
        return;
    _delegate->callBackWithDistance(result.routes.first().distance, _isUp);
}

/*
 * Measures a walk with a fresh map-kit walking search for each question, keeping the target and
 * the up flag in fields until the result arrives. The old search's delegate is cleared before it
 * is replaced, so its late results no longer reach this object. Results with an error or no route
 * are dropped.
 */
#include "Classes/Bus/GetWalkDistance.h"

#include "Classes/App/kavriAppDelegate.h"
#include "Platform/UI/Toast.h"

GetWalkDistance::~GetWalkDistance()
{
    if (_search)
        _search->setDelegate(nullptr);
}

void GetWalkDistance::newSearch()
{
    if (_search)
        _search->setDelegate(nullptr);
    _search = WalkingRouteSearch::create();
    _search->setDelegate(this);
}

void GetWalkDistance::getDistanceWithFromLat(double fromLat, double fromLon, double toLat, double toLon, bool isUp)
{
    _lat = toLat;
    _lon = toLon;
    _isUp = isUp;
    newSearch();
    onClickWalkSearchWithFromLat(fromLat, fromLon);
}

void GetWalkDistance::getDistanceWithPos(double lat, double lon)
{
    _lat = lat;
    _lon = lon;
    newSearch();
    auto* app = kavriAppDelegate::sharedDelegate();
    // Without an application delegate or a fix, the toast is shown and the new search stays idle.
    if (!app || !GeoCoordinate::hasFix(app->lat(), app->lon())) {
        Toast::showText(QStringLiteral("未取到定位信息，如未打开定位请到设置打开"));
        return;
    }
    onClickWalkSearchWithFromLat(app->lat(), app->lon());
}

void GetWalkDistance::onClickWalkSearchWithFromLat(double fromLat, double fromLon)
{
    // A start without a fix would measure from nowhere: no search.
    if (!GeoCoordinate::hasFix(fromLat, fromLon))
        return;
    _search->walkingSearch({fromLat, fromLon}, {_lat, _lon});
}

void GetWalkDistance::onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result, int errorCode)
{
    if (errorCode != MapSearchNoError || result.routes.isEmpty())
        return;
    if (CallBackDelegate* target = _delegate.get())
        target->callBackWithDistance(double(result.routes.first().distance), _isUp);
}

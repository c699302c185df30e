/*
 * Starts a reverse geocoding per call and hands the geocoder's answer to the callback; a refused
 * start goes to the error handler.
 */
#include "Classes/App/BackToLocCity.h"

BackToLocCity::BackToLocCity() = default;
BackToLocCity::~BackToLocCity() = default;

void BackToLocCity::onClickReverseGeocode(const GeoCoordinate& point)
{
    // Assigning a new geocoder destroys any earlier one this object still held.
    _search = ReverseGeocoder::create();
    _search->setDelegate(this);
    if (!_search->reverseGeocode(point) && _errorSignal)
        _errorSignal();
}

void BackToLocCity::onGetReverseGeoCodeResult(ReverseGeocoder*, const ReverseGeoCodeResult& result, int errorCode)
{
    if (_callbackBlock)
        _callbackBlock(result, errorCode);
}

#include "Classes/App/BackToLocCity.h"

#include <QPointer>

BackToLocCity::BackToLocCity() = default;
BackToLocCity::~BackToLocCity() = default;

void BackToLocCity::onClickReverseGeocode(double lat, double lon)
{
    _search = LocatedCityGeocoder::make();
    QPointer<BackToLocCity> guard(this);
    const bool started = _search && _search->reverseGeocode(lat, lon, [guard](const auto& address) {
        if (guard && guard->_callbackBlock)
            guard->_callbackBlock(address);
    });
    if (!started && _errorSignal)
        _errorSignal();
}

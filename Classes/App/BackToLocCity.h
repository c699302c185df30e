#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "Platform/Map/ReverseGeocoder.h"

// One reverse geocoding of the rider's position for the located city, through the map kit's
// reverse geocoder. It shows nothing. The geocoder's answer goes to CallbackBlock whatever its
// error code; a request that cannot start is reported through the error handler instead.
// Lives until its answer has been handled.
class BackToLocCity : public QObject, private ReverseGeocoderDelegate {
public:
    using Callback = std::function<void(const ReverseGeoCodeResult& result, int errorCode)>;

    BackToLocCity();
    ~BackToLocCity() override;

    void setCallbackBlock(Callback block) { _callbackBlock = std::move(block); }
    // The error signal: sent once when the request cannot be started.
    void setErrorHandler(std::function<void()> handler) { _errorSignal = std::move(handler); }

    // Asks for the address at the position.
    void onClickReverseGeocode(const GeoCoordinate& point);

private:
    void onGetReverseGeoCodeResult(ReverseGeocoder*, const ReverseGeoCodeResult& result, int errorCode) override;

    std::unique_ptr<ReverseGeocoder> _search;
    Callback _callbackBlock;
    std::function<void()> _errorSignal;
};

#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "Classes/App/LocatedCityGeocoder.h"

// One reverse geocoding of the rider's position for the located city. It shows nothing. Its
// answer goes to CallbackBlock (also when the geocoder found nothing); a request that cannot
// start is reported through the error handler instead. Lives until its answer is handled.
class BackToLocCity : public QObject {
public:
    using Callback = std::function<void(const std::optional<LocatedCityGeocoder::Address>&)>;

    BackToLocCity();
    ~BackToLocCity() override;

    void setCallbackBlock(Callback block) { _callbackBlock = std::move(block); }
    // The error signal: sent once when the request cannot be started.
    void setErrorHandler(std::function<void()> handler) { _errorSignal = std::move(handler); }

    // Asks for the address at (lat, lon).
    void onClickReverseGeocode(double lat, double lon);

private:
    std::unique_ptr<LocatedCityGeocoder> _search;
    Callback _callbackBlock;
    std::function<void()> _errorSignal;
};

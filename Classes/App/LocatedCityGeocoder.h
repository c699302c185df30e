#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The one place the located city meets the map kit's reverse geocoder: the address parts the
// app uses (district, then city) for a position. make() gives the kit's geocoder unless a test
// installed a factory; nullptr when there is none to ask.
class LocatedCityGeocoder {
public:
    struct Address {
        QString district;
        QString city;
    };
    // nullopt: the geocoder answered without a result (an error, nothing at the position).
    using Answer = std::function<void(const std::optional<Address>&)>;
    using Factory = std::function<std::unique_ptr<LocatedCityGeocoder>()>;

    static std::unique_ptr<LocatedCityGeocoder> make();
    static void setFactory(Factory factory);  // empty: the kit's again

    virtual ~LocatedCityGeocoder() = default;

    // Asks for the address at the position; the answer comes later, on the main thread, and
    // never after this object is gone. False when the request could not be started.
    virtual bool reverseGeocode(double lat, double lon, Answer answer) = 0;
};

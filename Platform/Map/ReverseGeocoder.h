#pragma once

#include <memory>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Map/MapSearchService.h"
#include "Platform/Map/MapSearchTypes.h"
#include "Platform/Map/MapServiceFactory.h"

class ReverseGeocoder;

class ReverseGeocoderDelegate {
public:
    virtual ~ReverseGeocoderDelegate() = default;
    // The address at a point; on an error code other than 0 the result is empty.
    virtual void onGetReverseGeoCodeResult(ReverseGeocoder*, const ReverseGeoCodeResult&, int errorCode) { (void)errorCode; }
};

// The address of a point: province, city, district, street and the full address text.
class ReverseGeocoder : public MapSearchService {
public:
    // The HTTP client of the map server, or a test's fake.
    static std::unique_ptr<ReverseGeocoder> create();
    static void setFactory(MapServiceFactory<ReverseGeocoder>::Factory factory);

    void setDelegate(ReverseGeocoderDelegate* delegate) { _delegate = delegate; }
    ReverseGeocoderDelegate* delegate() const { return _delegate.get(); }

    // false when the search cannot start (a point off the globe, no map server): then no
    // answer comes.
    bool reverseGeocode(const GeoCoordinate& point);

protected:
    virtual bool start(quint64 number, const GeoCoordinate& point) = 0;
    void deliver(quint64 number, const ReverseGeoCodeResult& result, int errorCode);

private:
    DelegatePointer<ReverseGeocoderDelegate> _delegate;
};

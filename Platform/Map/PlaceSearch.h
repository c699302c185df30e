#pragma once

#include <memory>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Map/MapSearchService.h"
#include "Platform/Map/MapSearchTypes.h"
#include "Platform/Map/MapServiceFactory.h"

class PlaceSearch;

class PlaceSearchDelegate {
public:
    virtual ~PlaceSearchDelegate() = default;
    virtual void onGetPoiResult(PlaceSearch*, const PoiResult&, int errorCode) { (void)errorCode; }
};

// Places by keyword within a city, a page at a time (at most 10 places a page).
class PlaceSearch : public MapSearchService {
public:
    static constexpr int kMaxPageCapacity = 10;

    static std::unique_ptr<PlaceSearch> create();
    static void setFactory(MapServiceFactory<PlaceSearch>::Factory factory);

    void setDelegate(PlaceSearchDelegate* delegate) { _delegate = delegate; }
    PlaceSearchDelegate* delegate() const { return _delegate.get(); }

    // false when it cannot start (no keyword or city, no map server). The capacity is brought
    // into 1..10 and a negative page to 0.
    bool poiSearchInCity(const CitySearchOption& option);

protected:
    virtual bool start(quint64 number, const CitySearchOption& option) = 0;
    void deliver(quint64 number, const PoiResult& result, int errorCode);

private:
    DelegatePointer<PlaceSearchDelegate> _delegate;
};

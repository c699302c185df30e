/*
 * Declares a walking-route search that subclasses supply by overriding start(). walkingSearch()
 * hands start() a request number, and the subclass passes the same number to deliver() with the
 * result and error code. The result then reaches the delegate's onGetWalkingRouteResult. create()
 * and setFactory() go through MapServiceFactory, so tests can install their own implementation.
 */
#pragma once

#include <memory>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Map/MapSearchService.h"
#include "Platform/Map/MapSearchTypes.h"
#include "Platform/Map/MapServiceFactory.h"

class WalkingRouteSearch;

class WalkingRouteSearchDelegate {
public:
    virtual ~WalkingRouteSearchDelegate() = default;
    // The default body ignores the answer, so a delegate that does not care about routes need not
    // override it.
    virtual void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult&, int errorCode)
    {
        (void)errorCode;
    }
};

// Walking routes between two points on the city's streets.
class WalkingRouteSearch : public MapSearchService {
public:
    static std::unique_ptr<WalkingRouteSearch> create();
    static void setFactory(MapServiceFactory<WalkingRouteSearch>::Factory factory);

    void setDelegate(WalkingRouteSearchDelegate* delegate) { _delegate = delegate; }
    WalkingRouteSearchDelegate* delegate() const { return _delegate.get(); }

    // false when it cannot start (a point off the globe, no map server).
    bool walkingSearch(const GeoCoordinate& from, const GeoCoordinate& to);

protected:
    // Begins the request tagged with number, which must come back unchanged through deliver();
    // false means the request did not begin.
    virtual bool start(quint64 number, const GeoCoordinate& from, const GeoCoordinate& to) = 0;
    void deliver(quint64 number, const WalkingRouteResult& result, int errorCode);

private:
    DelegatePointer<WalkingRouteSearchDelegate> _delegate;
};

#pragma once

#include <memory>

#include "Platform/Map/WalkingRouteSearch.h"

class CallBackDelegate;

// Asks the map kit for the walking distance between two points and hands the metres of its
// first route to the delegate (callBackWithDistance) with the flag it was asked with. A failed
// search tells nothing. Whoever owns it must outlive it: dropping it drops its answer.
class GetWalkDistance : private WalkingRouteSearchDelegate {
public:
    explicit GetWalkDistance(CallBackDelegate* delegate);
    ~GetWalkDistance() override;

    // false when the search could not start.
    bool getDistanceWithFromLat(double fromLat, double fromLon, double toLat, double toLon, bool isUp);

private:
    void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result, int errorCode) override;

    CallBackDelegate* _delegate = nullptr;
    std::unique_ptr<WalkingRouteSearch> _search;
    bool _isUp = false;
};

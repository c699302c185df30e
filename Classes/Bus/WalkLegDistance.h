#pragma once

#include <memory>

#include "Platform/Map/WalkingRouteSearch.h"

class CallBackDelegate;

// The plan screen's own walking question (the shared one lives above this layer): asks the map kit for the walking
// distance between two points and hands the metres of its first route to the delegate (callBackWithDistance) with the
// flag it was asked with. A failed search tells nothing. Whoever owns it must outlive it: dropping it drops its answer.
class WalkLegDistance : private WalkingRouteSearchDelegate {
public:
    explicit WalkLegDistance(CallBackDelegate* delegate);
    ~WalkLegDistance() override;

    // false when the search could not start.
    bool getDistanceWithFromLat(double fromLat, double fromLon, double toLat, double toLon, bool isUp);

private:
    void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result, int errorCode) override;

    CallBackDelegate* _delegate = nullptr;
    std::unique_ptr<WalkingRouteSearch> _search;
    bool _isUp = false;
};

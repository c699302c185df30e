#pragma once

#include <QObject>
#include <memory>

#include "Classes/App/CallBackDelegate.h"
#include "Platform/Core/DelegatePointer.h"
#include "Platform/Map/WalkingRouteSearch.h"

// The walking distance between two points: the length of the kit's first walking route, in
// metres, told to the delegate with the flag the question carried. Failures stay silent.
class GetWalkDistance : public QObject, public WalkingRouteSearchDelegate {
    Q_OBJECT
public:
    GetWalkDistance() = default;
    ~GetWalkDistance() override;

    CallBackDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(CallBackDelegate* delegate) { _delegate = delegate; }
    bool isUp() const { return _isUp; }

    void getDistanceWithFromLat(double fromLat, double fromLon, double toLat, double toLon, bool isUp);
    // From the rider's position (the application delegate's) to the point; without a position
    // a toast says so and nothing starts.
    void getDistanceWithPos(double lat, double lon);

    void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& result, int errorCode) override;

    WalkingRouteSearch* search() const { return _search.get(); }

private:
    void newSearch();
    void onClickWalkSearchWithFromLat(double fromLat, double fromLon);

    std::unique_ptr<WalkingRouteSearch> _search;
    double _lat = 0;
    double _lon = 0;
    bool _isUp = false;
    DelegatePointer<CallBackDelegate> _delegate;
};

/*
 * Entry points for reverse geocoding, place search and walking routes. Each create builds the HTTP
 * client unless a test has set a factory. Each query method checks its input, then passes the
 * subclass's start to MapSearchService::ask, which supplies a fresh question number. Each deliver
 * sends its answer through answer under that number, so only the newest question's result reaches
 * the delegate, and only on the main thread.
 */
#include <algorithm>

#include "Platform/Map/HttpMapSearches.h"
#include "Platform/Map/MapEndpoints.h"
#include "Platform/Map/PlaceSearch.h"
#include "Platform/Map/ReverseGeocoder.h"
#include "Platform/Map/WalkingRouteSearch.h"

// ---------------------------------------------------------------- reverse geocoding

std::unique_ptr<ReverseGeocoder> ReverseGeocoder::create()
{
    // The lambda runs only when no factory has been set.
    return MapServiceFactory<ReverseGeocoder>::make([] { return std::make_unique<HttpReverseGeocoder>(); });
}

void ReverseGeocoder::setFactory(MapServiceFactory<ReverseGeocoder>::Factory factory)
{
    MapServiceFactory<ReverseGeocoder>::set(std::move(factory));
}

bool ReverseGeocoder::reverseGeocode(const GeoCoordinate& point)
{
    // An invalid point is refused before ask, so a question still out is not cancelled.
    if (!point.isValid())
        return false;
    // Capturing by reference is enough because ask calls the lambda before it returns.
    return ask([&](quint64 number) { return start(number, point); });
}

void ReverseGeocoder::deliver(quint64 number, const ReverseGeoCodeResult& result, int errorCode)
{
    answer(number, [this, result, errorCode] {
        // The delegate is looked up when the answer runs, so one removed meanwhile hears nothing,
        // though the question still ends. On any error it gets an empty result, not a partial one.
        if (auto* d = _delegate.get())
            d->onGetReverseGeoCodeResult(this, errorCode == MapSearchNoError ? result : ReverseGeoCodeResult(),
                                         errorCode);
    });
}

// ---------------------------------------------------------------- place search

std::unique_ptr<PlaceSearch> PlaceSearch::create()
{
    return MapServiceFactory<PlaceSearch>::make([] { return std::make_unique<HttpPlaceSearch>(); });
}

void PlaceSearch::setFactory(MapServiceFactory<PlaceSearch>::Factory factory)
{
    MapServiceFactory<PlaceSearch>::set(std::move(factory));
}

bool PlaceSearch::poiSearchInCity(const CitySearchOption& option)
{
    // A keyword or city of only whitespace is refused, and the question still out is left running.
    if (option.keyword.trimmed().isEmpty() || option.city.trimmed().isEmpty())
        return false;
    CitySearchOption o = option;
    // The option is copied so the caller's stays as given: a capacity of 0 becomes 1, one above
    // kMaxPageCapacity becomes that maximum, and a negative page index becomes 0.
    o.pageCapacity = std::clamp(o.pageCapacity, 1, kMaxPageCapacity);
    o.pageIndex = std::max(0, o.pageIndex);
    return ask([&](quint64 number) { return start(number, o); });
}

void PlaceSearch::deliver(quint64 number, const PoiResult& result, int errorCode)
{
    answer(number, [this, result, errorCode] {
        // Unlike the other two searches, the place result is passed on as it came, even with an
        // error code.
        if (auto* d = _delegate.get())
            d->onGetPoiResult(this, result, errorCode);
    });
}

// ---------------------------------------------------------------- walking routes

std::unique_ptr<WalkingRouteSearch> WalkingRouteSearch::create()
{
    return MapServiceFactory<WalkingRouteSearch>::make([] { return std::make_unique<HttpWalkingRouteSearch>(); });
}

void WalkingRouteSearch::setFactory(MapServiceFactory<WalkingRouteSearch>::Factory factory)
{
    MapServiceFactory<WalkingRouteSearch>::set(std::move(factory));
}

bool WalkingRouteSearch::walkingSearch(const GeoCoordinate& from, const GeoCoordinate& to)
{
    if (!from.isValid() || !to.isValid())
        return false;
    return ask([&](quint64 number) { return start(number, from, to); });
}

void WalkingRouteSearch::deliver(quint64 number, const WalkingRouteResult& result, int errorCode)
{
    // As with reverse geocoding, an error replaces the result with an empty one.
    answer(number, [this, result, errorCode] {
        if (auto* d = _delegate.get())
            d->onGetWalkingRouteResult(this, errorCode == MapSearchNoError ? result : WalkingRouteResult(), errorCode);
    });
}

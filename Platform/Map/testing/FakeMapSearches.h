#pragma once

#include <QList>

#include "Platform/Map/PlaceSearch.h"
#include "Platform/Map/ReverseGeocoder.h"
#include "Platform/Map/WalkingRouteSearch.h"

// Fakes of the kit's searches: they record each question and answer only when the test says,
// through the same delivery as the real clients (main thread, later, dropped when stale).
class FakeReverseGeocoder : public ReverseGeocoder {
public:
    struct Asked {
        quint64 number;
        GeoCoordinate point;
    };
    bool refuses = false;  // start() answers false
    QList<Asked> asked;
    void respond(quint64 number, const ReverseGeoCodeResult& result, int errorCode = MapSearchNoError)
    {
        deliver(number, result, errorCode);
    }

protected:
    bool start(quint64 number, const GeoCoordinate& point) override
    {
        if (refuses)
            return false;
        asked.append({number, point});
        return true;
    }
};

class FakePlaceSearch : public PlaceSearch {
public:
    struct Asked {
        quint64 number;
        CitySearchOption option;
    };
    QList<Asked> asked;
    int cancels = 0;
    void respond(quint64 number, const PoiResult& result, int errorCode = MapSearchNoError)
    {
        deliver(number, result, errorCode);
    }

protected:
    bool start(quint64 number, const CitySearchOption& option) override
    {
        asked.append({number, option});
        return true;
    }
    void cancelRunning() override { ++cancels; }
};

class FakeWalkingRouteSearch : public WalkingRouteSearch {
public:
    struct Asked {
        quint64 number;
        GeoCoordinate from;
        GeoCoordinate to;
    };
    QList<Asked> asked;
    void respond(quint64 number, const WalkingRouteResult& result, int errorCode = MapSearchNoError)
    {
        deliver(number, result, errorCode);
    }

protected:
    bool start(quint64 number, const GeoCoordinate& from, const GeoCoordinate& to) override
    {
        asked.append({number, from, to});
        return true;
    }
};

// Makes every create() of the three searches give a fake while it lives; the fakes made are
// listed (not owned: their creators own them).
class FakeMapSearchesInstall {
public:
    FakeMapSearchesInstall()
    {
        ReverseGeocoder::setFactory([this] {
            auto f = std::make_unique<FakeReverseGeocoder>();
            geocoders.append(f.get());
            return std::unique_ptr<ReverseGeocoder>(std::move(f));
        });
        PlaceSearch::setFactory([this] {
            auto f = std::make_unique<FakePlaceSearch>();
            placeSearches.append(f.get());
            return std::unique_ptr<PlaceSearch>(std::move(f));
        });
        WalkingRouteSearch::setFactory([this] {
            auto f = std::make_unique<FakeWalkingRouteSearch>();
            routeSearches.append(f.get());
            return std::unique_ptr<WalkingRouteSearch>(std::move(f));
        });
    }
    ~FakeMapSearchesInstall()
    {
        ReverseGeocoder::setFactory(nullptr);
        PlaceSearch::setFactory(nullptr);
        WalkingRouteSearch::setFactory(nullptr);
    }
    QList<FakeReverseGeocoder*> geocoders;
    QList<FakePlaceSearch*> placeSearches;
    QList<FakeWalkingRouteSearch*> routeSearches;
};

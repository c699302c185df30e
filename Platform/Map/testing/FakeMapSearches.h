#pragma once

#include <QList>
#include <functional>

#include "Platform/Map/PlaceSearch.h"
#include "Platform/Map/ReverseGeocoder.h"
#include "Platform/Map/WalkingRouteSearch.h"

// Fakes of the kit's searches: they record each question and answer only when the test says,
// through the same delivery as the real clients (main thread, later, dropped when stale).
// `cancels` counts the calls that would cancel the requests still running (one before every
// question, and each cancel()).
class FakeReverseGeocoder : public ReverseGeocoder {
public:
    struct Asked {
        quint64 number;
        GeoCoordinate point;
    };
    ~FakeReverseGeocoder() override
    {
        if (onDestroyed)
            onDestroyed(this);
    }
    bool refuses = false;  // start() answers false
    QList<Asked> asked;
    int cancels = 0;
    // Told when the geocoder's owner lets it go (the install drops it from its list).
    std::function<void(FakeReverseGeocoder*)> onDestroyed;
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
    void cancelRunning() override { ++cancels; }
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
    int cancels = 0;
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
    void cancelRunning() override { ++cancels; }
};

// Makes every create() of the three searches give a fake while it lives; the fakes made are
// listed (not owned: their creators own them).
class FakeMapSearchesInstall {
public:
    FakeMapSearchesInstall()
    {
        ReverseGeocoder::setFactory([this] {
            auto f = std::make_unique<FakeReverseGeocoder>();
            f->onDestroyed = [this](FakeReverseGeocoder* gone) {
                retiredGeocodings += static_cast<int>(gone->asked.size());
                geocoders.removeAll(gone);
            };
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
        for (FakeReverseGeocoder* g : geocoders)
            g->onDestroyed = nullptr;  // one that outlives the install tells nobody
        ReverseGeocoder::setFactory(nullptr);
        PlaceSearch::setFactory(nullptr);
        WalkingRouteSearch::setFactory(nullptr);
    }
    // The geocoders alive now, oldest first, and how many questions those already let go had.
    QList<FakeReverseGeocoder*> geocoders;
    int retiredGeocodings = 0;
    QList<FakePlaceSearch*> placeSearches;
    QList<FakeWalkingRouteSearch*> routeSearches;
};

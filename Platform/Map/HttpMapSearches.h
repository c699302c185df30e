#pragma once

#include <QJsonObject>
#include <QSet>
#include <QUrl>
#include <functional>

#include "Platform/Map/PlaceSearch.h"
#include "Platform/Map/ReverseGeocoder.h"
#include "Platform/Map/WalkingRouteSearch.h"
#include "Platform/Net/HttpClient.h"

// The map server's clients of the three searches ("geocode/reverse", "place/search",
// "route/walking" below the map base URL). Each cancels its running requests when destroyed.
class HttpRequests {
public:
    HttpRequests(QUrl base, HttpClient* client);
    ~HttpRequests();
    QUrl base() const { return _base; }
    // Sends a GET; `done` runs on the main thread with the kit's error code and the result object.
    void get(QObject* owner, const QUrl& url, std::function<void(int, const QJsonObject&)> done);
    void cancelAll();

private:
    QUrl _base;
    HttpClient* _client;
    QSet<HttpClient::RequestId> _running;
};

class HttpReverseGeocoder : public ReverseGeocoder {
public:
    explicit HttpReverseGeocoder(QUrl base = QUrl(), HttpClient* client = nullptr);

protected:
    bool start(quint64 number, const GeoCoordinate& point) override;
    void cancelRunning() override { _http.cancelAll(); }

private:
    HttpRequests _http;
};

class HttpPlaceSearch : public PlaceSearch {
public:
    explicit HttpPlaceSearch(QUrl base = QUrl(), HttpClient* client = nullptr);

protected:
    bool start(quint64 number, const CitySearchOption& option) override;
    void cancelRunning() override { _http.cancelAll(); }

private:
    HttpRequests _http;
};

class HttpWalkingRouteSearch : public WalkingRouteSearch {
public:
    explicit HttpWalkingRouteSearch(QUrl base = QUrl(), HttpClient* client = nullptr);

protected:
    bool start(quint64 number, const GeoCoordinate& from, const GeoCoordinate& to) override;
    void cancelRunning() override { _http.cancelAll(); }

private:
    HttpRequests _http;
};

// The replies' result objects as the kit's records (exposed for tests).
namespace MapReplyParse {
ReverseGeoCodeResult reverseGeocode(const QJsonObject& result);
PoiResult places(const QJsonObject& result);
WalkingRouteResult walkingRoutes(const QJsonObject& result);
}  // namespace MapReplyParse

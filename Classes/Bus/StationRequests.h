#pragma once

#include <QString>
#include <QUrl>
#include <optional>

#include "Classes/Data/Model/AreaDetail.h"

// The station requests: to the city's real-time server (base: the city record's "url") and to
// the place endpoint. Positions go out as "longitude,latitude" with six decimals.
namespace StationRequests {

// "extend/station.json?pos=%f,%f&range=1500&limit=50&justcurcity=&distinct="
QUrl nearbyUrl(const QString& base, double lon, double lat);
// "station.json?id=%d"
QUrl stationByIdUrl(const QString& base, int stationId);
// "search/station.json?query=%@&jump="
QUrl stationByKeywordUrl(const QString& base, const QString& keyword);
// "station.json?pos=%@": the place's position as the place reply gave it ("lon,lat").
QUrl stationByPosUrl(const QString& base, const QString& lon, const QString& lat);

// The place endpoint's base: "http://<place host>:20005/poi/".
QString placeBase();
// "SinglePOI.ashx?category=%@&id=%d&sign=%@", sign = MD5(id ‖ salt ‖ category) in upper-case
// hex. The place host gets no city credential: the sign is its whole check.
QUrl placeUrl(const QString& placeBase, const QString& category, int id, const QString& salt);
QUrl placeUrl(const QString& category, int id);  // with the app's settings

// "Basic <credential>" of a city record, none when it has no credential that deciphers to a
// text fit for a header.
std::optional<QString> cityAuthorization(const std::optional<AreaDetail>& city);
// The same for the stored current city.
std::optional<QString> currentCityAuthorization();

}  // namespace StationRequests

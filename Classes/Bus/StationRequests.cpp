/*
 * Builds the request URLs for the city's real-time server and the place endpoint, and the Basic
 * authorization value from a city record's enciphered credential. Each URL builder fills a
 * UrlQuery and joins it to a base plus a fixed path. StationResolver passes the city record's
 * base, while placeBase reads its host and port from Config.
 */
#include "Classes/Bus/StationRequests.h"

#include "Classes/App/RequestSigner.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/TripleDES.h"
#include "Platform/Core/Config.h"
#include "Platform/Net/HttpRequest.h"
#include "Platform/Net/UrlQuery.h"

namespace StationRequests {
namespace {

QString sixDecimals(double value)
{
    // Always fixed-point with six decimals, so 120.5 goes out as "120.500000" and no coordinate
    // can take exponent form.
    return QString::number(value, 'f', 6);
}

}  // namespace

QUrl nearbyUrl(const QString& base, double lon, double lat)
{
    UrlQuery query;
    // Longitude goes first in the pair, the same order stationByPosUrl uses; range and limit are
    // fixed at 1500 and 50.
    query.addPair(QStringLiteral("pos"), sixDecimals(lon), sixDecimals(lat))
        .add(QStringLiteral("range"), 1500)
        .add(QStringLiteral("limit"), 50)
        // The server reads both as empty: they go out as "justcurcity=&distinct=".
        .addLiteral(QStringLiteral("justcurcity="))
        .addLiteral(QStringLiteral("distinct="));
    // The path is joined straight onto base with no separator, so base must carry its own trailing
    // slash.
    return query.urlWithBase(base + QStringLiteral("extend/station.json"));
}

QUrl stationByIdUrl(const QString& base, int stationId)
{
    UrlQuery query;
    query.add(QStringLiteral("id"), stationId);
    return query.urlWithBase(base + QStringLiteral("station.json"));
}

QUrl stationByKeywordUrl(const QString& base, const QString& keyword)
{
    UrlQuery query;
    // "jump=" goes in raw, as an empty value, like the literals in nearbyUrl.
    query.add(QStringLiteral("query"), keyword).addLiteral(QStringLiteral("jump="));
    return query.urlWithBase(base + QStringLiteral("search/station.json"));
}

QUrl stationByPosUrl(const QString& base, const QString& lon, const QString& lat)
{
    UrlQuery query;
    query.addPair(QStringLiteral("pos"), lon, lat);
    return query.urlWithBase(base + QStringLiteral("station.json"));
}

QString placeBase()
{
    const Config config = Config::shared();
    // ServerAddress::kPoiPort is passed to Config::port as the fallback port for this host.
    return QStringLiteral("http://%1:%2/poi/")
        .arg(config.value(Config::kPoiHost))
        .arg(config.port(Config::kPoiPort, ServerAddress::kPoiPort));
}

QUrl placeUrl(const QString& base, const QString& category, int id, const QString& salt)
{
    RequestSigner signer;
    // The signed text is id, salt, then category; the query below lists category, id, sign in
    // another order, which does not change the sign.
    signer.add(id).addSalt().add(category);
    UrlQuery query;
    query.add(QStringLiteral("category"), category)
        .add(QStringLiteral("id"), id)
        .add(QStringLiteral("sign"), signer.sign(salt));
    return query.urlWithBase(base + QStringLiteral("SinglePOI.ashx"));
}

QUrl placeUrl(const QString& category, int id)
{
    // The salt is read from the shared config on every call.
    return placeUrl(placeBase(), category, id, Config::shared().value(Config::kSignSalt));
}

std::optional<QString> cityAuthorization(const std::optional<AreaDetail>& city)
{
    if (!city)
        return std::nullopt;
    // The stored credential is deciphered on each call; nothing is cached between calls.
    const QString credential = TripleDES::tripleDES(city->api.auth, TripleDES::Decrypt);
    // An empty result, or one with bytes unfit for a header, gives none, so no malformed
    // Authorization value is ever built.
    if (credential.isEmpty() || !HttpRequest::isSafeHeaderText(credential.toUtf8()))
        return std::nullopt;
    return QStringLiteral("Basic %1").arg(credential);
}

std::optional<QString> currentCityAuthorization()
{
    return cityAuthorization(CurrenCityDBManager().getRecord());
}

}  // namespace StationRequests

/*
 * Builds the line-near-a-position request on base plus latestio.json: lid, an empty sid, pos as
 * longitude then latitude to six decimals, and an empty detail.
 */
#include "Classes/Bus/Bus2StationRules.h"

#include "Platform/Net/UrlQuery.h"

namespace Bus2StationRules {

QUrl lineAndPositionUrl(const QString& base, int lid, double lon, double lat)
{
    UrlQuery query;
    query.add(QStringLiteral("lid"), lid)
        .addLiteral(QStringLiteral("sid="))
        .addPair(QStringLiteral("pos"), QString::number(lon, 'f', 6), QString::number(lat, 'f', 6))
        .addLiteral(QStringLiteral("detail="));
    return query.urlWithBase(base + QStringLiteral("latestio.json"));
}

}  // namespace Bus2StationRules

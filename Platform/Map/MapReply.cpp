/*
 * Turns one HTTP exchange with the map server into one of the kit's error codes plus the "result"
 * object, and offers small readers for the fields inside that object. read checks the HTTP status
 * and transport failure first, then the JSON envelope and its numeric status. The other helpers
 * pick values out of the object read hands back: a value of the wrong type is skipped or given a
 * default rather than failing the whole reply.
 */
#include "Platform/Map/MapReply.h"

#include <QJsonArray>
#include <cmath>

#include "Platform/Core/JsonScanner.h"

namespace MapReply {

int read(const HttpResponse& response, QJsonObject* result)
{
    // Checked before the failed flag, so a 400 reads as a bad request even if the response is also
    // marked failed.
    if (response.statusCode == 400)
        return MapSearchBadRequest;
    if (response.failed)
        return MapSearchNetworkError;
    // Any other status, such as 404 or 500, is a bad reply.
    if (response.statusCode != 200)
        return MapSearchBadReply;
    // The app's one strict reader: what it refuses is a bad reply, whatever Qt's reader takes.
    const std::optional<QJsonObject> parsed = JsonScanner::parseObject(response.responseData);
    if (!parsed)
        return MapSearchBadReply;
    const QJsonObject o = *parsed;
    const QJsonValue status = o.value(QLatin1String("status"));
    // The status must be a JSON number; a numeric string such as "0" is refused.
    if (!status.isDouble())
        return MapSearchBadReply;
    // Any value that does not come out as 0, 1 or 2 falls to the default case and is a bad reply.
    switch (status.toInt(-1)) {
    case 0: break;
    case 1: return MapSearchResultNotFound;
    case 2: return MapSearchBadRequest;
    default: return MapSearchBadReply;
    }
    const QJsonValue r = o.value(QLatin1String("result"));
    if (!r.isObject())
        return MapSearchBadReply;
    // A null result pointer is allowed when the caller only wants the code.
    if (result)
        *result = r.toObject();
    return MapSearchNoError;
}

bool coordinate(const QJsonValue& value, GeoCoordinate* out)
{
    const QJsonObject o = value.toObject();
    // Both fields must be JSON numbers; numeric strings are refused.
    const QJsonValue lat = o.value(QLatin1String("lat")), lon = o.value(QLatin1String("lon"));
    if (!lat.isDouble() || !lon.isDouble())
        return false;
    const GeoCoordinate c{lat.toDouble(), lon.toDouble()};
    // A pair of numbers that GeoCoordinate rejects leaves *out untouched and answers false.
    if (!c.isValid())
        return false;
    *out = c;
    return true;
}

QList<GeoCoordinate> pointList(const QJsonValue& value)
{
    QList<GeoCoordinate> out;
    // A value that is not an array reads as an empty array and gives an empty list.
    for (const QJsonValue& item : value.toArray()) {
        const QJsonArray pair = item.toArray();
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            continue;
        // Pairs come as [lon, lat], so [116.4, 39.9] becomes latitude 39.9 and longitude 116.4.
        const GeoCoordinate c{pair[1].toDouble(), pair[0].toDouble()};
        if (c.isValid())
            out.append(c);
    }
    return out;
}

QString text(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    // Numbers become text with up to 15 significant digits, so 12345 gives "12345" and 0.1 gives
    // "0.1".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    // An absent key, null, bool, array or object all give an empty string.
    return {};
}

int intValue(const QJsonObject& o, const char* key, int absent)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // The 2e9 bound keeps the value inside int range before the cast; NaN and infinities also give
    // `absent`.
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || std::abs(v.toDouble()) > 2e9)
        return absent;
    // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
    return int(v.toDouble());
}

}  // namespace MapReply

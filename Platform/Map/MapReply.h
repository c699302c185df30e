#pragma once

#include <QJsonObject>

#include "Platform/Map/GeoCoordinate.h"
#include "Platform/Map/MapSearchTypes.h"
#include "Platform/Net/HttpResponse.h"

// Reading the map server's replies: {"status": N, "result": {...}}.
namespace MapReply {

// The result object and the kit's error code for one exchange: no complete reply is a network
// error, an HTTP error status or a body that is not a JSON object a bad reply, status 1 "not
// found", status 2 a bad request; an ok status without a result object is a bad reply.
int read(const HttpResponse& response, QJsonObject* result);
// {"lat": .., "lon": ..}; false when either is missing or not a number.
bool coordinate(const QJsonValue& value, GeoCoordinate* out);
// [[lon, lat], ...]; pairs that are not two numbers are skipped.
QList<GeoCoordinate> pointList(const QJsonValue& value);
QString text(const QJsonObject& o, const char* key);
int intValue(const QJsonObject& o, const char* key, int absent = 0);

}  // namespace MapReply

#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "Platform/Map/Mercator.h"

// Where the map kit's server is: tiles, searches and the offline catalogue all live under one
// base URL, "http://<map_host>:<map_port>/map/", with the host from Config. Without a host the
// kit works from what is on the phone and its searches fail.
namespace MapEndpoints {

constexpr int kDefaultPort = 20011;

// The base URL from the process-wide Config; empty when no host is set.
QUrl baseUrl();
// A path below a base URL, with its query values each percent-encoded as UTF-8.
QUrl url(const QUrl& base, const QString& path, const QList<std::pair<QString, QString>>& query = {});
QUrl tileUrl(const QUrl& base, const TileId& tile);
// Decimal text of a coordinate value with enough digits for a centimetre.
QString degreesText(double value);

}  // namespace MapEndpoints

#include "Platform/Map/MapEndpoints.h"

#include "Platform/Core/Config.h"

namespace MapEndpoints {

QUrl baseUrl()
{
    const Config config = Config::shared();
    const QString host = config.value(Config::kMapHost);
    if (host.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(config.port(Config::kMapPort, kDefaultPort));
    // The trailing slash makes resolved() append relative paths below /map/ instead of replacing
    // its last segment.
    url.setPath(QStringLiteral("/map/"));
    return url.isValid() ? url : QUrl();
}

QUrl url(const QUrl& base, const QString& path, const QList<std::pair<QString, QString>>& query)
{
    if (base.isEmpty())
        return {};
    QUrl result = base.resolved(QUrl(path));
    if (!query.isEmpty()) {
        QString text;
        for (const auto& [name, value] : query) {
            if (!text.isEmpty())
                text += QLatin1Char('&');
            text += QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=')
                + QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        // StrictMode is used because the names and values are already percent-encoded.
        result.setQuery(text, QUrl::StrictMode);
    }
    return result;
}

QUrl tileUrl(const QUrl& base, const TileId& tile)
{
    return url(base, QStringLiteral("tiles/%1/%2/%3.png").arg(tile.z).arg(tile.x).arg(tile.y));
}

QString degreesText(double value)
{
    // Seven decimals.
    return QString::number(value, 'f', 7);
}

}  // namespace MapEndpoints

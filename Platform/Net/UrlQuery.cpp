/*
 * Collects query parts in call order, each name and value percent-encoded on its own, then joins
 * them with "&" into a string or a URL on a base.
 */
#include "Platform/Net/UrlQuery.h"

UrlQuery& UrlQuery::add(const QString& name, const QString& value)
{
    _parts.append(encode(name) + QLatin1Char('=') + encode(value));
    return *this;
}

UrlQuery& UrlQuery::add(const QString& name, qint64 value)
{
    return add(name, QString::number(value));
}

UrlQuery& UrlQuery::addPair(const QString& name, const QString& first, const QString& second)
{
    // Only the halves are encoded, so the comma stays raw: ("loc","116.3","39.9") gives
    // "loc=116.3,39.9".
    _parts.append(encode(name) + QLatin1Char('=') + encode(first) + QLatin1Char(',') + encode(second));
    return *this;
}

UrlQuery& UrlQuery::addLiteral(const QString& fragment)
{
    _parts.append(fragment);
    return *this;
}

QString UrlQuery::toString() const
{
    return _parts.join(QLatin1Char('&'));
}

QUrl UrlQuery::urlWithBase(const QString& base) const
{
    // With no parts the result is the base followed by a bare "?".
    return QUrl(base + QLatin1Char('?') + toString());
}

QString UrlQuery::encode(const QString& value)
{
    // The encoded bytes are all ASCII, so reading them as Latin-1 keeps them unchanged.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

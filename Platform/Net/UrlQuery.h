#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Builds a URL query in the servers' own order. Every value is percent-encoded on its own as
// UTF-8, so a rider's text can never add a parameter or cut one short; the "&" and "=" between
// parameters, literal fragments and the comma of a coordinate pair stay as they are. For plain
// values (digits, letters, ".", "-", "_") the bytes are those of an unencoded query.
class UrlQuery {
public:
    UrlQuery& add(const QString& name, const QString& value);
    UrlQuery& add(const QString& name, qint64 value);
    // "name=first,second", for positions sent as "longitude,latitude".
    UrlQuery& addPair(const QString& name, const QString& first, const QString& second);
    // A fragment taken as it stands (a constant of the code, such as "detail=").
    UrlQuery& addLiteral(const QString& fragment);

    // "a=1&b=2"
    QString toString() const;
    // base + "?" + query, as a URL whose encoded form is exactly those bytes.
    QUrl urlWithBase(const QString& base) const;

    static QString encode(const QString& value);

private:
    QStringList _parts;
};

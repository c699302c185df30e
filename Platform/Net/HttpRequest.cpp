/*
 * Builds URL-encoded form bodies and checks header names and values for CR, LF and NUL.
 */
#include "Platform/Net/HttpRequest.h"

QByteArray HttpRequest::formBody(const QList<Field>& fields)
{
    QByteArray body;
    for (const Field& field : fields) {
        // The separator goes only between fields, so no fields yields an empty body.
        if (!body.isEmpty())
            body += '&';
        // For example, fields ("a b","1") and ("c","") give "a%20b=1&c=".
        body += QUrl::toPercentEncoding(field.first);
        body += '=';
        body += QUrl::toPercentEncoding(field.second);
    }
    return body;
}

bool HttpRequest::isSafeHeaderText(QByteArrayView text)
{
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

bool HttpRequest::hasSafeHeaders() const
{
    for (const Header& header : headers) {
        if (!isSafeHeaderText(header.first) || !isSafeHeaderText(header.second))
            return false;
    }
    return true;
}

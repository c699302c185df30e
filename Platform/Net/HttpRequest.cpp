#include "Platform/Net/HttpRequest.h"

QByteArray HttpRequest::formBody(const QList<Field>& fields)
{
    QByteArray body;
    for (const Field& field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first);
        body += '=';
        body += QUrl::toPercentEncoding(field.second);
    }
    return body;
}

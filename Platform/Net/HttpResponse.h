#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// What the client hands back for one exchange. `failed` means no complete reply arrived (no
// connection, time-out, a request that could not be made); an HTTP error status with its body
// is a complete reply, judged by the caller.
struct HttpResponse {
    QUrl url;
    bool failed = false;
    bool timedOut = false;
    QString errorString;
    int statusCode = 0;
    QByteArray contentType;
    QByteArray responseData;
    QString responseString;  // the body as text (HttpText::decode)

    // A complete reply whose status says it succeeded (2xx).
    bool hasSuccessStatus() const { return !failed && statusCode >= 200 && statusCode < 300; }
};

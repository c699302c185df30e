#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

// One exchange for the HTTP client: a GET with the headers given and nothing else of ours, or a
// URL-encoded UTF-8 form POST with its fields in the given order.
struct HttpRequest {
    enum class Method { Get, Post };
    using Header = std::pair<QByteArray, QByteArray>;
    using Field = std::pair<QString, QString>;

    Method method = Method::Get;
    QUrl url;
    QList<Header> headers;
    QList<Field> formFields;      // POST only
    double timeoutSeconds = 0.0;  // 0: the client's default
    // A reply announcing or bringing more body bytes than this (once decoded) fails as it comes
    // in, so a server cannot make us hold whatever it sends. 0: no limit.
    qint64 maxBodyBytes = 0;
    // The rider waits for the answer (a search on the map): it goes before the requests that
    // only fill in (the map's tiles), and the client keeps places for it that those never take.
    bool awaited = false;

    static HttpRequest get(const QUrl& url) { return {Method::Get, url, {}, {}, 0.0, 0, false}; }
    static HttpRequest postForm(const QUrl& url, const QList<Field>& fields)
    {
        return {Method::Post, url, {}, fields, 0.0, 0, false};
    }

    // "name=value&..." with every name and value percent-encoded as UTF-8; empty for no fields.
    static QByteArray formBody(const QList<Field>& fields);
    static QByteArray formContentType()
    {
        return QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");
    }

    // A header name or value may hold no CR, LF or NUL: any of them would let its text end
    // the header and start another one on the wire.
    static bool isSafeHeaderText(QByteArrayView text);
    // True when every header of the request is safe; the client refuses any other request.
    bool hasSafeHeaders() const;
};

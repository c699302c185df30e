/*
 * Small HTTP helpers over cpp-httplib that the simulator tests use to reach it as an outside
 * client would. Each request splits the URL into host, port and raw path, and builds a fresh
 * client set up by configure(). Most requests turn the httplib result into an Answer in one step.
 * getWith instead streams status, headers and body into the Answer as they arrive. The same file
 * supplies the fixed test secrets, one shared generated city, and a started simulator built from
 * both.
 */
#include "SimClient.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QUrl>

#include "Platform/Crypto/Crypto.h"

namespace SimClient {
namespace {

struct Target {
    std::string host;
    int port = 0;
    std::string pathAndQuery;
};

Target split(const QString& url)
{
    const QUrl u(url);
    Target t;
    t.host = u.host().toStdString();
    t.port = u.port();
    const int pathStart = url.indexOf(QLatin1Char('/'), url.indexOf(QLatin1String("//")) + 2);
    t.pathAndQuery = url.mid(pathStart).toStdString();
    return t;
}

Answer answer(const httplib::Result& result)
{
    Answer a;
    // A failed request, such as no connection or a timeout, leaves delivered false, status 0 and
    // an empty body; headers are never filled on this path.
    if (!result)
        return a;
    a.delivered = true;
    a.status = result->status;
    a.body = QByteArray::fromStdString(result->body);
    return a;
}

void configure(httplib::Client& client, int timeoutMs)
{
    // Callers pass paths whose values query() already percent-encoded, so the client must not
    // encode them a second time.
    client.set_url_encode(false);
    client.set_read_timeout(std::chrono::milliseconds(timeoutMs));
}

}  // namespace

QJsonObject Answer::json() const
{
    return QJsonDocument::fromJson(body).object();
}

QString Answer::header(const QString& name) const
{
    for (const auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

QString query(const Fields& fields)
{
    QStringList parts;
    for (const auto& [k, v] : fields)
        parts.append(k + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(v)));
    return parts.join(QLatin1Char('&'));
}

Answer get(const QString& url, const QByteArray& authorization, int timeoutMs)
{
    const Target t = split(url);
    httplib::Client client(t.host, t.port);
    configure(client, timeoutMs);
    httplib::Headers headers;
    if (!authorization.isEmpty())
        headers.emplace("Authorization", authorization.toStdString());
    return answer(client.Get(t.pathAndQuery, headers));
}

Answer getWith(const QString& url, const Fields& headers, int timeoutMs)
{
    const Target t = split(url);
    httplib::Client client(t.host, t.port);
    configure(client, timeoutMs);
    httplib::Headers sent;
    for (const auto& [k, v] : headers)
        sent.emplace(k.toStdString(), v.toStdString());
    Answer a;
    // The two callbacks fill the Answer while the response is read, so the body keeps the bytes
    // that arrived even when the transfer then fails; delivered only says whether the whole
    // exchange completed.
    const auto result = client.Get(
        t.pathAndQuery, sent,
        [&a](const httplib::Response& response) {
            a.status = response.status;
            for (const auto& [k, v] : response.headers)
                a.headers.append({QString::fromStdString(k), QString::fromStdString(v)});
            return true;
        },
        [&a](const char* data, size_t length) {
            a.body.append(data, qsizetype(length));
            return true;
        });
    a.delivered = bool(result);
    return a;
}

Answer postForm(const QString& url, const Fields& fields, int timeoutMs)
{
    const Target t = split(url);
    httplib::Client client(t.host, t.port);
    configure(client, timeoutMs);
    return answer(
        client.Post(t.pathAndQuery, query(fields).toStdString(), "application/x-www-form-urlencoded; charset=utf-8"));
}

QString md5(const QString& text)
{
    return Crypto::md5Hex(text.toUtf8());
}

citysim::SimSecrets testSecrets()
{
    citysim::SimSecrets s;
    s.signSalt = QString(13, QLatin1Char('k'));
    QByteArray key;
    for (int i = 1; i <= 24; ++i)
        key.append(char(i));
    s.desKey = QString::fromLatin1(key.toBase64(QByteArray::Base64UrlEncoding));
    s.desIv = QString(12, QLatin1Char('A'));
    s.staticCredential = QString(20, QLatin1Char('S'));
    s.cityCredential = QString::fromLatin1(QByteArray("rongzhou:test").toBase64());
    return s;
}

std::shared_ptr<const citysim::City> sharedCity()
{
    // Built on the first call and kept for the rest of the process, so every simulator made here
    // shares one generated city.
    static const auto city = std::make_shared<const citysim::City>(citysim::generateCity(7));
    return city;
}

std::unique_ptr<citysim::CitySim> startedSim()
{
    citysim::SimOptions o;
    o.secrets = testSecrets();
    o.clockSpeed = 0;
    auto sim = std::make_unique<citysim::CitySim>(o, sharedCity());
    // A simulator that fails to start is dropped, and the caller gets nullptr.
    if (!sim->start())
        return nullptr;
    return sim;
}

}  // namespace SimClient

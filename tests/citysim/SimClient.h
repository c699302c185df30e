#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

#include "tools/citysim/CitySim.h"

// Plain HTTP against the simulator, written apart from its code so that the tests read its
// answers as any client would.
namespace SimClient {

struct Answer {
    bool delivered = false;  // a complete answer arrived
    int status = 0;
    QByteArray body;
    QList<QPair<QString, QString>> headers;  // filled by getWith()
    QJsonObject json() const;  // empty when the body is not a JSON object
    QString header(const QString& name) const;  // case-insensitive
    int success() const { return json().value(QStringLiteral("success")).toInt(-1); }
};

using Fields = QList<QPair<QString, QString>>;

// "a=v&b=w" with every value percent-encoded as UTF-8 on its own.
QString query(const Fields& fields);

Answer get(const QString& url, const QByteArray& authorization = {}, int timeoutMs = 3000);
// A GET with extra request headers. The body holds whatever arrived, also when the answer was
// cut short (then `delivered` is false).
Answer getWith(const QString& url, const Fields& headers, int timeoutMs = 3000);
Answer postForm(const QString& url, const Fields& fields, int timeoutMs = 3000);

QString md5(const QString& text);

// The secrets the server tests run with (13-character salt "kkkkkkkkkkkkk", key bytes 1..24).
citysim::SimSecrets testSecrets();
// One 80-direction city for every test: generating it once keeps the tests fast.
std::shared_ptr<const citysim::City> sharedCity();
// A started simulator over the shared city with the test secrets and a frozen clock at 08:00.
std::unique_ptr<citysim::CitySim> startedSim();

}  // namespace SimClient

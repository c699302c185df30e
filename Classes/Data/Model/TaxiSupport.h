#pragma once

#include <QJsonObject>
#include <QString>

// A taxi telephone of a city.
class TaxiSupport {
public:
    QString tel;

    static TaxiSupport initWithDictionary(const QJsonObject& dictionary);
};

#pragma once

#include <QJsonObject>
#include <QString>

// A data source of a city and who supports it; the About screen lists them.
class BusSupport {
public:
    QString data_source;
    QString tech_support;
    QString tel;
    QString weibo;
    QString weibo_url;

    static BusSupport initWithDictionary(const QJsonObject& dictionary);
};

/*
 * Reads one data-source entry of a city: five texts, each copied from the key spelt like its
 * field, with no defaults of its own and no checks.
 */
#include "Classes/Data/Model/BusSupport.h"

#include "Classes/Data/Json.h"

BusSupport BusSupport::initWithDictionary(const QJsonObject& dictionary)
{
    BusSupport support;
    support.data_source = Json::text(dictionary, QLatin1StringView("data_source"));
    support.tech_support = Json::text(dictionary, QLatin1StringView("tech_support"));
    support.tel = Json::text(dictionary, QLatin1StringView("tel"));
    support.weibo = Json::text(dictionary, QLatin1StringView("weibo"));
    support.weibo_url = Json::text(dictionary, QLatin1StringView("weibo_url"));
    return support;
}

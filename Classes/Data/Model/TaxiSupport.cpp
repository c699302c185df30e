/*
 * Reads a city's taxi telephone as text from "tel".
 */
#include "Classes/Data/Model/TaxiSupport.h"

#include "Classes/Data/Json.h"

TaxiSupport TaxiSupport::initWithDictionary(const QJsonObject& dictionary)
{
    TaxiSupport taxi;
    taxi.tel = Json::text(dictionary, QLatin1StringView("tel"));
    return taxi;
}

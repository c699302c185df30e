/*
 * Reads the code and name shared by every area record; readArea fills an existing object so that
 * derived records can reuse it.
 */
#include "Classes/Data/Model/BaseArea.h"

#include "Classes/Data/Json.h"

BaseArea BaseArea::initWithDictionary(const QJsonObject& dictionary)
{
    BaseArea area;
    area.readArea(dictionary);
    return area;
}

void BaseArea::readArea(const QJsonObject& dictionary)
{
    code = Json::text(dictionary, QLatin1StringView("code"));
    name = Json::text(dictionary, QLatin1StringView("name"));
}

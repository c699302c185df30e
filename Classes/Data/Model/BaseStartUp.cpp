/*
 * Reads the part of the start-up replies that both runs share: the whole object goes through the
 * base model's reader first, then the id, version and area list are set from their own keys.
 */
#include "Classes/Data/Model/BaseStartUp.h"

#include "Classes/Data/Json.h"

BaseStartUp BaseStartUp::initWithDictionary(const QJsonObject& result)
{
    BaseStartUp startUp;
    startUp.readStartUp(result);
    return startUp;
}

void BaseStartUp::readStartUp(const QJsonObject& result)
{
    readDictionary(result);
    _id = Json::intValue(result, QLatin1StringView("id"));
    // Version and AreaList each read their own nested object, so a missing key reaches them as
    // whatever Json::object returns for it.
    ver = Version::initWithDictionary(Json::object(result, QLatin1StringView("ver")));
    area_list = AreaList::initWithDictionary(Json::object(result, QLatin1StringView("area_list")));
}

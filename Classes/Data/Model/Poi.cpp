/*
 * Builds a place list from the reply's result array or from items already at hand; neither builder
 * fills category.
 */
#include "Classes/Data/Model/Poi.h"

#include "Classes/Data/Json.h"

Poi Poi::initWithDictionary(const QJsonArray& result)
{
    Poi poi;
    poi.list = Json::records<PoiListItem>(result);
    return poi;
}

Poi Poi::initWithArrayPoiListItemArray(const QList<PoiListItem>& items)
{
    Poi poi;
    poi.list = items;
    return poi;
}

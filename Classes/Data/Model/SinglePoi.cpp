/*
 * Reads a detailed place and its nested parts. SinglePoi fills its PoiListItem part from the same
 * object, then adds the address, telephone list and summary, and PoiDynamicInfo builds the bicycle
 * and web parts from sub-objects. The dynamic part is set only when the reply has one, but once it
 * is present, both its parts exist.
 */
#include "Classes/Data/Model/SinglePoi.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

PoiBicycle PoiBicycle::initWithDictionary(const QJsonObject& dic)
{
    PoiBicycle bicycle;
    bicycle.all_seat = Json::intValue(dic, "all_seat"_L1);
    bicycle.in_seat = Json::intValue(dic, "in_seat"_L1);
    return bicycle;
}

PoiWeb PoiWeb::initWithDictionary(const QJsonObject& dic)
{
    PoiWeb web;
    web.title = Json::text(dic, "title"_L1);
    web.url = Json::text(dic, "url"_L1);
    return web;
}

PoiDynamicInfo PoiDynamicInfo::initWithDictionary(const QJsonObject& dic)
{
    PoiDynamicInfo info;
    info.bicycle = PoiBicycle::initWithDictionary(Json::object(dic, "bicycle"_L1));
    info.web = PoiWeb::initWithDictionary(Json::object(dic, "web"_L1));
    return info;
}

PoiSummary PoiSummary::initWithDictionary(const QJsonObject& dic)
{
    PoiSummary summary;
    summary.name = Json::text(dic, "name"_L1);
    summary.count = Json::intValue(dic, "count"_L1);
    return summary;
}

SinglePoi SinglePoi::initWithDictionary(const QJsonObject& dic)
{
    SinglePoi poi;
    // The server's own "distance" is used here; putDistance is not called.
    static_cast<PoiListItem&>(poi) = PoiListItem::initWithDictionary(dic);
    poi.area = Json::text(dic, "area"_L1);
    poi.souceid = Json::intValue(dic, "souceid"_L1);
    poi.addr = Json::text(dic, "addr"_L1);
    // "tel" is read as a list of strings, since a place can have several numbers.
    poi.tel = Json::textList(dic, "tel"_L1);
    poi.summary = Json::text(dic, "summary"_L1);
    // Without "dynamic" the optional stays empty, so an absent block is told apart from an empty
    // one.
    if (Json::has(dic, "dynamic"_L1))
        poi.dynamic = PoiDynamicInfo::initWithDictionary(Json::object(dic, "dynamic"_L1));
    return poi;
}

/*
 * Builds a StationTypePos in one of two ways. From a server reply it reuses StationBase's id and
 * name and adds the type and the numeric position. From a static bus data item the caller supplies
 * name, type and pinyin, and the item supplies a text id and text coordinates.
 */
#include "Classes/Data/Model/StationTypePos.h"

#include <QStringList>

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

StationTypePos StationTypePos::initWithDictionary(const QJsonObject& dic)
{
    StationTypePos station;
    static_cast<StationBase&>(station) = StationBase::initWithDictionary(dic);
    station.type = Json::text(dic, "type"_L1);
    station.pos = Json::numberList(dic, "pos"_L1);
    return station;
}

StationTypePos StationTypePos::initWithName(const QString& name, const QString& type, const QString& pinyin,
                                            const QJsonObject& dic)
{
    StationTypePos station;
    station.name = name;
    station.type = type;
    station.pinyin = pinyin;
    // The id is kept as text in _id; this path never sets stationId, which stays 0.
    station._id = Json::text(dic, "id"_L1);
    const QStringList gps = Json::textList(dic, "gps"_L1);
    // With ["120.1","30.2"], lon is "120.1" and lat is "30.2"; with three items, lat takes the
    // third, since the last item is used.
    if (gps.size() >= 2) {
        station.lon = gps.first();
        station.lat = gps.last();
    }
    return station;
}

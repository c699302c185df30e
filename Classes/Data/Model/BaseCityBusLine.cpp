/*
 * Builds bus line records in three ways. The first reads a line object, with its name, type and
 * pinyin given apart. The second takes only a name, an id and the last station. initWithDictionary
 * gives an empty line.
 */
#include "Classes/Data/Model/BaseCityBusLine.h"

#include <QJsonArray>

#include "Classes/Data/Json.h"

BaseCityBusLine BaseCityBusLine::initWithLineName(const QString& name, const QString& lineType, const QString& pinyin,
                                                  const QJsonObject& dictionary)
{
    BaseCityBusLine line;
    line.name = name;
    line.lineType = lineType;
    line.pinyin = pinyin;
    line.direType = Json::intValue(dictionary, QLatin1StringView("dire"));
    line._id = Json::text(dictionary, QLatin1StringView("id"));
    line.price = Json::text(dictionary, QLatin1StringView("price"));

    // The first entry is the first departure; each later one in turn is the last, so a single
    // entry leaves no last departure at all.
    const QJsonArray times = Json::array(dictionary, QLatin1StringView("time"));
    // For the times ["06:00", "21:00", "22:00"], firstTime is "06:00" and lastTime ends as
    // "22:00".
    for (qsizetype i = 0; i < times.size(); ++i) {
        if (i == 0)
            line.firstTime = Json::text(times.at(i));
        else
            line.lastTime = Json::text(times.at(i));
    }

    const QJsonArray stops = Json::array(dictionary, QLatin1StringView("stas"));
    line.stations.reserve(stops.size());
    // A stop that is not an object still adds an entry, a null text, so stations keeps one entry
    // for each item of "stas".
    for (const QJsonValue& stop : stops)
        line.stations.append(Json::text(stop.toObject(), QLatin1StringView("id")));
    return line;
}

BaseCityBusLine BaseCityBusLine::initWithLineName(const QString& name, const QString& lineId,
                                                  const QString& lastStationName)
{
    BaseCityBusLine line;
    line.name = name;
    line._id = lineId;
    line.lastStationName = lastStationName;
    return line;
}

// The dictionary is ignored; every field keeps its default.
BaseCityBusLine BaseCityBusLine::initWithDictionary(const QJsonObject&)
{
    return {};
}

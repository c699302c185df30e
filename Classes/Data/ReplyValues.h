#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "Classes/Data/LineReplyReader.h"
#include "Classes/Data/Model/AreaDetail.h"
#include "Classes/Data/Model/BaseArea.h"
#include "Classes/Data/Model/BusSupport.h"
#include "Classes/Data/Model/CustomPoi.h"
#include "Classes/Data/Model/EstationFull.h"

// What a successful reply may change of what is stored. The records read replies leniently
// (an absent key gives an empty value), which is right for showing a reply and wrong for
// storing one: an empty value written over a stored one erases it. So before anything is
// stored, a value of the wrong type counts as absent, and an absent value leaves what is
// stored as it is; only a present value of the right type changes it.
namespace ReplyValues {

// A JSON text; none for anything else (a number, a list, an object, null, a missing key).
std::optional<QString> text(const QJsonObject& o, QLatin1StringView key);
// A number, or a text holding a whole number ("12"); none for anything else.
std::optional<int> integer(const QJsonObject& o, QLatin1StringView key);

// The code of a reply's city record ("area_detail"): a text that is not empty; none otherwise,
// and a reply without one has no city to store.
std::optional<QString> cityCode(const QJsonObject& areaDetail);
// `stored` with each field that the reply's city record gives with the right type put in its
// place; every other field keeps its stored value. For a city not stored yet, `stored` is a
// blank record.
AreaDetail refreshedCity(const AreaDetail& stored, const QJsonObject& areaDetail);

// The place categories of a start-up or city reply ("poi_category" of its "result"): a list
// replaces the stored categories (an empty one empties them); none, and the stored ones stay,
// when it is missing, not a list, or a list with items of which none is a category with a code.
std::optional<QList<BaseArea>> placeCategories(const QJsonObject& result);
// The city's hub points of a start-up or city reply ("flag_poi" of its "result"). Unlike the
// lists above they belong to the reply's city, so every successful reply replaces them: an
// empty list when the key is missing, not a list, or holds no hub point. A hub point needs a
// name; an item without one is skipped.
QList<CustomPoi> hubPoints(const QJsonObject& result);
// The data sources of a city record ("bus"), read the same way.
std::optional<QList<BusSupport>> dataSources(const QJsonObject& areaDetail);

// The line a line screen shows, refreshed by a full real-time reply's "result": each value the
// reply gives with the right type takes the shown one's place; every other value stays as shown
// (the header, the stations drawn from the static data, the buses). A list is replaced whole,
// unless it holds nothing usable. `offSid` is the screen's and stays. A list in `lists` that
// was read from the body stands for the empty one left in its place in `result`.
EstationFull refreshedLine(const EstationFull& shown, const QJsonObject& result, const LineLists& lists = {});

// The line a real-time reply names: a positive id and a name that is a text with characters.
struct NamedLine {
    int id = 0;
    QString name;
};
std::optional<NamedLine> namedLine(const QJsonObject& result);

}  // namespace ReplyValues

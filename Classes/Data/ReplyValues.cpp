/*
 * Reads reply values strictly: each reader gives a value only when the key holds a JSON value of
 * the expected kind. refreshedCity and refreshedLine copy the stored record and overwrite only the
 * fields the reply really carries, leaving the rest as stored. Lists go through usableRecords,
 * which keeps only usable object items and refuses a list that had items but none usable.
 * hubPoints turns a refused list into an empty one, and namedLine needs a positive id and a
 * non-empty name.
 */
#include "Classes/Data/ReplyValues.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

#include "Classes/Data/Json.h"
#include "Classes/Data/Model/TaxiSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace ReplyValues {

namespace {

// The records of the object items of a list; none when the value is not a list, or is a list
// with items of which none is usable (a list of garbage must not empty a table).
template <class Record, class Usable, class Make>
std::optional<QList<Record>> usableRecords(const QJsonValue& value, Usable usable, Make make)
{
    // A missing key or a null value gives none, so callers keep their stored list.
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray items = value.toArray();
    QList<Record> records;
    records.reserve(items.size());
    for (const QJsonValue& item : items) {
        if (item.isObject() && usable(item.toObject()))
            records.append(make(item.toObject()));
    }
    // Examples: [] gives an empty list, a real empty table; [1,"x"] gives none; [{...},5] gives
    // one record if that object is usable.
    if (!items.isEmpty() && records.isEmpty())
        return std::nullopt;
    return records;
}

template <class Record, class Usable>
std::optional<QList<Record>> usableRecords(const QJsonValue& value, Usable usable)
{
    // The default maker is Record::initWithDictionary.
    return usableRecords<Record>(value, usable, &Record::initWithDictionary);
}

// Accepts every object item.
bool anyObject(const QJsonObject&)
{
    return true;
}

// A city centre is two coordinates, as numbers or texts.
std::optional<QStringList> position(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray items = value.toArray();
    // Exactly two items: [lon] or [lon,lat,alt] gives none.
    if (items.size() != 2)
        return std::nullopt;
    QStringList pos;
    for (const QJsonValue& item : items) {
        if (!item.isString() && !item.isDouble())
            return std::nullopt;
        // Numbers are turned into text through Json::text, so [120.1,"30.2"] gives two texts.
        pos.append(Json::text(item));
    }
    return pos;
}

}  // namespace

std::optional<QString> text(const QJsonObject& o, QLatin1StringView key)
{
    // Unlike code below, a number is not accepted as text here.
    const QJsonValue value = o.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<int> integer(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue value = o.value(key);
    // The range check comes before the cast, because converting an out-of-range double to int is
    // undefined. Fractions truncate toward zero: 3.9 gives 3 and -2.5 gives -2.
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d < double(std::numeric_limits<int>::min())
            || d > double(std::numeric_limits<int>::max()))
            return std::nullopt;
        return int(d);
    }
    if (value.isString()) {
        bool ok = false;
        // " 42 " gives 42 after trimming; "4.2" fails toInt and gives none.
        const int n = value.toString().trimmed().toInt(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<QString> cityCode(const QJsonObject& areaDetail)
{
    const std::optional<QString> code = text(areaDetail, QLatin1StringView("code"));
    // An empty code counts as none, so refreshedCity keeps the stored code.
    if (!code || code->isEmpty())
        return std::nullopt;
    return code;
}

AreaDetail refreshedCity(const AreaDetail& stored, const QJsonObject& areaDetail)
{
    // Starts from the stored city. For example, "status":"2" still updates status to 2, while
    // "status":true leaves the stored one.
    AreaDetail city = stored;
    if (const auto code = cityCode(areaDetail))
        city.code = *code;
    if (const auto name = text(areaDetail, QLatin1StringView("name")))
        city.name = *name;
    if (const auto status = integer(areaDetail, QLatin1StringView("status")))
        city.status = *status;
    if (const auto level = integer(areaDetail, QLatin1StringView("offer_level")))
        city.offer_level = *level;
    if (const auto md5 = text(areaDetail, QLatin1StringView("static_data_md5")))
        city.static_data_md5 = *md5;
    if (const auto pos = position(areaDetail.value(QLatin1StringView("pos"))))
        city.pos = *pos;
    const QJsonValue api = areaDetail.value(QLatin1StringView("api"));
    if (api.isObject()) {
        const QJsonObject server = api.toObject();
        if (const auto url = text(server, QLatin1StringView("url")))
            city.api.url = *url;
        if (const auto auth = text(server, QLatin1StringView("auth")))
            city.api.auth = *auth;
        if (const auto level = integer(server, QLatin1StringView("access_level")))
            city.api.access_level = *level;
    }
    if (const auto wap = text(areaDetail, QLatin1StringView("wap")))
        city.wap = *wap;
    // "taxi":[] empties the stored list, while a list holding no objects keeps it.
    if (const auto taxi = usableRecords<TaxiSupport>(areaDetail.value(QLatin1StringView("taxi")), anyObject))
        city.taxi = *taxi;
    if (const auto bus = dataSources(areaDetail))
        city.bus = *bus;
    // The second name of "discernible" is the one the map provider knows the city by.
    const QJsonArray discernible = areaDetail.value(QLatin1StringView("discernible")).toArray();
    if (discernible.size() > 1 && discernible.at(1).isString())
        city.realCityName = discernible.at(1).toString();
    return city;
}

std::optional<QList<BaseArea>> placeCategories(const QJsonObject& result)
{
    // An item counts only if its "code" is a non-empty text; a numeric code is refused.
    return usableRecords<BaseArea>(result.value(QLatin1StringView("poi_category")), [](const QJsonObject& item) {
        const std::optional<QString> code = text(item, QLatin1StringView("code"));
        return code && !code->isEmpty();
    });
}

QList<CustomPoi> hubPoints(const QJsonObject& result)
{
    // A refused or missing list becomes an empty one here, so the hub points are cleared rather
    // than kept.
    return usableRecords<CustomPoi>(
               result.value(QLatin1StringView("flag_poi")),
               [](const QJsonObject& item) {
                   const std::optional<QString> name = text(item, QLatin1StringView("name"));
                   return name && !name->isEmpty();
               },
               &CustomPoi::initWithDictonary)
        .value_or(QList<CustomPoi>());
}

std::optional<QList<BusSupport>> dataSources(const QJsonObject& areaDetail)
{
    return usableRecords<BusSupport>(areaDetail.value(QLatin1StringView("bus")), anyObject);
}

namespace {

template <class T>
void take(T& field, const std::optional<T>& value)
{
    // A none leaves the field as it was.
    if (value)
        field = *value;
}

std::optional<int> positiveId(const QJsonObject& o, QLatin1StringView key)
{
    const std::optional<int> id = integer(o, key);
    // An id of 0 or below gives none.
    return id && *id > 0 ? id : std::nullopt;
}

// A code the server writes as a number or as a text ("type", "sta_count").
std::optional<QString> code(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue value = o.value(key);
    // Both "type":1 and "type":"1" are accepted as text.
    if (!value.isString() && !value.isDouble())
        return std::nullopt;
    return Json::text(value);
}

void refreshLineHeader(LineInLineHomeFull& line, const QJsonObject& reply)
{
    // The line id must be positive, while sid takes any integer.
    take(line.lineId, positiveId(reply, "id"_L1));
    take(line.sid, integer(reply, "sid"_L1));
    take(line.name, text(reply, "name"_L1));
    take(line.nextTime, text(reply, "next_time"_L1));
    take(line.run, text(reply, "run"_L1));
    take(line.staCount, code(reply, "sta_count"_L1));
    take(line.type, code(reply, "type"_L1));
    take(line.fistTime, text(reply, "first_time"_L1));
    take(line.lastTime, text(reply, "last_time"_L1));
    take(line.ticketprice, text(reply, "ticketprice"_L1));
}

}  // namespace

EstationFull refreshedLine(const EstationFull& shown, const QJsonObject& result, const LineLists& lists)
{
    // Starts from the line as shown, replacing only the fields the reply carries.
    EstationFull line = shown;
    take(line.type, code(result, "type"_L1));
    if (const QJsonValue opposite = result.value("opposite_dire"_L1); opposite.isObject()) {
        take(line.oppsite.lid, integer(opposite.toObject(), "lid"_L1));
        take(line.oppsite.sid, integer(opposite.toObject(), "sid"_L1));
    }
    take(line.reqStaId, integer(result, "req_sta_id"_L1));
    // When lists has already read the statuses, its records are used as they are, and a none among
    // them keeps the shown list; otherwise "status" is read here.
    take(line.statusArray,
         lists.status.read ? lists.status.records : usableRecords<Status>(result.value("status"_L1), anyObject));
    // With no "line_home" object, the header and the station list stay as shown.
    if (const QJsonValue home = result.value("line_home"_L1); home.isObject()) {
        if (const QJsonValue header = home.toObject().value("line"_L1); header.isObject())
            refreshLineHeader(line.lineHome.lineInLineHomeFull, header.toObject());
        take(line.lineHome.staInLineHome,
             lists.sta.read ? lists.sta.records
                            : usableRecords<StationTypePos>(home.toObject().value("sta"_L1), anyObject));
    }
    // "line_pass" is always read from the reply itself.
    take(line.linePassArray, usableRecords<LineBase>(result.value("line_pass"_L1), anyObject));
    return line;
}

std::optional<NamedLine> namedLine(const QJsonObject& result)
{
    const QJsonObject header = Json::object(Json::object(result, "line_home"_L1), "line"_L1);
    const std::optional<int> id = positiveId(header, "id"_L1);
    const std::optional<QString> name = text(header, "name"_L1);
    // For example, id 12 with an empty name, or id 0 with any name, gives none.
    if (!id || !name || name->isEmpty())
        return std::nullopt;
    return NamedLine{*id, *name};
}

}  // namespace ReplyValues

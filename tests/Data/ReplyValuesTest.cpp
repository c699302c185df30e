/*
 * Tests ReplyValues, which reads fields from server JSON only when each value has the expected
 * type and otherwise reports it absent. It also tests the list readers built on it, AreaList's
 * flag for an unreadable entry, and the database managers that replace whole lists. Refreshing a
 * stored city overwrites only the fields the reply gives with the right type. The commit test
 * counts Database::commitsOnThisThread around each save and expects exactly one commit per list,
 * or none when the list cannot be read.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/DataSourceDBManager.h"
#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/DB/FeedbackRecordDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "Classes/Data/Model/AreaList.h"
#include "Classes/Data/ReplyValues.h"
#include "LocalDBTestSupport.h"

namespace {

// Invalid JSON, or JSON that is not an object, gives an empty QJsonObject, which every case here
// treats as having no fields.
QJsonObject obj(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(ReplyValuesTest, OnlyTheRightTypeIsPresent)
{
    // text accepts only JSON strings, the empty one included. integer accepts numbers, truncating
    // 1.5 to 1, and texts of digits with surrounding spaces, such as " 34 ". It refuses x1, bool,
    // null, arrays, objects and 1e12, which does not fit an int.
    const QJsonObject o = obj(R"({"s":"abc","e":"","n":12,"f":1.5,"ds":" 34 ","t":"x1","b":true,"z":null,
                                  "l":[],"o":{},"big":1e12})");
    struct Case {
        const char* key;
        std::optional<QString> text;
        std::optional<int> integer;
    };
    const Case cases[] = {
        {"s", QStringLiteral("abc"), std::nullopt},
        {"e", QStringLiteral(""), std::nullopt},
        {"n", std::nullopt, 12},
        {"f", std::nullopt, 1},
        {"ds", QStringLiteral(" 34 "), 34},
        {"t", QStringLiteral("x1"), std::nullopt},
        {"b", std::nullopt, std::nullopt},
        {"z", std::nullopt, std::nullopt},
        {"l", std::nullopt, std::nullopt},
        {"o", std::nullopt, std::nullopt},
        {"big", std::nullopt, std::nullopt},
        {"missing", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyValues::text(o, QLatin1StringView(c.key)), c.text) << c.key;
        EXPECT_EQ(ReplyValues::integer(o, QLatin1StringView(c.key)), c.integer) << c.key;
    }
    // A city code must be a non-empty string. Empty text, a number, null, an array or a missing
    // key all give no value.
    EXPECT_EQ(ReplyValues::cityCode(obj(R"({"code":"rongzhou"})")), QStringLiteral("rongzhou"));
    for (const char* json : {R"({"code":""})", R"({"code":0})", R"({"code":null})", R"({"code":["a"]})", "{}"})
        EXPECT_FALSE(ReplyValues::cityCode(obj(json)).has_value()) << json;
}

// Every field gets a distinct non-default value, so any overwrite or reset shows up in fieldsOf.
AreaDetail storedCity()
{
    AreaDetail city;
    city.code = QStringLiteral("rongzhou");
    city.name = QStringLiteral("嵘洲");
    city.status = 2;
    city.offer_level = 1;
    city.static_data_md5 = QStringLiteral("OLD");
    city.pos = {QStringLiteral("118.68"), QStringLiteral("24.88")};
    city.api.url = QStringLiteral("http://rt.example/");
    city.api.auth = QStringLiteral("AUTH");
    city.api.access_level = 3;
    city.wap = QStringLiteral("http://m.example/");
    city.taxi = {TaxiSupport{QStringLiteral("96000")}};
    city.realCityName = QStringLiteral("嵘洲市");
    city.is_current = true;
    return city;
}

// Flattens a city into comparable strings: the centre joined by commas, taxi phone numbers joined
// by '+', and bus reduced to its count.
QStringList fieldsOf(const AreaDetail& c)
{
    QStringList taxi;
    for (const TaxiSupport& t : c.taxi)
        taxi.append(t.tel);
    return {c.code,
            c.name,
            QString::number(c.status),
            QString::number(c.offer_level),
            c.static_data_md5,
            c.pos.join(QLatin1Char(',')),
            c.api.url,
            c.api.auth,
            QString::number(c.api.access_level),
            c.wap,
            taxi.join(QLatin1Char('+')),
            QString::number(c.bus.size()),
            c.realCityName,
            c.is_current ? QStringLiteral("current") : QStringLiteral("-")};
}

TEST(ReplyValuesTest, CityRecordKeepsEveryFieldTheReplyDoesNotGiveWithTheRightType)
{
    const QStringList stored = fieldsOf(storedCity());
    // Nothing of the right type: every stored field stays.
    for (const char* json :
         {"{}",
          R"({"name":0,"status":"x","offer_level":true,"static_data_md5":123,"pos":[1],"api":"u",)"
          R"("wap":false,"taxi":{},"bus":"b","discernible":"x"})",
          R"({"static_data_md5":{},"pos":{},"api":{"url":0,"auth":[],"access_level":null},"taxi":[1],"bus":[2],)"
          R"("discernible":[1,2]})",
          R"({"name":null,"static_data_md5":null,"pos":[{},{}],"discernible":["a"]})"}) {
        EXPECT_EQ(fieldsOf(ReplyValues::refreshedCity(storedCity(), obj(json))), stored) << json;
    }

    // Everything of the right type replaces what is stored (numbers may come as texts of
    // digits, the centre as numbers).
    const AreaDetail fresh = ReplyValues::refreshedCity(
        storedCity(),
        obj(R"({"code":"rongzhou","name":"新嵘洲","status":"1","offer_level":3,"static_data_md5":"NEW",)"
            R"("pos":[118.7,"24.9"],"api":{"url":"http://rt2/","auth":"A2","access_level":"1"},"wap":"",)"
            R"("taxi":[{"tel":"1"},{"tel":"2"}],"bus":[{"data_source":"公交"}],"discernible":["嵘洲","嵘洲新市"]})"));
    EXPECT_EQ(fieldsOf(fresh),
              (QStringList{"rongzhou", "新嵘洲", "1", "3", "NEW", "118.7,24.9", "http://rt2/", "A2", "1", "", "1+2",
                           "1", "嵘洲新市", "current"}));
    // Empty lists are present: they replace.
    const AreaDetail emptied = ReplyValues::refreshedCity(storedCity(), obj(R"({"taxi":[],"bus":[]})"));
    EXPECT_TRUE(emptied.taxi.isEmpty());
}

// A category list replaces the stored ones only as a JSON array. A non-empty array with no entry
// holding a text code counts as absent. An empty array means zero categories. In the mixed case
// only the entries with codes "1" and "3" are kept, so the count is 2.
TEST(ReplyValuesTest, ListsReplaceOnlyWhenTheyAreLists)
{
    struct Case {
        const char* json;
        int categories;  // -1: none, the stored ones stay
    };
    const Case cases[] = {
        {"{}", -1},
        {R"({"poi_category":null})", -1},
        {R"({"poi_category":{}})", -1},
        {R"({"poi_category":"x"})", -1},
        {R"({"poi_category":[1,2]})", -1},
        {R"({"poi_category":[{"code":5,"name":"餐饮"}]})", -1},
        {R"({"poi_category":[{"name":"餐饮"}]})", -1},
        {R"({"poi_category":[]})", 0},
        {R"({"poi_category":[{"code":"1","name":"餐饮"},7,{"code":2},{"code":"3"}]})", 2},
    };
    for (const Case& c : cases) {
        const auto categories = ReplyValues::placeCategories(obj(c.json));
        EXPECT_EQ(categories ? int(categories->size()) : -1, c.categories) << c.json;
    }
    // Data sources follow the same rule: an object gives no list, an empty array gives zero
    // entries, and an object entry counts even with only a tel.
    EXPECT_FALSE(ReplyValues::dataSources(obj(R"({"bus":{}})")).has_value());
    EXPECT_EQ(ReplyValues::dataSources(obj(R"({"bus":[]})"))->size(), 0);
    EXPECT_EQ(ReplyValues::dataSources(obj(R"({"bus":[{"tel":"1"}]})"))->size(), 1);
}

// The hub point list is always returned, possibly empty, and it replaces the stored one. Only
// object entries with a non-empty text name are kept, in reply order, and each is marked
// isSystemType.
TEST(ReplyValuesTest, HubPointsOfEveryReplyReplaceTheStoredOnesWithItsNamedOnes)
{
    // What a successful reply leaves as the city's hub points: the named ones it has, or none.
    struct Case {
        const char* json;
        QStringList names;
    };
    const Case cases[] = {
        {"{}", {}},
        {R"({"flag_poi":null})", {}},
        {R"({"flag_poi":{"name":"火车站"}})", {}},
        {R"({"flag_poi":"火车站"})", {}},
        {R"({"flag_poi":[]})", {}},
        {R"({"flag_poi":[1,"x",null]})", {}},
        {R"({"flag_poi":[{"name":[]}]})", {}},
        {R"({"flag_poi":[{"name":""},{"type":"train"}]})", {}},
        {R"({"flag_poi":[{"name":7}]})", {}},
        {R"({"flag_poi":[{"name":"火车站","type":"train"},{"name":{}},3,{"name":"机场","type":"airport"}]})",
         {QStringLiteral("火车站"), QStringLiteral("机场")}},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (const CustomPoi& poi : ReplyValues::hubPoints(obj(c.json))) {
            names.append(poi.name());
            EXPECT_TRUE(poi.isSystemType) << c.json;
        }
        EXPECT_EQ(names, c.names) << c.json;
    }
}

// The flag is set when any city entry lacks a non-empty text code, or is not an object, or when a
// country, province or city list has the wrong type. A null or empty city list, or no country at
// all, is not unreadable.
TEST(ReplyValuesTest, AreaListWithAnUnreadableEntryIsNotTheWholeList)
{
    const char* city = R"({"code":"rongzhou","name":"嵘洲"})";
    // Fills %1 of a fixed one-country, one-province reply with the given city array text.
    const auto listWith = [&](const QString& cities) {
        return AreaList::initWithDictionary(obj(QStringLiteral(R"({"valid_md5":"V","country":[{"code":"CN",)"
                                                               R"("province":[{"code":"ZJ","city":%1}]}]})")
                                                    .arg(cities)
                                                    .toUtf8()
                                                    .constData()));
    };
    struct Case {
        QString cities;
        bool unreadable;
    };
    const Case cases[] = {
        {QStringLiteral("[%1]").arg(QLatin1String(city)), false},
        {QStringLiteral("[]"), false},
        {QStringLiteral("null"), false},
        {QStringLiteral("[%1,{\"code\":7}]").arg(QLatin1String(city)), true},
        {QStringLiteral("[%1,{\"code\":\"\"}]").arg(QLatin1String(city)), true},
        {QStringLiteral("[%1,{\"name\":\"x\"}]").arg(QLatin1String(city)), true},
        {QStringLiteral("[%1,\"x\"]").arg(QLatin1String(city)), true},
        {QStringLiteral("{}"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listWith(c.cities).hasUnreadableEntry, c.unreadable) << c.cities.toStdString();
    EXPECT_TRUE(AreaList::initWithDictionary(obj(R"({"country":{}})")).hasUnreadableEntry);
    EXPECT_TRUE(AreaList::initWithDictionary(obj(R"({"country":[{"province":"x"}]})")).hasUnreadableEntry);
    EXPECT_FALSE(AreaList::initWithDictionary(obj("{}")).hasUnreadableEntry);
    // A version that is no text is no version.
    EXPECT_TRUE(AreaList::initWithDictionary(obj(R"({"valid_md5":0})")).valid_md5.isEmpty());
}

// Replacing a list is one transaction: one commit whatever its length, and a list that
// cannot be read replaces nothing.
TEST(ReplyValuesTest, ListsAreSavedInOneCommit)
{
    // Declared first and kept alive for the whole test, ahead of the managers below.
    CityHome home;
    // Returns how many commits this thread made while work ran, taken as the difference of the
    // counter before and after.
    const auto commitsOf = [](const std::function<void()>& work) {
        const quint64 before = Database::commitsOnThisThread();
        work();
        return Database::commitsOnThisThread() - before;
    };
    QString cityItems;
    QList<BaseArea> categories;
    QList<TLNotice> notices;
    QList<Feedback> threads;
    // Builds 30 of each kind. Every city item except the first gets a leading comma, so the text
    // joins into a valid JSON array.
    for (int i = 0; i < 30; ++i) {
        const QString n = QString::number(i);
        cityItems += QStringLiteral("%1{\"code\":\"C%2\",\"name\":\"城%2\"}").arg(i ? "," : "", n);
        categories.append(BaseArea{QStringLiteral("P") + n, QStringLiteral("类") + n});
        TLNotice notice;
        notice._id = i + 1;
        notices.append(notice);
        Feedback thread;
        thread.fbid = i + 1;
        UnloadFeedback message;
        message._id = 1;
        // Both messages share id 1. After the save each thread holds one message, as the check on
        // thread 7 later shows.
        thread.unloadList = {message, message};  // the second is stored already: skipped
        threads.append(thread);
    }
    // A 31st entry repeats code C0 with another name. The table keeps 30 rows, and the first row
    // is still named 城0.
    cityItems += QStringLiteral(",{\"code\":\"C0\",\"name\":\"重复\"}");
    const AreaList list = AreaList::initWithDictionary(
        obj(QStringLiteral(R"({"country":[{"province":[{"city":[%1]}]}]})").arg(cityItems).toUtf8().constData()));

    const CityDBManager cities(QString::fromLatin1(CityDBManager::kTableName));
    const PoiCategoryDBManager categoryTable(QStringLiteral("rongzhou"));
    const TLNoticeDBManager noticeTable;
    const FeedbackDBManager threadTable;
    const FeedbackRecordDBManager messageTable;  // its table made before counting
    const DataSourceDBManager sources = DataSourceDBManager::initWithCityCode(QStringLiteral("rongzhou"));
    EXPECT_EQ(commitsOf([&] { EXPECT_TRUE(cities.saveCitiesOfAreaList(list)); }), 1u);
    EXPECT_EQ(commitsOf([&] { EXPECT_TRUE(categoryTable.replaceAllWith(categories)); }), 1u);
    EXPECT_EQ(commitsOf([&] { EXPECT_TRUE(noticeTable.saveNotices(notices)); }), 1u);
    // A full page replaces the stored notices in the same one commit.
    EXPECT_EQ(commitsOf([&] { EXPECT_TRUE(noticeTable.replaceAllWith(notices)); }), 1u);
    EXPECT_EQ(commitsOf([&] { EXPECT_TRUE(threadTable.saveFeedbacks(threads)); }), 1u);
    // Two default-constructed sources are saved, and only one row remains, as the check below
    // confirms.
    EXPECT_EQ(commitsOf([&] { EXPECT_TRUE(sources.replaceAllWith({BusSupport(), BusSupport()}, "rongzhou")); }), 1u);

    // A code listed twice keeps its first row, as with one statement per row.
    const QList<City> stored = cities.getAllRecord();
    ASSERT_EQ(stored.size(), 30);
    EXPECT_EQ(stored.first().name, QStringLiteral("城0"));
    EXPECT_EQ(categoryTable.getAllRecord().size(), 30);
    EXPECT_EQ(noticeTable.getAllRecord().size(), 30);
    EXPECT_EQ(threadTable.getAllRecord().size(), 30);
    EXPECT_EQ(messageTable.getAllRecordWith(7).size(), 1);
    EXPECT_EQ(sources.getAllRecord().size(), 1);

    // Not the whole list, or no city at all: the table stays as it is.
    for (const char* json : {R"({"country":[{"province":[{"city":[{"code":"A"},{"code":9}]}]}]})",
                             R"({"country":[{"province":[{"city":[]}]}]})", R"({"country":{}})"}) {
        EXPECT_EQ(
            commitsOf([&] { EXPECT_FALSE(cities.saveCitiesOfAreaList(AreaList::initWithDictionary(obj(json)))); }), 0u)
            << json;
        EXPECT_EQ(cities.getAllRecord().size(), 30) << json;
    }
}

}  // namespace

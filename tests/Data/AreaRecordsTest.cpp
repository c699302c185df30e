#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Data/Json.h"
#include "Classes/Data/Model/AreaDetail.h"
#include "Classes/Data/Model/AreaList.h"
#include "tests/support/TestSupport.h"

namespace {

QJsonObject obj(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

City cityWith(const QString& code, int hot)
{
    City city;
    city.code = code;
    city.hot = hot;
    return city;
}

QStringList codes(const QList<City>& cities)
{
    QStringList out;
    for (const City& c : cities)
        out.append(c.code);
    return out;
}

TEST(AreaRecordsTest, AreaListCarriesParentNamesAndCodesDownInReplyOrder)
{
    const auto reply = Json::parseObject(TestSupport::fixture(QStringLiteral("area_list.json")));
    ASSERT_TRUE(reply);
    const AreaList list = AreaList::initWithDictionary(*reply);
    EXPECT_EQ(list.valid_md5, QStringLiteral("3F2A9C"));
    ASSERT_EQ(list.countries.size(), 2);  // the item that is no object is skipped

    const Country& china = list.countries[0];
    EXPECT_EQ(china.code, QStringLiteral("CN"));
    ASSERT_EQ(china.provinces.size(), 2);
    EXPECT_EQ(china.provinces[1].code, QStringLiteral("FJ"));
    EXPECT_TRUE(china.provinces[1].cities.isEmpty());

    const QList<City>& cities = china.provinces[0].cities;
    ASSERT_EQ(codes(cities), (QStringList{QStringLiteral("rongzhou"), QStringLiteral("anlin"), QString()}));
    for (const City& c : cities) {
        EXPECT_EQ(c.countryName, QStringLiteral("中国"));
        EXPECT_EQ(c.countryCode, QStringLiteral("CN"));
        EXPECT_EQ(c.provinceName, QStringLiteral("浙江"));
        EXPECT_EQ(c.provinceCode, QStringLiteral("ZJ"));
        EXPECT_FALSE(c.isDownLoadedOfflineMap);
    }
    const City& rz = cities[0];
    EXPECT_EQ(rz.name, QStringLiteral("嵘洲"));
    EXPECT_EQ(rz.data_source, QStringLiteral("嵘洲公交集团"));
    EXPECT_EQ(rz.status, 1);
    EXPECT_EQ(rz.wap, QStringLiteral("http://m.example.invalid/rz"));
    EXPECT_EQ(rz.hot, 2);
    EXPECT_EQ(rz.offer_level, 1);
    EXPECT_EQ(cities[1].status, 3);  // a text of digits

    // The second country has a numeric code and no name: both travel down as they are.
    const City& lidao = list.countries[1].provinces[0].cities[0];
    EXPECT_EQ(lidao.countryCode, QStringLiteral("86"));
    EXPECT_TRUE(lidao.countryName.isNull());
    EXPECT_EQ(lidao.provinceName, QStringLiteral("离岛"));
    EXPECT_EQ(lidao.hot, -1);  // null counts as absent
    EXPECT_TRUE(lidao.wap.isEmpty());
    EXPECT_FALSE(lidao.wap.isNull());
}

TEST(AreaRecordsTest, AbsentKeysGiveEmptyValues)
{
    const City city = City::initWithDictionary(QJsonObject(), QString(), QString(), QString(), QString());
    EXPECT_TRUE(city.code.isNull());
    EXPECT_TRUE(city.name.isNull());
    EXPECT_TRUE(city.data_source.isNull());
    EXPECT_EQ(city.status, 0);
    EXPECT_FALSE(city.wap.isNull());
    EXPECT_TRUE(city.wap.isEmpty());
    EXPECT_EQ(city.hot, -1);
    EXPECT_EQ(city.offer_level, 0);

    const AreaList list = AreaList::initWithDictionary(obj(R"({"country":"wrong type"})"));
    EXPECT_TRUE(list.valid_md5.isNull());
    EXPECT_TRUE(list.countries.isEmpty());

    const AreaDetail detail = AreaDetail::initWithDictionary(QJsonObject());
    EXPECT_TRUE(detail.code.isNull());
    EXPECT_TRUE(detail.static_data_md5.isNull());
    EXPECT_TRUE(detail.pos.isEmpty());
    EXPECT_TRUE(detail.api.url.isNull());
    EXPECT_TRUE(detail.api.auth.isNull());
    EXPECT_EQ(detail.api.access_level, 0);
    EXPECT_FALSE(detail.wap.isNull());
    EXPECT_TRUE(detail.bus.isEmpty());
    EXPECT_TRUE(detail.taxi.isEmpty());
    EXPECT_TRUE(detail.realCityName.isNull());
    EXPECT_FALSE(detail.is_current);
}

TEST(AreaRecordsTest, OfferLevelDecidesRealTimeBuses)
{
    const struct {
        const char* json;
        bool realTime;
    } cases[] = {
        {R"({})", false},
        {R"({"offer_level":0})", false},
        {R"({"offer_level":1})", true},
        {R"({"offer_level":2})", false},
        {R"({"offer_level":3})", true},
        {R"({"offer_level":"3"})", true},
        {R"({"offer_level":4})", false},
    };
    for (const auto& c : cases) {
        const City city = City::initWithDictionary(obj(c.json), {}, {}, {}, {});
        EXPECT_EQ(city.isHaveRealTimeBusData(), c.realTime) << c.json;
    }
}

TEST(AreaRecordsTest, HotLevelOrderPutsCitiesWithoutLevelFirstAndKeepsTiesInReplyOrder)
{
    const City noLevel = City::initWithDictionary(obj(R"({"code":"n"})"), {}, {}, {}, {});
    const City zero = cityWith(QStringLiteral("z"), 0);
    EXPECT_EQ(noLevel.compareWithHotLevel(zero), -1);
    EXPECT_EQ(zero.compareWithHotLevel(noLevel), 1);
    EXPECT_EQ(zero.compareWithHotLevel(cityWith(QStringLiteral("y"), 0)), -1);  // never "same"

    const QList<City> reply
        = {cityWith(QStringLiteral("a"), 2), cityWith(QStringLiteral("b"), 0),  noLevel,
           cityWith(QStringLiteral("c"), 0), cityWith(QStringLiteral("d"), -1), cityWith(QStringLiteral("e"), 1)};
    EXPECT_EQ(codes(City::sortedByHotLevel(reply)), (QStringList{"n", "d", "b", "c", "e", "a"}));
}

TEST(AreaRecordsTest, CodeOrderComparesFirstCharacterAsSignedByte)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"beijing", "anlin", 1}, {"anlin", "beijing", -1},
        {"anlin", "aomen", -1},  {"aomen", "anlin", -1},  // same letter: ascending both ways
        {"", "a", -1},           {"a", "", 1},            // an empty code counts as 0
        {"\xc3\xa9t", "a", -1},                           // U+00E9 is the byte -23
        {"Z", "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cityWith(QString::fromUtf8(c.a), 0).compare(cityWith(QString::fromUtf8(c.b), 0)), c.expected)
            << c.a << " vs " << c.b;
    }
    const QList<City> reply = {cityWith(QStringLiteral("shanghai"), 0), cityWith(QStringLiteral("anlin"), 0),
                               cityWith(QStringLiteral("suzhou"), 0),   cityWith(QString(), 0),
                               cityWith(QStringLiteral("aomen"), 0),    cityWith(QStringLiteral("Beijing"), 0)};
    EXPECT_EQ(codes(City::sortedByCode(reply)),
              (QStringList{QString(), "Beijing", "anlin", "aomen", "shanghai", "suzhou"}));
}

TEST(AreaRecordsTest, AreaDetailReadsNestedRecordsAndDiscernibleName)
{
    const AreaDetail detail = AreaDetail::initWithDictionary(obj(R"({
        "code":"rongzhou","name":"嵘洲","status":1,"offer_level":3,"static_data_md5":"ABCDEF",
        "pos":[120.15,30.28],"wap":"w",
        "api":{"url":"http://rt.example.invalid/bus/","auth":"QUJD","access_level":"2"},
        "bus":[{"data_source":"嵘洲公交","tech_support":"t","tel":"0571","weibo":"wb","weibo_url":"u"},7],
        "taxi":[{"tel":"96520"},{"tel":123}],
        "discernible":["嵘洲","嵘洲市","x"]})"));
    EXPECT_EQ(detail.code, QStringLiteral("rongzhou"));
    EXPECT_EQ(detail.offer_level, 3);
    EXPECT_EQ(detail.static_data_md5, QStringLiteral("ABCDEF"));
    EXPECT_EQ(detail.pos, (QStringList{"120.15", "30.28"}));
    EXPECT_EQ(detail.api.url, QStringLiteral("http://rt.example.invalid/bus/"));
    EXPECT_EQ(detail.api.auth, QStringLiteral("QUJD"));
    EXPECT_EQ(detail.api.access_level, 2);
    ASSERT_EQ(detail.bus.size(), 1);
    EXPECT_EQ(detail.bus[0].data_source, QStringLiteral("嵘洲公交"));
    EXPECT_EQ(detail.bus[0].weibo_url, QStringLiteral("u"));
    ASSERT_EQ(detail.taxi.size(), 2);
    EXPECT_EQ(detail.taxi[1].tel, QStringLiteral("123"));
    EXPECT_EQ(detail.realCityName, QStringLiteral("嵘洲市"));

    EXPECT_TRUE(AreaDetail::initWithDictionary(obj(R"({"discernible":["嵘洲"]})")).realCityName.isNull());
    EXPECT_TRUE(AreaDetail::initWithDictionary(obj(R"({"discernible":"嵘洲市"})")).realCityName.isNull());
}

}  // namespace

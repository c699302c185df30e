#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Data/Json.h"

namespace {

QJsonObject obj(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(JsonTest, TextReadsNumbersAndTreatsNullAsAbsent)
{
    const QJsonObject o = obj(R"({"s":"嵘洲","i":12,"f":116.404,"z":0.1,"n":null,"b":true,"e":"","a":[1]})");
    struct Case {
        const char* key;
        QString expected;
        bool null;
    };
    const Case cases[] = {
        {"s", QStringLiteral("嵘洲"), false},
        {"i", QStringLiteral("12"), false},
        {"f", QStringLiteral("116.404"), false},
        {"z", QStringLiteral("0.1"), false},
        {"n", QString(), true},
        {"missing", QString(), true},
        {"b", QStringLiteral("1"), false},
        {"e", QString(), false},
        {"a", QString(), true},
    };
    for (const Case& c : cases) {
        const QString t = Json::text(o, QLatin1StringView(c.key));
        EXPECT_EQ(t, c.expected) << c.key;
        EXPECT_EQ(t.isNull(), c.null) << c.key;
    }
    EXPECT_EQ(Json::text(o, QLatin1StringView("missing"), QStringLiteral("")).isNull(), false);
}

TEST(JsonTest, NumbersReadTextsOfDigitsAndFallBackOnAbsence)
{
    const QJsonObject o = obj(R"({"i":"42","neg":" -3 ","f":"1.5","bad":"abc","num":7.9,"n":null,"big":1e30,"o":{}})");
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("i")), 42);
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("neg")), -3);
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("f")), 1);
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("bad")), 0);
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("num")), 7);
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("n"), -1), -1);
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("missing"), -1), -1);
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("big")), std::numeric_limits<int>::max());
    EXPECT_EQ(Json::intValue(o, QLatin1StringView("o"), -1), 0);
    EXPECT_DOUBLE_EQ(Json::doubleValue(o, QLatin1StringView("f")), 1.5);
    EXPECT_FALSE(Json::boolValue(o, QLatin1StringView("bad")));
    EXPECT_TRUE(Json::boolValue(o, QLatin1StringView("i")));
}

struct Item {
    QString name;
    static Item initWithDictionary(const QJsonObject& o) { return {Json::text(o, QLatin1StringView("name"))}; }
};

TEST(JsonTest, RecordListsSkipItemsThatAreNotObjects)
{
    const QJsonObject o = obj(R"({"items":[{"name":"a"},3,"x",null,{"name":"b"}],"notlist":{"name":"c"}})");
    const QList<Item> items = Json::records<Item>(o, QLatin1StringView("items"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].name, QStringLiteral("b"));
    EXPECT_TRUE(Json::records<Item>(o, QLatin1StringView("notlist")).isEmpty());
    EXPECT_TRUE(Json::records<Item>(o, QLatin1StringView("missing")).isEmpty());
}

TEST(JsonTest, ParseObjectRefusesAnythingButAnObject)
{
    EXPECT_TRUE(Json::parseObject(R"({"success":1})").has_value());
    EXPECT_FALSE(Json::parseObject("[1,2]").has_value());
    EXPECT_FALSE(Json::parseObject("<html>").has_value());
    EXPECT_FALSE(Json::parseObject(R"({"success":1)").has_value());
    EXPECT_FALSE(Json::parseObject(QByteArray()).has_value());
}

}  // namespace

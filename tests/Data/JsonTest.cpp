/*
 * Pins down the rules of the Json helpers: how a key becomes text, a number, a truth value or an
 * id, and how a list of objects becomes records. It also checks which reply bodies parseObject
 * accepts. The last test binds parseObject, JsonScanner::isValid and StaticDataDocument::fromJson
 * to one strict reading of JSON. It lists inputs Qt's own parser lets through that all three must
 * refuse, and a reply using every allowed form that must still read in full.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Data/DB/StaticDataDocument.h"
#include "Classes/Data/Json.h"
#include "Platform/Core/JsonScanner.h"

namespace {

// A literal that is not an object gives an empty object.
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
    // Numbers come out as written (12, 116.404, 0.1) and true as "1". Null, a missing key and an
    // array give a null text, while "" stays empty but not null.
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
    // A default passed for a missing key is returned as given, so an empty default is not null.
    EXPECT_EQ(Json::text(o, QLatin1StringView("missing"), QStringLiteral("")).isNull(), false);
}

TEST(JsonTest, NumbersReadTextsOfDigitsAndFallBackOnAbsence)
{
    const QJsonObject o = obj(R"({"i":"42","neg":" -3 ","f":"1.5","bad":"abc","num":7.9,"n":null,"big":1e30,"o":{}})");
    // Digit texts read with spaces trimmed, and "1.5" is cut to 1. Numbers are truncated (7.9
    // gives 7) and clamped (1e30 gives the int maximum). Null and a missing key take the fallback,
    // while an object gives 0 even with one.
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
    // A text that reads as no number is false, and "42" is true.
    EXPECT_FALSE(Json::boolValue(o, QLatin1StringView("bad")));
    EXPECT_TRUE(Json::boolValue(o, QLatin1StringView("i")));
}

TEST(JsonTest, AnIdIsAPositiveWholeNumberThatFitsAnInt)
{
    struct Case {
        const char* json;  // the value under "id"
        int id;
    };
    // Accepted are a JSON whole number or a digit text (spaces trimmed) from 1 to 2147483647, so
    // 1.0 and 1e3 pass. Truth values, fractions, zero, negatives, values past the int range,
    // signed or empty texts, null and containers all give 0.
    const Case cases[] = {
        {"7", 7},         {"\"12\"", 12},
        {"\" 12 \"", 12}, {"2147483647", 2147483647},
        {"1.0", 1},       {"1e3", 1000},
        {"true", 0},      {"false", 0},
        {"1.5", 0},       {"-1", 0},
        {"0", 0},         {"2147483648", 0},
        {"1e30", 0},      {"\"1.5\"", 0},
        {"\"-3\"", 0},    {"\"12a\"", 0},
        {"\"\"", 0},      {"\"2147483648\"", 0},
        {"\"+3\"", 0},    {"null", 0},
        {"[]", 0},        {"{}", 0},
        {"[7]", 0},
    };
    for (const Case& c : cases) {
        // Each case is spliced in as raw text, so the parser decides the value's JSON type.
        const QJsonObject o = obj((QByteArray(R"({"id":)") + c.json + "}").constData());
        EXPECT_EQ(Json::idValue(o, QLatin1StringView("id")), c.id) << c.json;
    }
    EXPECT_EQ(Json::idValue(QJsonObject(), QLatin1StringView("id")), 0);
}

// The least Json::records needs of a record type: a static initWithDictionary taking one object.
struct Item {
    QString name;
    static Item initWithDictionary(const QJsonObject& o) { return {Json::text(o, QLatin1StringView("name"))}; }
};

TEST(JsonTest, RecordListsSkipItemsThatAreNotObjects)
{
    const QJsonObject o = obj(R"({"items":[{"name":"a"},3,"x",null,{"name":"b"}],"notlist":{"name":"c"}})");
    // Only the two objects become records, in their order; numbers, texts and null are skipped.
    const QList<Item> items = Json::records<Item>(o, QLatin1StringView("items"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].name, QStringLiteral("b"));
    // An object under the key, or no key at all, gives no records.
    EXPECT_TRUE(Json::records<Item>(o, QLatin1StringView("notlist")).isEmpty());
    EXPECT_TRUE(Json::records<Item>(o, QLatin1StringView("missing")).isEmpty());
}

TEST(JsonTest, ParseObjectRefusesAnythingButAnObject)
{
    // Only a complete JSON object passes. An array, HTML, a cut-off object and an empty body give
    // no value.
    EXPECT_TRUE(Json::parseObject(R"({"success":1})").has_value());
    EXPECT_FALSE(Json::parseObject("[1,2]").has_value());
    EXPECT_FALSE(Json::parseObject("<html>").has_value());
    EXPECT_FALSE(Json::parseObject(R"({"success":1)").has_value());
    EXPECT_FALSE(Json::parseObject(QByteArray()).has_value());
}

// Each of these is a reply Qt's own reader takes; none of them is JSON of whole characters. As
// the payload of a reply that says success, each must make the reply unreadable, and so a failed
// one.
TEST(JsonTest, InvalidJsonIsNoReplyAtAll)
{
    struct Case {
        const char* what;
        QByteArray result;
    };
    const Case cases[] = {
        {"fraction without digits", "[-2.]"},
        {"fraction without integer part", "[.123]"},
        {"leading zero", "[01]"},
        {"plus sign", "[+1]"},
        {"exponent without digits", "[1e]"},
        {"unknown escape", R"(["\a"])"},
        {"escape of a letter", R"(["\x41"])"},
        {"upper-case unicode escape", R"(["\UA66D"])"},
        {"short unicode escape", R"(["\u12"])"},
        {"raw tab in a text", "[\"a\tb\"]"},
        {"raw newline in a text", "[\"a\nb\"]"},
        {"raw carriage return in a text", "[\"a\rb\"]"},
        {"raw NUL in a text", QByteArray("[\"a") + char(0) + "b\"]"},
        {"raw control character in a text", "[\"a\x01z\"]"},
        {"byte that is never UTF-8", "[\"\xff\"]"},
        {"overlong UTF-8", "[\"\xc0\xaf\"]"},
        {"UTF-8 of a surrogate", "[\"\xed\xa0\x80\"]"},
        {"cut UTF-8 sequence", "[\"\xe5\xb5\"]"},
        // Qt keeps half a surrogate pair in the text, and it is stored as "?".
        {"lone high surrogate escape", R"(["a\ud800b"])"},
        {"lone low surrogate escape", R"(["\udc00"])"},
        {"high surrogate escape at the end", R"(["\uD83D"])"},
        {"high surrogate escape before a letter's escape", R"(["\ud800\u0041"])"},
        {"high surrogate escape before a short escape", R"(["\ud83d\n"])"},
        {"high surrogate escape before a character", "[\"\\ud83d\xc3\xa9\"]"},
        {"two high surrogate escapes", R"(["\ud83d\ud83d\ude00"])"},
        {"low before high", R"(["\ude00\ud83d"])"},
        {"lone surrogate escape in a key", R"([{"\ud800":1}])"},
        {"trailing comma", "[1,]"},
        {"single quotes", "['a']"},
        {"bare word", "[Infinity]"},
        {"truncated literal", "[tru]"},
        {"text after the value", "{} x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each value sits as the result of a reply that otherwise says success, so a refusal can
        // come only from the value.
        const QByteArray body = R"({"success":1,"result":)" + c.result + "}";
        // The scanner must also refuse the bare value on its own.
        EXPECT_FALSE(JsonScanner::isValid(c.result));
        EXPECT_FALSE(Json::parseObject(body).has_value()) << body.toStdString();
        // The static-data document is read by the same rules.
        EXPECT_FALSE(StaticDataDocument::fromJson(body).has_value());
    }

    // What JSON does allow still reads, values and all.
    const QByteArray valid = "\xEF\xBB\xBF"
                             R"( {"success":1,"result":[-2.5,0.123,-0e-0,1E+2,"\u00e9\t\/",)"
                             "\"\xe5\xb5\x98\xf0\x9f\x98\x80\",true,false,null,{},"
                             R"("a\ud83d\ude00b\uDBFF\uDFFF"]} )";
    // The body holds signs, fractions, exponents, escapes, raw multi-byte text, the three literals
    // and an empty object, with spaces around it. All eleven items must survive.
    const auto reply = Json::parseObject(valid);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("result").toArray().size(), 11);
    EXPECT_EQ(reply->value("result").toArray().at(4).toString(), QStringLiteral("é\t/"));
    // Escaped surrogate pairs, in either letter case, join into U+1F600 and U+10FFFF.
    EXPECT_EQ(reply->value("result").toArray().at(10).toString(), QString::fromUcs4(U"a\U0001F600b\U0010FFFF"));
    // Bare scalars and empty containers are valid top-level values for the scanner, though
    // parseObject refuses anything but an object.
    for (const char* value : {"1", "-0.5", "\"x\"", "null", "[]", "true"})
        EXPECT_TRUE(JsonScanner::isValid(value)) << value;
}

}  // namespace

/*
 * Checks StaticDataDocument::fromJson, which reads a raw JSON body into a success value and the
 * line and station groups under "result", and checks that importing from those groups stores the
 * same rows as importing the parsed lists. The cases cover the envelope rules (success given as
 * text, last duplicate key wins, escaped keys, byte-order mark and whitespace), whole-body refusal
 * of malformed JSON, a bound on nesting depth, and items that are not objects. The helpers
 * parsedList and dump turn groups and database tables into values that compare directly.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Classes/Data/DB/StaticDataDocument.h"
#include "tests/Data/StaticBusFixture.h"

namespace {

// Copies each group through at(i) so the document's lists can be compared with the arrays
// QJsonDocument parses.
QJsonArray parsedList(const StaticDataGroups& groups)
{
    QJsonArray out;
    for (qsizetype i = 0; i < groups.size(); ++i)
        out.append(groups.at(i));
    return out;
}

TEST(StaticDataDocumentTest, GroupsReadAsTheWholeDocumentWouldBe)
{
    const QByteArray body = TestSupport::fixture(QStringLiteral("static_bus_data.json"));
    const auto document = StaticDataDocument::fromJson(body);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->success(), 1);
    // The reference is the same body parsed by QJsonDocument, taken from result.line and
    // result.station.
    const QJsonObject result = QJsonDocument::fromJson(body).object().value(QLatin1String("result")).toObject();
    EXPECT_EQ(parsedList(document->lines()), result.value(QLatin1String("line")).toArray());
    EXPECT_EQ(parsedList(document->stations()), result.value(QLatin1String("station")).toArray());
    EXPECT_EQ(document->lines().size(), 6);
}

TEST(StaticDataDocumentTest, TheEnvelopeIsReadByTheUsualRules)
{
    struct Case {
        const char* what;
        const char* body;
        int success;
        int lines;
        int stations;
    };
    // Each case gives the expected success value and list sizes. Text "1" reads as 1; a missing
    // success reads as 0; a result that is not an object, or a list that is not an array, counts
    // as empty; of duplicate keys, the last one wins.
    const Case cases[] = {
        {"plain", R"({"success":1,"result":{"line":[{"n":"1"}],"station":[]}})", 1, 1, 0},
        {"success as text", R"({"success":"1","result":{}})", 1, 0, 0},
        {"failure", R"({"success":0,"result":{"line":[{},{}]}})", 0, 2, 0},
        {"no success", R"({"result":{"station":[{},{},{}]}})", 0, 0, 3},
        {"no result", R"({"success":1})", 1, 0, 0},
        {"result not an object", R"({"success":1,"result":[{"line":[{}]}]})", 1, 0, 0},
        {"line not a list", R"({"success":1,"result":{"line":{"n":"1"},"station":"x"}})", 1, 0, 0},
        {"last key counts", R"({"success":0,"result":{"line":[{}]},"success":2,"result":{"station":[{}]}})", 2, 0, 1},
        {"last list counts", R"({"result":{"line":[{},{}],"line":[{}]}})", 0, 1, 0},
        {"escaped keys", R"({"\u0073uccess":1,"result":{"lin\u0065":[{}]}})", 1, 1, 0},
        {"lists deeper down are not the document's",
         R"({"other":{"result":{"line":[{}]}},"result":{"x":{"line":[{}]}}})", 0, 0, 0},
        {"byte-order mark and spaces",
         "\xEF\xBB\xBF \r\n\t{ \"success\" : 1 , \"result\" : { \"line\" : [ { } , { } ] } } \n", 1, 2, 0},
    };
    for (const Case& c : cases) {
        const auto document = StaticDataDocument::fromJson(QByteArray(c.body));
        ASSERT_TRUE(document.has_value()) << c.what;
        EXPECT_EQ(document->success(), c.success) << c.what;
        EXPECT_EQ(document->lines().size(), c.lines) << c.what;
        EXPECT_EQ(document->stations().size(), c.stations) << c.what;
    }
}

TEST(StaticDataDocumentTest, ABodyThatIsNotOneWellFormedObjectIsRefusedWhole)
{
    // Covers empty and non-object bodies, truncation, trailing text or commas, bad numbers,
    // literals and escapes, raw control characters, invalid UTF-8 (stray, overlong, surrogate and
    // cut-off sequences), unquoted keys and single quotes.
    const char* bodies[] = {
        "",
        "[]",
        "1",
        "null",
        R"({"success":1)",
        R"({"success":1,"result":{"line":[{"n":"1"}]})",
        R"({"success":1} x)",
        R"({"success":1,})",
        R"({"success":01})",
        R"({"success":1.})",
        R"({"success":-})",
        R"({"success":tru})",
        R"({"a":[1,]})",
        R"({"a":"\x"})",
        R"({"a":"\u12"})",
        "{\"a\":\"tab\there\"}",
        "{\"a\":\"\xff\"}",
        "{\"a\":\"\xc0\xaf\"}",
        "{\"a\":\"\xed\xa0\x80\"}",
        "{\"a\":\"\xe5\xb5\"}",
        R"({"a" 1})",
        R"({a:1})",
        R"({"a":'x'})",
        "{\"a\":\"x\0\"}",
    };
    for (const char* body : bodies)
        EXPECT_FALSE(StaticDataDocument::fromJson(QByteArray(body)).has_value()) << body;
    // The explicit length puts the NUL byte into the body, while the char* constructor in the loop
    // stops at the NUL.
    EXPECT_FALSE(StaticDataDocument::fromJson(QByteArray("{\"a\":\"x\0\"}", 9)).has_value());

    // Nesting is bounded; a reasonable depth is fine.
    const QByteArray deep = "{\"a\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}";
    // 5000 nested arrays exceed the depth bound and the whole body is refused; 100 levels are
    // accepted.
    EXPECT_FALSE(StaticDataDocument::fromJson(deep).has_value());
    const QByteArray fine = "{\"a\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}";
    EXPECT_TRUE(StaticDataDocument::fromJson(fine).has_value());
    // Texts that are well formed: escapes, multi-byte characters, numbers of every form.
    EXPECT_TRUE(StaticDataDocument::fromJson(
                    R"({"a":"\"\\\/\b\f\n\r\t\u00e9 嵘洲 😀","b":[0,-1,2.5,-0.5e-3,1E+2,true,false,null,{}]})")
                    .has_value());
}

TEST(StaticDataDocumentTest, AnItemThatIsNotAnObjectIsNotAGroup)
{
    // Five items, and only the first is an object.
    const auto document = StaticDataDocument::fromJson(R"({"result":{"line":[{"n":"1"},5,"x",null,[{}]]}})");
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->lines().size(), 5);
    EXPECT_TRUE(document->lines().at(0).isObject());
    for (qsizetype i = 1; i < 5; ++i)
        EXPECT_FALSE(document->lines().at(i).isObject()) << i;
    // Indexes past either end also give a non-object rather than failing.
    EXPECT_FALSE(document->lines().at(5).isObject());
    EXPECT_FALSE(document->lines().at(-1).isObject());
}

using DocumentImportTest = StaticBusFixture;

// Renders every row of the three tables in rowid order, with columns joined by '|' and NULL
// written out, so two imports can be compared as text.
QString dump(Database db)
{
    QStringList rows;
    for (const char* sql : {"select * from t_line order by rowid", "select * from t_lineStation order by rowid",
                            "select * from t_station order by rowid"}) {
        Statement st = db.prepare(QString::fromLatin1(sql));
        while (st.next()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values.append(st.isNull(c) ? QStringLiteral("NULL") : st.text(c));
            rows.append(values.join(QLatin1Char('|')));
        }
    }
    return rows.join(QLatin1Char('\n'));
}

// The import thread hands over the document's groups: the file ends up exactly as with the
// parsed lists.
TEST_F(DocumentImportTest, ImportingTheDocumentStoresWhatTheListsStore)
{
    importFixture();
    const QString fromLists = dump(raw());
    ASSERT_FALSE(fromLists.isEmpty());

    const auto document = StaticDataDocument::fromJson(TestSupport::fixture(QStringLiteral("static_bus_data.json")));
    ASSERT_TRUE(document.has_value());
    FMDBCityStaticBusData importer;
    // Clears the file before importing again from the document's groups, so the second dump
    // reflects only this import.
    importer.deletedAllData();
    ASSERT_TRUE(importer.insertAllLineStationData(document->lines()));
    ASSERT_TRUE(importer.insertAllStationData(document->stations()));
    EXPECT_EQ(dump(raw()), fromLists);

    // A group that is not an object rolls back here too.
    const auto bad = StaticDataDocument::fromJson(R"({"result":{"line":[{"n":"1","dires":[]},7]}})");
    FMDBCityStaticBusData second;
    EXPECT_FALSE(second.insertAllLineStationData(bad->lines()));
    EXPECT_TRUE(second.isRollBack());
    EXPECT_EQ(dump(raw()), fromLists);
}

}  // namespace

/*
 * Tests how startup replies are parsed into StartFirst, StartRecord and SingleArea records, and
 * how ReplyValues pulls hub points out of a result. Each parser takes the whole reply object and
 * gives no record when success is not accepted. Sections that are missing read as zero, null or
 * empty. A RecordingSink registers itself as the shared SystemPoisSink and counts calls, which
 * shows that parsing never hands points over. Fixture replies are loaded from files by name.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Data/Model/SingleArea.h"
#include "Classes/Data/Model/StartFirst.h"
#include "Classes/Data/Model/StartRecord.h"
#include "Classes/Data/ReplyValues.h"
#include "Classes/Data/SystemPoisSink.h"
#include "tests/Data/FixtureJson.h"

namespace {

// Stands for the application delegate.
class RecordingSink : public SystemPoisSink {
public:
    // Registering in the constructor makes this object the shared sink for the test's lifetime;
    // the last test shows that shared() answers nullptr once it is gone.
    RecordingSink() { setShared(this); }
    void setSystemPois(const QList<CustomPoi>& pois) override
    {
        ++calls;
        last = pois;
    }
    int calls = 0;
    QList<CustomPoi> last;
};

QJsonObject reply(const QString& name)
{
    // Parses the named fixture file and keeps its top-level object.
    return QJsonDocument::fromJson(TestSupport::fixture(name)).object();
}

TEST(StartUpRecordsTest, FailedRepliesGiveNoRecordAndHandNothingOver)
{
    RecordingSink sink;
    // Success is 0, "0", null, missing or "no" in turn; every one must be refused by all three
    // parsers.
    const char* replies[] = {
        R"({"success":0,"message":"签名错误","result":{"flag_poi":[{"name":"x"}]}})",
        R"({"success":"0","result":{"flag_poi":[]}})",
        R"({"success":null,"result":{}})",
        R"({"result":{"id":1}})",
        R"({"success":"no","result":{}})",
    };
    for (const char* json : replies) {
        const QJsonObject o = jsonObject(json);
        EXPECT_FALSE(StartFirst::initWithDictionary(o)) << json;
        EXPECT_FALSE(StartRecord::initWithDictionary(o)) << json;
        EXPECT_FALSE(SingleArea::initWithDictionary(o)) << json;
    }
    // A refused reply never reaches the sink.
    EXPECT_EQ(sink.calls, 0);
}

TEST(StartUpRecordsTest, FirstRunReply)
{
    const auto first = StartFirst::initWithDictionary(reply(QStringLiteral("start_first.json")));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->_id, 77);
    EXPECT_EQ(first->success, 0);  // read from "result", which has none
    EXPECT_TRUE(first->message.isNull());
    EXPECT_EQ(first->ver.version, QStringLiteral("2.1"));
    EXPECT_EQ(first->ver.upgrade, 1);
    EXPECT_EQ(first->ver.msg, QStringLiteral("修复若干问题"));
    EXPECT_EQ(first->area_list.valid_md5, QStringLiteral("A1B2"));
    ASSERT_EQ(first->area_list.countries.size(), 1);
    EXPECT_EQ(first->muser._id, 1024);
    EXPECT_EQ(first->muser.type, QStringLiteral("2"));

    // A reply holding only success 1 still parses: ids are 0, texts null and lists empty.
    const auto bare = StartFirst::initWithDictionary(jsonObject(R"({"success":1})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->muser._id, 0);  // no user made
    EXPECT_TRUE(bare->ver.url.isNull());
    EXPECT_TRUE(bare->area_list.countries.isEmpty());
}

TEST(StartUpRecordsTest, LaterRunReply)
{
    RecordingSink sink;
    // The whole reply is kept so that its result object can be given to hubPoints below.
    const QJsonObject whole = reply(QStringLiteral("start_record.json"));
    const auto record = StartRecord::initWithDictionary(whole);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->_id, 78);
    EXPECT_EQ(record->area_detail.code, QStringLiteral("rongzhou"));
    EXPECT_EQ(record->area_detail.api.auth, QStringLiteral("a+5u9CUOybXQf6Qtl/MSrBdAgh3+1c4T"));
    EXPECT_EQ(record->area_detail.realCityName, QStringLiteral("嵘洲市"));
    EXPECT_EQ(record->search_his.lines.size(), 2);
    // The switches are kept as the raw JSON array.
    EXPECT_EQ(record->search_his.switches, QJsonArray({1, 0}));

    const StartScreen& screen = record->start_screen;
    EXPECT_EQ(screen.copyright, QStringLiteral("嵘洲公交集团"));
    ASSERT_EQ(screen.bg.size(), 2);
    EXPECT_EQ(screen.bg[0]._id, 11);
    EXPECT_EQ(screen.bg[0].start, QStringLiteral("2015-01-01"));
    EXPECT_TRUE(screen.bg[0].end.isEmpty());  // the default image
    EXPECT_EQ(screen.bg[1]._id, 12);
    EXPECT_EQ(screen.bg[1].end, QStringLiteral("2015-02-24"));
    ASSERT_EQ(screen.logo.size(), 1);
    // A logo with no start or path reads back as null texts, not empty ones.
    EXPECT_TRUE(screen.logo[0].start.isNull());
    EXPECT_TRUE(screen.logo[0].path.isNull());

    ASSERT_EQ(record->feedbck.size(), 1);
    EXPECT_EQ(record->feedbck[0].unloadList.size(), 1);
    ASSERT_EQ(record->notices.size(), 2);
    EXPECT_EQ(record->notices[1]._id, 8);
    // The empty second group is kept, so each group keeps its position among the three.
    ASSERT_EQ(record->find.size(), 3);
    EXPECT_EQ(record->find[0].size(), 2);
    EXPECT_TRUE(record->find[1].isEmpty());
    EXPECT_EQ(record->find[2].size(), 3);
    ASSERT_EQ(record->poi_category.size(), 2);
    EXPECT_EQ(record->poi_category[0].code, QStringLiteral("1"));
    EXPECT_EQ(record->poi_category[1].name, QStringLiteral("酒店"));

    // The hub points are the handshake's to hand over once it has taken the reply.
    EXPECT_EQ(sink.calls, 0);
    // hubPoints reads from the result object, not the whole reply. It gives four points of types
    // 1, 2, 3 and 7, each marked as a system type.
    const auto pois = ReplyValues::hubPoints(whole.value(QLatin1StringView("result")).toObject());
    ASSERT_EQ(pois.size(), 4);
    const unsigned types[] = {1, 2, 3, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pois.at(i).type, types[i]) << i;
        EXPECT_TRUE(pois.at(i).isSystemType) << i;
    }
    EXPECT_EQ(pois.at(0).name(), QStringLiteral("嵘洲站"));
    EXPECT_EQ(pois.at(0).sta.size(), 2);
}

TEST(StartUpRecordsTest, EmptyRepliesReadAsEmptyRecordsAndHandNoHubPointsOver)
{
    RecordingSink sink;
    const auto record = StartRecord::initWithDictionary(jsonObject(R"({"success":1})"));
    ASSERT_TRUE(record);
    EXPECT_EQ(sink.calls, 0);
    EXPECT_TRUE(ReplyValues::hubPoints(QJsonObject()).isEmpty());  // the empty list that replaces the old ones
    // A missing code stays null, while a missing wap reads as the empty text.
    EXPECT_TRUE(record->area_detail.code.isNull());
    EXPECT_EQ(record->area_detail.wap, QString(""));
    EXPECT_TRUE(record->find.isEmpty());
    EXPECT_TRUE(record->feedbck.isEmpty());

    // SingleArea leaves the sink alone too.
    const auto area = SingleArea::initWithDictionary(reply(QStringLiteral("single_area.json")));
    ASSERT_TRUE(area);
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(area->message, QStringLiteral("切换成功"));
    EXPECT_EQ(area->area_detail.code, QStringLiteral("anlin"));
    EXPECT_EQ(area->area_detail.api.url, QStringLiteral("http://127.0.0.1:20011/al/"));
    ASSERT_EQ(area->notices.size(), 1);
    EXPECT_EQ(area->notices[0]._id, 3);
    ASSERT_EQ(area->find.size(), 1);
    // This is the first item of the first group.
    EXPECT_EQ(area->find[0][0].activeType, 1);
    EXPECT_EQ(area->find[0][0].actionMsg, QStringLiteral("110"));
}

TEST(StartUpRecordsTest, NoSinkRegisteredIsQuiet)
{
    {
        RecordingSink gone;
    }  // unregistered itself
    // With no sink registered, parsing still succeeds.
    EXPECT_EQ(SystemPoisSink::shared(), nullptr);
    EXPECT_TRUE(StartRecord::initWithDictionary(reply(QStringLiteral("start_record.json"))));
}

}  // namespace

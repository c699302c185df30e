/*
 * Checks the message records: the announcements of the older notice reply, feedback threads with
 * their replies, and notices. Announcement fields are all texts, numbers and truth values
 * included, while feedback and notices read ids and categories as ints. Missing or null fields
 * stay null rather than empty. The list replies are read from the fixture's "result" array with
 * Json::records.
 */
#include <gtest/gtest.h>

#include "Classes/Data/Json.h"
#include "Classes/Data/Model/Feedback.h"
#include "Classes/Data/Model/Notice.h"
#include "Classes/Data/Model/TLNotice.h"
#include "tests/Data/FixtureJson.h"

namespace {

TEST(MessageRecordsTest, OlderNoticeReplyReadsItsAnnouncements)
{
    const Notice notice = Notice::initWithDictionary(fixtureObject(QStringLiteral("notice_annoucements.json")));
    EXPECT_EQ(notice.success, 1);
    EXPECT_EQ(notice.message, QStringLiteral("ok"));
    ASSERT_EQ(notice.annoucement.size(), 2);  // the text item is no announcement

    const Annoucement& full = notice.annoucement[0];
    // Gathering the twelve fields into one list lets a single comparison report every mismatch.
    const QStringList fields{full.title,    full.annoucementId, full.content,   full.recordTime,
                             full.areaId,   full.creater,       full.endDate,   full.isChecked,
                             full.isDelete, full.platformId,    full.startDate, full.type};
    EXPECT_EQ(fields,
              (QStringList{"春节运营调整", "A-17", "除夕夜班车停开", "2015-02-10 08:00:00", "0571", "运营部",
                           "2015-02-25", "1", "0", "PlatformType-Ios", "2015-02-18", "2"}));

    // Numbers and truth values as texts; missing and null keys stay null.
    const Annoucement& sparse = notice.annoucement[1];
    EXPECT_EQ(sparse.annoucementId, QStringLiteral("18"));
    EXPECT_EQ(sparse.isChecked, QStringLiteral("1"));
    EXPECT_TRUE(sparse.type.isNull());
    EXPECT_TRUE(sparse.content.isNull());
    EXPECT_TRUE(sparse.isDelete.isNull());

    // An empty reply has no announcements.
    EXPECT_TRUE(Notice::initWithDictionary(QJsonObject()).annoucement.isEmpty());
}

TEST(MessageRecordsTest, FeedbackThreadsAndTheirReplies)
{
    const QList<Feedback> threads
        = Json::records<Feedback>(fixtureResult(QStringLiteral("feedback_threads.json")).toArray());
    ASSERT_EQ(threads.size(), 3);

    const Feedback& first = threads[0];
    EXPECT_EQ(first.fbid, 31);
    // title comes out as the text "31", the same digits as fbid.
    EXPECT_EQ(first.title, QStringLiteral("31"));
    EXPECT_EQ(first.content, QStringLiteral("夜班车太少"));
    EXPECT_EQ(first.recordTime, QStringLiteral("2015-03-01 21:10:00"));
    EXPECT_EQ(first.contact, QStringLiteral("13800000000"));
    ASSERT_EQ(first.unloadList.size(), 3);
    // Replies keep their order and read _id and isself as ints.
    EXPECT_EQ(first.unloadList[0]._id, 2);
    EXPECT_EQ(first.unloadList[0].isself, 0);
    EXPECT_EQ(first.unloadList[1]._id, 3);
    EXPECT_EQ(first.unloadList[1].isself, 1);
    EXPECT_EQ(first.unloadList[2].isself, 0);  // absent: the service's reply
    EXPECT_TRUE(first.unloadList[2].content.isNull());
    EXPECT_TRUE(first.unloadList[2].recordTime.isNull());

    EXPECT_EQ(threads[1].fbid, 32);
    EXPECT_EQ(threads[1].title, QStringLiteral("32"));
    EXPECT_EQ(threads[1].content, QStringLiteral("12345"));
    EXPECT_TRUE(threads[1].contact.isNull());
    EXPECT_TRUE(threads[1].unloadList.isEmpty());
    EXPECT_TRUE(threads[2].unloadList.isEmpty());

    const Feedback fresh;  // what the form fills in
    EXPECT_EQ(fresh.fbid, 0);
    EXPECT_TRUE(fresh.content.isNull());
    EXPECT_TRUE(fresh.unloadList.isEmpty());
}

TEST(MessageRecordsTest, Notices)
{
    const QList<TLNotice> notices = Json::records<TLNotice>(fixtureResult(QStringLiteral("notices.json")).toArray());
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices[0]._id, 9);
    EXPECT_EQ(notices[0].category, 1);
    EXPECT_EQ(notices[0].title, QStringLiteral("线路调整"));
    EXPECT_EQ(notices[0].content, QStringLiteral("18路临时改道"));
    EXPECT_EQ(notices[0].recordTime, QStringLiteral("2015-03-01"));
    EXPECT_EQ(notices[1]._id, 8);
    EXPECT_EQ(notices[1].category, 2);
    EXPECT_EQ(notices[1].title, QStringLiteral("2015"));
    EXPECT_TRUE(notices[1].recordTime.isNull());
    EXPECT_EQ(notices[2]._id, 0);
    EXPECT_EQ(notices[2].category, 0);
}

}  // namespace

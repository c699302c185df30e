/*
 * Tests the local database managers for start-screen pictures, feedback threads and their replies,
 * which all write into one shared file under the temporary home that CityHome sets up. The schema
 * test compares each table's stored CREATE text exactly. The storage tests save rows through the
 * managers, read them back with getAllRecord or getAllRecordWith, and check raw columns with
 * rawValue. The last test runs a writing thread against main-thread reads and checks that the
 * counts only ever grow. picture, thread and reply build rows with fixed texts so that fields can
 * be compared after a read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/DB/FeedbackRecordDBManager.h"
#include "Classes/Data/DB/StartScreenDBManager.h"
#include "tests/Data/LocalDBTestSupport.h"

namespace {

// The one file that every manager here writes into; the schema test also checks that no other
// document file appears.
const QString kLocal = QStringLiteral("Local_DB_v5.db");

TEST(StartScreenFeedbackDBTest, TheTablesAreCreatedAsWrittenInTheSharedFile)
{
    // All four managers are built before schemaOf runs, so every table exists by the time its text
    // is read.
    CityHome city;
    StartScreenDBManager::initWithBG();
    StartScreenDBManager::initWithLOGO();
    FeedbackDBManager feedback;
    FeedbackRecordDBManager replies;
    // Each case pairs a table with its exact CREATE text, so even the double space after FBID in
    // feed_back_record_v1 must match.
    const struct {
        const char* table;
        const char* sql;
    } cases[] = {
        {"start_screen_bg_v2",
         "CREATE TABLE start_screen_bg_v2 (_ID INTEGER,START TEXT,END TEXT,URL TEXT,PATH TEXT,"
         "COPYRIGHT TEXT,PRIMARY KEY(_ID))"},
        {"start_screen_logo_v2",
         "CREATE TABLE start_screen_logo_v2 (_ID INTEGER,START TEXT,END TEXT,URL TEXT,PATH TEXT,"
         "COPYRIGHT TEXT,PRIMARY KEY(_ID))"},
        {"feed_back",
         "CREATE TABLE feed_back (FBID INTEGER,TITLE TEXT,CONTENT TEXT,CONTACT TEXT,RECORD_TIME TEXT,"
         "PRIMARY KEY(FBID))"},
        {"feed_back_record_v1",
         "CREATE TABLE feed_back_record_v1 (FBID  INTEGER,ID INTEGER,IS_SELF INTEGER,CONTENT TEXT,"
         "RECORD_TIME TEXT,PRIMARY KEY(FBID,ID),FOREIGN KEY(FBID) REFERENCES feed_back(FBID))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(schemaOf(kLocal, QString::fromLatin1(c.table)), QString::fromLatin1(c.sql)) << c.table;
    // Two picture managers and two feedback managers must all land in this single file.
    EXPECT_EQ(city.documentFiles(), QStringList({kLocal}));
}

// The id is put into url and path, so a row read back can be matched to the save that wrote it.
// Passing a null end gives the default picture, which has no end date.
Bg_Logo picture(int id, const QString& end = QStringLiteral("2015-03-31"))
{
    Bg_Logo p;
    p._id = id;
    p.url = QStringLiteral("http://img.example/%1.png").arg(id);
    p.start = QStringLiteral("2015-03-01");
    p.end = end;
    p.path = QStringLiteral("bg_%1.png").arg(id);
    return p;
}

// Keeps only the ids, in list order, so that order checks compare plain integer lists.
QList<int> ids(const QList<Bg_Logo>& pictures)
{
    QList<int> out;
    for (const Bg_Logo& p : pictures)
        out.append(p._id);
    return out;
}

TEST(StartScreenDBManagerTest, APictureIsStoredOnceRewrittenWhenSavedAgainAndListedNewestIdFirst)
{
    CityHome city;
    const StartScreenDBManager bg = StartScreenDBManager::initWithBG();
    // The ids are saved as 2, 5, 3, so the listing 5, 3, 2 can only come from sorting by id in
    // descending order.
    for (int id : {2, 5, 3})
        ASSERT_TRUE(bg.saveBglogo(picture(id), QStringLiteral("© 嵘洲公交")));
    Bg_Logo again = picture(5, QStringLiteral("2015-04-30"));
    again.path = QStringLiteral("bg5.png");
    EXPECT_TRUE(bg.saveBglogo(again, QStringLiteral("other")));  // fetched again: the row is rewritten
    EXPECT_EQ(ids(bg.getAllRecord()), QList<int>({5, 3, 2}));

    // Index 0 is the highest id, 5. The end and path values show that the second save replaced the
    // first one's.
    const Bg_Logo five = bg.getAllRecord().value(0);
    EXPECT_EQ(five.url, QStringLiteral("http://img.example/5.png"));
    EXPECT_EQ(five.start, QStringLiteral("2015-03-01"));
    EXPECT_EQ(five.end, QStringLiteral("2015-04-30"));
    EXPECT_EQ(five.path, QStringLiteral("bg5.png"));
    EXPECT_EQ(rawValue(kLocal, QStringLiteral("SELECT COPYRIGHT FROM start_screen_bg_v2 WHERE _ID = 5")),
              QStringLiteral("other"));

    // The default picture has no end date: NULL on file, the empty text when read.
    ASSERT_TRUE(bg.saveBglogo(picture(1, QString()), QString()));
    EXPECT_EQ(rawValue(kLocal, QStringLiteral("SELECT END FROM start_screen_bg_v2 WHERE _ID = 1")),
              QStringLiteral("<NULL>"));
    // With ids 5, 3, 2 and 1 stored, the default picture sits at index 3.
    EXPECT_EQ(bg.getAllRecord().value(3).end, QStringLiteral(""));

    // The logo manager lists nothing, so bg saves went only to the bg table.
    EXPECT_TRUE(StartScreenDBManager::initWithLOGO().getAllRecord().isEmpty());
    // The id column is named by text, and the manager's own kIdField is passed.
    EXPECT_TRUE(bg.deleteRecordWithID(5, QString::fromLatin1(StartScreenDBManager::kIdField)));
    EXPECT_EQ(ids(bg.getAllRecord()), QList<int>({3, 2, 1}));
    EXPECT_TRUE(bg.deleteAllRecord());
    EXPECT_TRUE(bg.getAllRecord().isEmpty());

    // With type 3, saves answer false and the listing is empty.
    const StartScreenDBManager none = StartScreenDBManager::initWithType(3);
    EXPECT_FALSE(none.saveBglogo(picture(9), QString()));
    EXPECT_TRUE(none.getAllRecord().isEmpty());
}

// The title is the fbid as text; contact and time are fixed, so a read-back thread can be checked
// field by field.
Feedback thread(int fbid, const QString& content)
{
    Feedback f;
    f.fbid = fbid;
    f.title = QString::number(fbid);
    f.content = content;
    f.contact = QStringLiteral("rider@example.com");
    f.recordTime = QStringLiteral("2015/03/02 08:30:00");
    return f;
}

// The id becomes the minute digit of the time, so id 3 gives "2015/03/02 09:03:00".
UnloadFeedback reply(int id, int isself, const QString& content)
{
    UnloadFeedback r;
    r._id = id;
    r.isself = isself;
    r.content = content;
    r.recordTime = QStringLiteral("2015/03/02 09:0%1:00").arg(id);
    return r;
}

TEST(FeedbackDBManagerTest, ThreadsAndRepliesAreStoredOnceAndRepliesListedByIdPerThread)
{
    CityHome city;
    const FeedbackDBManager threads;
    ASSERT_TRUE(threads.saveFeedback(thread(7, awkwardNames()[1])));
    // Unlike a picture, a thread saved again under the same fbid is refused rather than rewritten.
    EXPECT_FALSE(threads.saveFeedback(thread(7, QStringLiteral("again"))));
    // Only fbid is set, so CONTENT is stored as NULL and reads back as the empty text.
    Feedback bare;
    bare.fbid = 8;
    ASSERT_TRUE(threads.saveFeedback(bare));

    const QList<Feedback> all = threads.getAllRecord();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].fbid, 7);
    EXPECT_EQ(all[0].title, QStringLiteral("7"));
    EXPECT_EQ(all[0].content, awkwardNames()[1]);
    EXPECT_EQ(all[0].contact, QStringLiteral("rider@example.com"));
    EXPECT_EQ(all[0].recordTime, QStringLiteral("2015/03/02 08:30:00"));
    // Threads read from feed_back come back without replies.
    EXPECT_TRUE(all[0].unloadList.isEmpty());
    EXPECT_EQ(all[1].content, QStringLiteral(""));
    EXPECT_EQ(rawValue(kLocal, QStringLiteral("SELECT CONTENT FROM feed_back WHERE FBID = 8")),
              QStringLiteral("<NULL>"));

    const FeedbackRecordDBManager replies;
    // Replies 3, 1 and 2 are saved out of order; the listing must return them as 1, 2, 3.
    ASSERT_TRUE(replies.saveunloadFeedback(reply(3, 0, awkwardNames()[2]), 7));
    ASSERT_TRUE(replies.saveunloadFeedback(reply(1, 1, awkwardNames()[0]), 7));
    ASSERT_TRUE(replies.saveunloadFeedback(reply(2, 0, awkwardNames()[3]), 7));
    // Reply id 1 is accepted under thread 8 because the key is the pair (FBID, ID). The same pair
    // under thread 7 is refused next.
    ASSERT_TRUE(replies.saveunloadFeedback(reply(1, 0, QStringLiteral("other thread")), 8));
    EXPECT_FALSE(replies.saveunloadFeedback(reply(1, 0, QStringLiteral("again")), 7));

    const QList<UnloadFeedback> seven = replies.getAllRecordWith(7);
    ASSERT_EQ(seven.size(), 3);
    const struct {
        int id;
        int isself;
        QString content;
    } expected[] = {{1, 1, awkwardNames()[0]}, {2, 0, awkwardNames()[3]}, {3, 0, awkwardNames()[2]}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seven[i]._id, expected[i].id);
        EXPECT_EQ(seven[i].isself, expected[i].isself);
        EXPECT_EQ(seven[i].content, expected[i].content);
        // The time depends only on the id, so reply(id, 0, {}) rebuilds the expected value.
        EXPECT_EQ(seven[i].recordTime, reply(expected[i].id, 0, {}).recordTime);
    }
    EXPECT_EQ(replies.getAllRecordWith(8).size(), 1);
    EXPECT_TRUE(replies.getAllRecordWith(9).isEmpty());

    // No row without an id: a thread or a reply of id 0 (or below) is refused.
    EXPECT_FALSE(threads.saveFeedback(thread(0, QStringLiteral("no id"))));
    EXPECT_FALSE(threads.saveFeedback(thread(-1, QStringLiteral("no id"))));
    EXPECT_FALSE(replies.saveunloadFeedback(reply(0, 1, QStringLiteral("no id")), 7));
    EXPECT_FALSE(replies.saveunloadFeedback(reply(-1, 1, QStringLiteral("no id")), 7));
    EXPECT_FALSE(replies.saveunloadFeedback(reply(4, 1, QStringLiteral("no thread")), 0));
    Feedback mixed = thread(9, QStringLiteral("list"));
    mixed.unloadList = {reply(0, 0, QStringLiteral("no id")), reply(5, 0, QStringLiteral("five"))};
    // The list save answers true even though it holds a thread of id 0 and a reply of id 0. Those
    // rows are skipped, while thread 9 and its reply 5 are stored, bringing the thread count to 3.
    EXPECT_TRUE(threads.saveFeedbacks({thread(0, QStringLiteral("no id")), mixed}));
    EXPECT_EQ(threads.getAllRecord().size(), 3);
    ASSERT_EQ(replies.getAllRecordWith(9).size(), 1);
    EXPECT_EQ(replies.getAllRecordWith(9).first()._id, 5);
    EXPECT_TRUE(replies.getAllRecordWith(0).isEmpty());
    // Thread 7's three replies are untouched by the list save.
    EXPECT_EQ(replies.getAllRecordWith(7).size(), 3);
}

// The start-screen download writes on a worker while the splash reads on the main thread.
TEST(StartScreenDBManagerTest, AWorkerWritesWhileTheMainThreadReads)
{
    CityHome city;
    StartScreenDBManager::initWithBG();
    constexpr int kPictures = 60;
    std::atomic<int> workerSaved{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int id = 1; id <= kPictures; ++id) {
            // A fresh manager is made for each save, as on the download's worker.
            if (StartScreenDBManager::initWithBG().saveBglogo(picture(id), QStringLiteral("c")))
                ++workerSaved;
        }
        // This is set only after the last save, so the reading loop keeps going until every save
        // has returned.
        done = true;
    });

    // A failed read answers the empty list, so every read must see at least what the one before saw.
    int reads = 0;
    qsizetype lastSeen = 0;
    bool neverShrank = true;
    // At least five reads happen, even if the worker finishes first.
    while (!done || reads < 5) {
        const qsizetype seen = StartScreenDBManager::initWithBG().getAllRecord().size();
        // This turns false at the first read smaller than the one before, for example 12 rows
        // after 14, and stays false.
        neverShrank = neverShrank && seen >= lastSeen;
        lastSeen = seen;
        ++reads;
    }
    worker.join();

    // Every one of the 60 saves must succeed while the reads run.
    EXPECT_EQ(workerSaved, kPictures);
    EXPECT_TRUE(neverShrank);
    // The last read may have begun before the last save; one after it sees every row.
    EXPECT_EQ(StartScreenDBManager::initWithBG().getAllRecord().size(), kPictures);
}

}  // namespace

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <thread>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Config.h"
#include "tests/support/TestSupport.h"

namespace {

// A manager written the way the app's table managers are.
class NoteDBManager : public BaseDBManager {
public:
    struct Note {
        int id = 0;
        QString title;
    };

    explicit NoteDBManager(const QString& dbName = QStringLiteral("notes.db"))
        : BaseDBManager(dbName, QStringLiteral("note"))
    {
        createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (ID INTEGER PRIMARY KEY, TITLE TEXT)"));
    }
    QList<Note> all() const { return queryList(sqlText(u"SELECT * from %@ ORDER BY ID"), {}, &readRow); }
    std::optional<Note> withTitle(const QString& title) const
    {
        return queryOne(sqlText(u"SELECT * from %@ WHERE TITLE LIKE '%' || ? || '%'"), {title}, &readRow);
    }
    bool save(const Note& n) const
    {
        return exeSqlStmt(sqlText(u"INSERT INTO %@ (ID, TITLE) VALUES(?,?)"), {n.id, n.title});
    }
    bool saveAll(const QList<Note>& notes) const
    {
        return runInTransaction([&](Database& db) {
            for (const Note& n : notes) {
                if (!execute(db, sqlText(u"INSERT INTO %@ (ID, TITLE) VALUES(?,?)"), {n.id, n.title}))
                    return false;
            }
            return true;
        });
    }
    QString text(QStringView t, const QStringList& names) const { return sqlText(t, names); }

    // A temporary table lives in one connection only: it shows which connection an operation got.
    void markConnection() const { exeSqlStmt(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS mark (x)")); }
    bool connectionMarked() const
    {
        return queryOne(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name = 'mark'"), {},
                        [](const Statement& row) { return row.intValue(0); })
                   .value_or(0)
            == 1;
    }
    bool connectionMarkedInsideTransaction() const
    {
        bool marked = true;
        runInTransaction([&](Database&) {
            marked = connectionMarked();
            return true;
        });
        return marked;
    }

private:
    static Note readRow(const Statement& row) { return {intValue(row, u"ID"), BaseDatabaseUtils::text(row, u"TITLE")}; }
};

TEST(BaseDBManagerTest, StatementTextsTakeOnlyPlainNames)
{
    TestSupport::ScopedAppHome home;
    const NoteDBManager m;
    const struct {
        const char16_t* text;
        QStringList names;
        QString expected;
    } cases[] = {
        {u"SELECT * from %@ ", {}, QStringLiteral("SELECT * from note ")},
        {u"DELETE FROM %@ where %@=?", {QStringLiteral("_ID")}, QStringLiteral("DELETE FROM note where _ID=?")},
        {u"DELETE FROM %@ where %@=?", {QStringLiteral("ID; DROP TABLE note")}, QString()},
        {u"DELETE FROM %@ where %@=?", {QStringLiteral("1ID")}, QString()},
        {u"DELETE FROM %@ where %@=?", {}, QString()},                // a name is missing
        {u"SELECT * from %@", {QStringLiteral("extra")}, QString()},  // one too many
        {u"LIKE '%' || ? || '%' FROM %@", {}, QStringLiteral("LIKE '%' || ? || '%' FROM note")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.text(c.text, c.names), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(BaseDBManagerTest, QueriesReadRowsBindValuesAndFailQuietly)
{
    TestSupport::ScopedAppHome home;
    const NoteDBManager m;
    ASSERT_TRUE(m.save({2, QStringLiteral("50% off 'today'")}));
    ASSERT_TRUE(m.save({1, QStringLiteral("first")}));
    EXPECT_FALSE(m.save({1, QStringLiteral("again")}));
    ASSERT_EQ(m.all().size(), 2);
    EXPECT_EQ(m.all()[1].title, QStringLiteral("50% off 'today'"));
    EXPECT_EQ(m.withTitle(QStringLiteral("% off '"))->id, 2);
    EXPECT_FALSE(m.withTitle(QStringLiteral("nothing")));
    EXPECT_FALSE(m.exeSqlStmt(QStringLiteral("INSERT INTO note (ID) VALUES (?)")));  // value missing
    EXPECT_FALSE(m.exeSqlStmt(QString()));
    EXPECT_FALSE(m.exeSqlStmt(QStringLiteral("SELEC nonsense")));

    // Statements that stand together fall together.
    EXPECT_FALSE(m.saveAll({{3, QStringLiteral("three")}, {1, QStringLiteral("duplicate")}}));
    EXPECT_EQ(m.all().size(), 2);
    EXPECT_TRUE(m.saveAll({{3, QStringLiteral("three")}, {4, QStringLiteral("four")}}));
    EXPECT_EQ(m.all().size(), 4);
}

TEST(BaseDBManagerTest, EachThreadKeepsOneConnectionPerFile)
{
    TestSupport::ScopedAppHome home;
    const NoteDBManager m;
    m.markConnection();
    EXPECT_TRUE(NoteDBManager().connectionMarked());  // the next operation, another manager
    // Lent out: an operation inside another's transaction opens its own, as before.
    EXPECT_FALSE(m.connectionMarkedInsideTransaction());
    EXPECT_TRUE(m.connectionMarked());
    bool markedElsewhere = true;
    std::thread([&] { markedElsewhere = m.connectionMarked(); }).join();
    EXPECT_FALSE(markedElsewhere);

    // A file removed since is not read through the old connection.
    ASSERT_TRUE(m.save({1, QStringLiteral("one")}));
    ASSERT_TRUE(QFile::remove(m.databasePath()));
    const NoteDBManager fresh;
    EXPECT_FALSE(fresh.connectionMarked());
    EXPECT_TRUE(fresh.all().isEmpty());

    // A connection that was given the passphrase is closed, never used again.
    fresh.markConnection();
    const Config previous = Config::shared();
    Config config;
    config.set(Config::kDbPassphrase, QStringLiteral("pa55word"));
    Config::setShared(config);
    const NoteDBManager keyed(QStringLiteral("notes.db"));
    // Also when it is the file's only connection, whose closing moves the log into the file.
    const NoteDBManager alone(QStringLiteral("alone.db"));
    Config::setShared(previous);
    EXPECT_FALSE(keyed.connectionMarked());
    QFile file(alone.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(16), QByteArray("SQLite format 3", 16));
    EXPECT_TRUE(alone.save({1, QStringLiteral("plain")}));
    EXPECT_EQ(alone.all().size(), 1);
}

TEST(BaseDBManagerTest, StartingAFilesLogChangesNothingInItAndMakesNoFile)
{
    TestSupport::ScopedAppHome home;
    const NoteDBManager notes;
    ASSERT_TRUE(notes.saveAll({{1, QStringLiteral("一")}, {2, QStringLiteral("二")}}));
    const QString path = notes.databasePath();
    Database held;  // keeps the log open while workers come and go
    ASSERT_TRUE(held.open(path));
    ASSERT_TRUE(held.exec(QStringLiteral("PRAGMA user_version = 7")));
    ASSERT_TRUE(held.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    ASSERT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);

    std::thread worker([] {
        BaseDatabaseUtils::startWriteAheadLog(QStringLiteral("notes.db"));
        BaseDatabaseUtils::startWriteAheadLog(QStringLiteral("missing.db"));
        BaseDatabaseUtils::startWriteAheadLog(QStringLiteral("../notes.db"));
    });
    worker.join();

    // The log holds the one page written back; the file reads as before.
    EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    Statement version = held.prepare(QStringLiteral("PRAGMA user_version"));
    ASSERT_TRUE(version.next());
    EXPECT_EQ(version.intValue(0), 7);
    ASSERT_EQ(notes.all().size(), 2);
    EXPECT_EQ(notes.all().at(1).title, QStringLiteral("二"));
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/missing.db")));
    EXPECT_FALSE(QFile::exists(AppPaths::documentFile(QStringLiteral("missing.db"))));
}

TEST(BaseDBManagerTest, AFileNameWithAPathOpensNothing)
{
    TestSupport::ScopedAppHome home;
    const NoteDBManager escaping(QStringLiteral("../escaped.db"));
    EXPECT_TRUE(escaping.databasePath().isEmpty());
    EXPECT_FALSE(escaping.save({1, QStringLiteral("x")}));
    EXPECT_TRUE(escaping.all().isEmpty());
    EXPECT_FALSE(escaping.deleteAllRecord());
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/escaped.db")));
}

}  // namespace

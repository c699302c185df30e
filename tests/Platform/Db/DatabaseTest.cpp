/*
 * Tests for the Database wrapper, each run against a file in a fresh temporary directory. They
 * cover binding and reading back values, quiet failure on bad SQL or an unopened database,
 * explicit and scoped transactions, the per-thread commit counter, a deferred constraint that
 * fails only at commit, waiting on another connection's lock, and schema lookups. Every test
 * builds its own fixture, so tests share no files. Where a test opens a second connection, it uses
 * the same file() path to reach the same database file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "Platform/Db/Database.h"

namespace {

// Each test gets its own QTemporaryDir. file() joins a name to it, t.db by default, so every call
// with the same name in one test points at the same database file.
class DatabaseTest : public ::testing::Test {
protected:
    QString file(const QString& name = QStringLiteral("t.db")) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(DatabaseTest, BoundValuesRoundTripExactlyAndNullStaysNull)
{
    Database db;
    ASSERT_TRUE(db.open(file()));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER, c REAL, d INTEGER, e TEXT)")));
    // The string mixes double and single quotes, a percent sign, an underscore and non-ASCII text,
    // so it only comes back unchanged if it travels as a bound value rather than as part of the
    // SQL text.
    const QString tricky = QStringLiteral("he said \"NAME\" 'x' 50% _ 嵘洲");
    // One row binds text, a small int, a double, 2^40 (too big for 32 bits, so int64Value must
    // keep all 64), and a null QString, which must come back as SQL NULL.
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?)"), {tricky, 7, 1.5, qint64(1) << 40, QString()}));
    // The second row tells an empty string apart from nullptr, which binds NULL.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?)"),
                        {QStringLiteral(""), nullptr, 0.0, 0, nullptr}));

    Statement st = db.prepare(QStringLiteral("SELECT a, b, c, d, e FROM t ORDER BY rowid"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), tricky);
    // Columns can be read by name as well as by index.
    EXPECT_EQ(st.intValue(QStringLiteral("b")), 7);
    EXPECT_DOUBLE_EQ(st.doubleValue(2), 1.5);
    EXPECT_EQ(st.int64Value(3), qint64(1) << 40);
    EXPECT_TRUE(st.isNull(4));
    EXPECT_TRUE(st.text(4).isNull());
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.text(0).isEmpty());
    EXPECT_FALSE(st.text(0).isNull());  // '' is a value, not a missing one
    EXPECT_EQ(st.intValue(1), 0);
    // After the second row next() is false, and failed() stays false: running out of rows is not
    // an error.
    EXPECT_FALSE(st.next());
    EXPECT_FALSE(st.failed());
    // An unknown column name gives index -1, and reading text by that name gives a null string
    // rather than failing.
    EXPECT_EQ(st.columnIndex(QStringLiteral("nope")), -1);
    EXPECT_TRUE(st.text(QStringLiteral("nope")).isNull());
}

TEST_F(DatabaseTest, BadSqlAndClosedDatabaseFailQuietly)
{
    Database db;
    // Before open(), exec() and prepare() report failure through their return values.
    EXPECT_FALSE(db.exec(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(db.prepare(QStringLiteral("SELECT 1")).isValid());
    ASSERT_TRUE(db.open(file()));
    EXPECT_FALSE(db.exec(QStringLiteral("SELEC nonsense")));
    // Preparing against a missing table already fails at prepare time: the Statement is invalid
    // and next() is false.
    Statement bad = db.prepare(QStringLiteral("SELECT * FROM missing"));
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(bad.next());
    // open() fails when the folders leading to the file do not exist.
    EXPECT_FALSE(Database().open(QDir(dir.path()).filePath(QStringLiteral("no/such/folder/x.db"))));
}

TEST_F(DatabaseTest, TransactionsCommitRollBackAndRollBackOnScopeExit)
{
    Database db;
    ASSERT_TRUE(db.open(file()));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (v INTEGER PRIMARY KEY)")));
    {
        // Leaving this scope without commit() rolls the transaction back, so the value 1 never
        // lands.
        Transaction tx(db, Database::TransactionKind::Immediate);
        ASSERT_TRUE(tx.isActive());
        db.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {1});
    }  // not committed
    EXPECT_FALSE(db.inTransaction());
    {
        Transaction tx(db, Database::TransactionKind::Exclusive);
        db.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {2});
        EXPECT_TRUE(tx.commit());
    }
    // The begin()/rollback() pair discards 3, so only 2 is left and group_concat gives "2".
    ASSERT_TRUE(db.begin());
    db.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {3});
    ASSERT_TRUE(db.rollback());
    Statement st = db.prepare(QStringLiteral("SELECT group_concat(v) FROM t"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), QStringLiteral("2"));
    EXPECT_FALSE(db.commit());  // nothing to commit is a failure, not a success
}

TEST_F(DatabaseTest, CountsTheWriteCommitsOfItsOwnThread)
{
    Database db;
    ASSERT_TRUE(db.open(file()));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    // The counter is per thread and includes earlier commits, so the test measures the difference
    // from this baseline.
    const quint64 before = Database::commitsOnThisThread();
    // Outside a transaction each exec() commits on its own: three inserts make three commits.
    for (int v = 0; v < 3; ++v)
        db.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {v});  // one commit each
    {
        Transaction tx(db, Database::TransactionKind::Immediate);
        for (int v = 0; v < 10; ++v)
            db.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {v});
        ASSERT_TRUE(tx.commit());  // one for all ten
    }
    {
        Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM t"));
        ASSERT_TRUE(st.next());  // reading commits nothing
    }
    // Three single inserts plus one transaction: 3 + 1 = 4. The SELECT adds nothing.
    EXPECT_EQ(Database::commitsOnThisThread() - before, 4u);

    quint64 onOtherThread = 0;
    // A second connection on another thread sees its own count, 1 after one insert, and the main
    // thread's difference stays 4.
    std::thread other([&] {
        Database second;
        second.open(file());
        second.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {99});
        onOtherThread = Database::commitsOnThisThread();
    });
    other.join();
    EXPECT_EQ(onOtherThread, 1u);
    EXPECT_EQ(Database::commitsOnThisThread() - before, 4u);
}

TEST_F(DatabaseTest, FailedCommitIsReportedAndLeavesNoOpenTransaction)
{
    Database db;
    ASSERT_TRUE(db.open(file()));
    // One exec() runs several statements separated by semicolons. The foreign key is deferred, so
    // it is checked only at commit.
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA foreign_keys = ON;"
                                       "CREATE TABLE p (id INTEGER PRIMARY KEY);"
                                       "CREATE TABLE c (pid INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED)")));
    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO c VALUES (?)"), {42}));  // checked only at commit
    // The commit fails because the reference to 42 has no parent row. inTransaction() then being
    // false and the count of 0 show the failed commit rolled everything back.
    EXPECT_FALSE(db.commit());
    EXPECT_FALSE(db.inTransaction());
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM c"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.intValue(0), 0);
}

TEST_F(DatabaseTest, WriterWaitsForAnotherConnectionsLockInsteadOfFailing)
{
    Database holder;
    ASSERT_TRUE(holder.open(file()));
    ASSERT_TRUE(holder.exec(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    ASSERT_TRUE(holder.begin(Database::TransactionKind::Exclusive));
    ASSERT_TRUE(holder.exec(QStringLiteral("INSERT INTO t VALUES (1)")));

    std::atomic<bool> started{false};
    // -1 means the writer's exec() has not returned yet; 1 and 0 are its success and failure.
    std::atomic<int> result{-1};
    std::thread writer([&] {
        Database other;
        if (!other.open(file())) {
            result = 0;
            return;
        }
        started = true;
        result = other.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {2}) ? 1 : 0;
    });
    // Once the writer has opened its connection, give it 150 ms. A result still at -1 shows exec()
    // is waiting for the lock rather than failing at once.
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(result.load(), -1);  // still waiting for the lock
    // Committing releases the lock, the writer's insert goes through, and the table holds both
    // rows.
    ASSERT_TRUE(holder.commit());
    writer.join();
    EXPECT_EQ(result.load(), 1);

    Statement st = holder.prepare(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.intValue(0), 2);
}

TEST_F(DatabaseTest, SchemaLookups)
{
    Database db;
    ASSERT_TRUE(db.open(file()));
    // The table name contains a double quote, doubled inside the SQL identifier. tableExists()
    // takes the plain name, and columnExists() matches stationid against STATIONID regardless of
    // case.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE \"odd\"\"name\" (STATIONID TEXT)")));
    EXPECT_TRUE(db.tableExists(QStringLiteral("odd\"name")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("other")));
    EXPECT_TRUE(db.columnExists(QStringLiteral("odd\"name"), QStringLiteral("stationid")));
    EXPECT_FALSE(db.columnExists(QStringLiteral("odd\"name"), QStringLiteral("NAME")));
}

}  // namespace

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "Classes/App/StaticDataImport.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/CityGenerator.h"

// A re-import of a city that the process does not live through: killed at any instant, or
// stopped by a full disk. The tables must hold the old city whole or the new city whole, and a
// failed import must not leave its rows behind in the write-ahead log.

namespace {

// What each table holds, as one digest per table.
struct Tables {
    QByteArray lines, stops, stations;
    bool operator==(const Tables&) const = default;
};

QByteArray digestOf(Database& db, const char* sql)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    Statement rows = db.prepare(QString::fromLatin1(sql));
    int count = 0;
    while (rows.next()) {
        for (int c = 0; c < rows.columnCount(); ++c)
            hash.addData(rows.text(c).toUtf8() + '|');
        ++count;
    }
    return QByteArray::number(count) + ':' + hash.result().toHex().left(12);
}

Tables tablesOf(const QString& path)
{
    Database db;
    if (!db.open(path))
        return {};
    return {digestOf(db, "select * from t_line order by id"),
            digestOf(db, "select * from t_lineStation order by lineId, stationNO, stationId"),
            digestOf(db, "select * from t_station order by id")};
}

Tables noRows()
{
    const QByteArray none = "0:" + QCryptographicHash(QCryptographicHash::Sha1).result().toHex().left(12);
    return {none, none, none};
}

void PrintTo(const Tables& t, std::ostream* out)
{
    *out << "lines " << t.lines.toStdString() << ", stops " << t.stops.toStdString() << ", stations "
         << t.stations.toStdString();
}

class ImportKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldBody = citysim::generateCity(11, 300, 2500).staticDocument();
        newBody = citysim::generateCity(12, 600, 6000).staticDocument();
        // What each document gives when it is imported whole, in a file of its own.
        expectedNew = importedAlone(QStringLiteral("expected_new"), newBody);
        expectedOld = importedAlone(QStringLiteral("expected_old"), oldBody);
        ASSERT_FALSE(expectedOld == expectedNew);
        // The used installation: the old city, its file put back before each try.
        usedCity = importedFile(kCode, oldBody);
        QFile file(usedCity);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        oldFileBytes = file.readAll();
        documentFile = home.path() + QStringLiteral("/new_document.json");
        QFile doc(documentFile);
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write(newBody);
    }
    void TearDown() override { DataContext::setCurrentCityCode(QString()); }

    static QString importedFile(const QString& code, const QByteArray& body)
    {
        DataContext::setCurrentCityCode(code);
        EXPECT_EQ(StaticDataImport::importBody(body, code), StaticDataImport::Outcome::Complete);
        DataContext::setCurrentCityCode(QString());
        return AppPaths::documentFile(code);
    }
    static Tables importedAlone(const QString& code, const QByteArray& body)
    {
        return tablesOf(importedFile(code, body));
    }

    void restoreOldCity()
    {
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(usedCity + QLatin1String(suffix));
        QFile file(usedCity);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(oldFileBytes);
    }

    // Starts the child's import; answers once the import itself has begun.
    bool startChild(QProcess& child, const QStringList& extra = {})
    {
        child.setProgram(QString::fromLatin1(STATIC_IMPORT_CHILD));
        child.setArguments(QStringList{kCode, documentFile} + extra);
        child.start();
        if (!child.waitForStarted(5000))
            return false;
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(10000))
                return false;
        }
        return child.readLine().trimmed() == "importing";
    }

    static inline const QString kCode = QStringLiteral("rongzhou");
    TestSupport::ScopedAppHome home;
    QByteArray oldBody, newBody, oldFileBytes;
    QString usedCity, documentFile;
    Tables expectedOld, expectedNew;
};

TEST_F(ImportKillTest, KilledAtAnyMomentLeavesOneCityWhole)
{
    // How long an import that is let finish takes, from its start.
    qint64 wholeMs = 0;
    {
        restoreOldCity();
        QProcess child;
        ASSERT_TRUE(startChild(child));
        QElapsedTimer clock;
        clock.start();
        while (!child.canReadLine())
            ASSERT_TRUE(child.waitForReadyRead(60000));
        wholeMs = clock.elapsed();
        ASSERT_TRUE(child.readLine().startsWith("outcome 2"));
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(tablesOf(usedCity), expectedNew);
    }
    ASSERT_GT(wholeMs, 20);
    RecordProperty("import_ms", int(wholeMs));

    int oldWhole = 0, newWhole = 0;
    constexpr int kMoments = 12;
    for (int k = 1; k <= kMoments; ++k) {
        SCOPED_TRACE(k);
        restoreOldCity();
        QProcess child;
        ASSERT_TRUE(startChild(child));
        QThread::msleep(static_cast<unsigned long>(wholeMs * k / (kMoments + 1)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        const Tables after = tablesOf(usedCity);
        if (after == expectedOld) {
            ++oldWhole;
        } else {
            EXPECT_EQ(after, expectedNew) << "the old city was " << ::testing::PrintToString(expectedOld);
            newWhole += after == expectedNew;
        }
    }
    // Kills before the commit keep the old city.
    EXPECT_GT(oldWhole, 0);
    RecordProperty("old_whole", oldWhole);
    RecordProperty("new_whole", newWhole);
}

TEST_F(ImportKillTest, FullDiskLeavesTheOldCityAndNoLog)
{
    struct Case {
        const char* what;
        bool used;  // the old city is stored; otherwise a first launch, whose file is made now
        // The app's screens keep connections to the file meanwhile, so the import's own closing
        // is not the last one and does not remove the log.
        bool read;
    };
    const Case cases[] = {
        {"a used installation", true, true},
        {"a first launch, the import's closing the last one", false, false},
        {"a first launch, read by a screen", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreOldCity();
        if (!c.used)
            QFile::remove(usedCity);
        Database reader;
        if (c.read) {
            ASSERT_TRUE(reader.open(usedCity));
            ASSERT_TRUE(reader.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            reader.exec(QStringLiteral("select count(*) from t_line"));
        }

        // Room for 256 KB more on the disk: the log of the new city needs several times that.
        const qint64 room = 256 * 1024;
        QProcess child;
        ASSERT_TRUE(startChild(child, {QString::number(room)}));
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray out = child.readAll();
        EXPECT_TRUE(out.contains("outcome 1")) << out.constData();

        const QFileInfo log(usedCity + QStringLiteral("-wal"));
        EXPECT_LT(log.exists() ? log.size() : 0, 64 * 1024);
        if (c.used)
            EXPECT_EQ(tablesOf(usedCity), expectedOld);
        else
            EXPECT_EQ(tablesOf(usedCity), noRows());
    }
}

}  // namespace

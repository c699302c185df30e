#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThreadPool>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Classes/Data/DB/BaseDatabaseUtils.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "LaunchFixture.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"
#include "Platform/UI/AlertView.h"

// A used installation whose files were damaged between two launches: the second launch must
// reach the home screen with its city, lines and stations, keep the damaged file aside, and
// keep what the rider saves from then on.

namespace {

enum class Damage { Removed, CutInHalf, GarbageHeader };

QString damageName(Damage d)
{
    switch (d) {
    case Damage::Removed: return QStringLiteral("Removed");
    case Damage::CutInHalf: return QStringLiteral("CutInHalf");
    case Damage::GarbageHeader: return QStringLiteral("GarbageHeader");
    }
    return {};
}

// The file as a process that has ended leaves it (its log copied back), then damaged; the bytes
// written in its place.
QByteArray damage(const QString& path, Damage how)
{
    {
        Database db;
        EXPECT_TRUE(db.open(path));
        EXPECT_TRUE(db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    for (const char* side : {"-wal", "-shm"})
        QFile::remove(path + QLatin1String(side));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    EXPECT_GT(bytes.size(), 4096);
    switch (how) {
    case Damage::Removed: QFile::remove(path); return {};
    case Damage::CutInHalf: bytes.truncate(bytes.size() / 2); break;
    case Damage::GarbageHeader: bytes.replace(0, 100, QByteArray(100, 'x')); break;
    }
    // Written beside and renamed over, as a copy or a restore would.
    QFile damaged(path + QStringLiteral(".new"));
    EXPECT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    EXPECT_TRUE(QFile::rename(path + QStringLiteral(".new"), path)
                || (QFile::remove(path) && QFile::rename(path + QStringLiteral(".new"), path)));
    return bytes;
}

// The files set aside for `name` in the documents folder.
QStringList asideFiles(const QString& name)
{
    return QDir(AppPaths::documentsPath())
        .entryList({name + QStringLiteral(".damaged-*")}, QDir::Files)
        .filter(QRegularExpression(QStringLiteral("\\.damaged-\\d{8}-\\d{6}(-\\d+)?$")));
}

int countOf(Database& db, const char* table)
{
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    return st.next() ? st.intValue(0) : -1;
}

class DamagedFilesLaunchTest : public LaunchFixture {
protected:
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
        LaunchFixture::TearDown();
    }

    // A first launch run to its end, with a favourite line saved, then the app ended.
    void usedHome()
    {
        kavriAppDelegate& app = launch();
        ASSERT_TRUE(reachesHome());
        ASSERT_TRUE(cityComplete(app));
        ASSERT_TRUE(FMDBUserData().saveLineCollectionWithLineName(QStringLiteral("1路"), 101, QStringLiteral("东门")));
        quit();
        // The process would have ended: its files are closed, their logs copied back. The
        // worker threads end, with the connections they kept.
        BaseDatabaseUtils::closeKeptConnections();
        QThreadPool::globalInstance()->waitForDone();
        sim->log().clear();
    }

    // The city is current with its checksum stored, its lines and stations in its file.
    bool cityComplete(kavriAppDelegate& app, int timeoutMs = 10000)
    {
        const QString md5 = sim->city().staticDocumentMd5();
        return TestSupport::waitUntil(
            [&] {
                const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
                if (!app.isNewDB() || !city || city->code != sim->city().code || city->static_data_md5 != md5)
                    return false;
                FMDBCityStaticBusData data;
                return countOf(data.dbFile(), "t_line") > 0 && countOf(data.dbFile(), "t_station") > 0
                    && countOf(data.dbFile(), "t_lineStation") > 0;
            },
            timeoutMs);
    }

    // The second launch reaches the home screen with the whole city.
    void relaunchesWhole()
    {
        kavriAppDelegate& app = launch();
        ASSERT_TRUE(reachesHome(10000));
        EXPECT_TRUE(cityComplete(app));
        EXPECT_FALSE(FMDBCityStaticBusData().selectLineWithLineName(QStringLiteral("1")).isEmpty());
    }
};

// The documents folder made read-only for the test's length: immutable, which even root cannot
// write through, or without write permission for anyone else. No file can be made, renamed or
// removed in it.
class ReadOnlyDocuments {
public:
    ReadOnlyDocuments() : _path(AppPaths::documentsPath()) { _applied = set(true); }
    ~ReadOnlyDocuments() { restore(); }
    bool applied() const { return _applied; }
    void restore()
    {
        if (std::exchange(_applied, false))
            set(false);
    }

private:
    bool set(bool readOnly)
    {
        if (::geteuid() != 0)
            return ::chmod(QFile::encodeName(_path).constData(), readOnly ? 0555 : 0755) == 0;
        const int fd = ::open(QFile::encodeName(_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString _path;
    bool _applied = false;
};

// The files of the documents folder, without the engine's logs and indexes, which come and go
// with its connections.
QStringList documents()
{
    QStringList files = QDir(AppPaths::documentsPath()).entryList(QDir::Files);
    files.removeIf([](const QString& name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    return files;
}

int alertsSaying(const QString& text)
{
    int n = 0;
    for (const AlertView* alert : AlertView::visibleAlertViews())
        n += alert->message() == text;
    return n;
}

TEST_F(DamagedFilesLaunchTest, ReadOnlyDataIsToldOnceAndKeptAsItIs)
{
    usedHome();
    const QStringList before = documents();
    ReadOnlyDocuments readOnly;
    if (!readOnly.applied())
        GTEST_SKIP() << "the file system cannot make the folder read-only";
    launch();
    const QString told = SplashViewController::dataCannotBeWrittenText();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return alertsSaying(told) > 0; }, 5000));
    // The launch goes on: still told once.
    TestSupport::waitUntil([] { return false; }, 2500);
    EXPECT_EQ(alertsSaying(told), 1);
    quit();
    readOnly.restore();
    // Nothing was set aside or made anew; the city is still there.
    EXPECT_EQ(documents(), before);
    EXPECT_TRUE(CurrenCityDBManager().getRecord().has_value());
    EXPECT_TRUE(FMDBCityStaticBusData().isHaveData());
}

struct FileDamage {
    const char* file;  // empty: the city's static database
    Damage damage;
};

void PrintTo(const FileDamage& d, std::ostream* out)
{
    *out << (*d.file ? d.file : "the city's static database") << ", " << damageName(d.damage).toStdString();
}

class DamagedFileTest : public DamagedFilesLaunchTest, public ::testing::WithParamInterface<FileDamage> {};

TEST_P(DamagedFileTest, SetAsideAndTheCityComesBackWhole)
{
    usedHome();
    const QString name = *GetParam().file ? QString::fromLatin1(GetParam().file) : sim->city().code;
    const QString path = AppPaths::documentFile(name);
    const QByteArray damaged = damage(path, GetParam().damage);

    relaunchesWhole();
    // What the rider saves from now on is kept, in a file that reads as a database.
    EXPECT_TRUE(FMDBUserData().saveStationHistoryWithStationName(QStringLiteral("东门"), QStringLiteral("7")));
    EXPECT_EQ(FMDBUserData().selectStationsHistory().size(), 1);
    EXPECT_TRUE(FMDBUserData().saveLineCollectionWithLineName(QStringLiteral("2路"), 202, QStringLiteral("西门")));

    const QStringList aside = asideFiles(name);
    if (GetParam().damage == Damage::Removed) {
        EXPECT_TRUE(aside.isEmpty());
        EXPECT_FALSE(requests("StaticBusData.json").isEmpty());
        return;
    }
    ASSERT_EQ(aside.size(), 1) << aside.join(QLatin1Char(' ')).toStdString();
    QFile kept(QDir(AppPaths::documentsPath()).filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(FileDamage{"", Damage::Removed}, FileDamage{"", Damage::CutInHalf},
                      FileDamage{"", Damage::GarbageHeader}, FileDamage{"Local_DB_v5.db", Damage::CutInHalf},
                      FileDamage{"Local_DB_v5.db", Damage::GarbageHeader},
                      FileDamage{"userdata", Damage::GarbageHeader}, FileDamage{"userdata", Damage::CutInHalf}),
    [](const auto& info) {
        const QString file = *info.param.file ? QString::fromLatin1(info.param.file) : QStringLiteral("StaticData");
        return (file.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('_')) + damageName(info.param.damage))
            .toStdString();
    });

}  // namespace

/*
 * Tests the core storage and settings pieces: the user-defaults store, the app's document paths,
 * the file-name token check and the ini-backed Config. Each UserDefaults test and the AppPaths
 * test first creates a TestSupport::ScopedAppHome, and the AppPaths test checks that the documents
 * path then lies under that home's path. Values go to disk with synchronize() and are read back
 * with reload(), the way a later launch would read them. Config is checked on a round trip through
 * writeTo and fromFile, and on the fallback values it gives for keys that were never set.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(UserDefaultsTest, AbsentKeysReadAsZeroAndValuesPersist)
{
    TestSupport::ScopedAppHome home;
    UserDefaults& d = UserDefaults::standard();
    // Nothing has been stored under this home yet, so each getter returns its empty value: 0,
    // false and an empty string, and hasKey reports false.
    EXPECT_EQ(d.integerForKey(QStringLiteral("busDBVersion")), 0);
    EXPECT_FALSE(d.boolForKey(QStringLiteral("isNotfirstTime")));
    EXPECT_TRUE(d.stringForKey(QStringLiteral("UserId")).isEmpty());
    EXPECT_FALSE(d.hasKey(QStringLiteral("UserId")));

    d.setInteger(QStringLiteral("busDBVersion"), 2);
    d.setBool(QStringLiteral("isNotfirstTime"), true);
    d.setString(QStringLiteral("UserId"), QStringLiteral("嵘洲-7"));
    // synchronize() writes the three values to the file, so the reload that follows reads them
    // from disk and not from memory.
    d.synchronize();
    d.reload();  // as a new process would read them
    EXPECT_EQ(d.integerForKey(QStringLiteral("busDBVersion")), 2);
    EXPECT_TRUE(d.boolForKey(QStringLiteral("isNotfirstTime")));
    EXPECT_EQ(d.stringForKey(QStringLiteral("UserId")), QStringLiteral("嵘洲-7"));
    // removeObjectForKey drops the key entirely, so hasKey turns false and does not just see an
    // empty string.
    d.removeObjectForKey(QStringLiteral("UserId"));
    EXPECT_FALSE(d.hasKey(QStringLiteral("UserId")));
}

// The launch writes its layout version on every start: when nothing changes, the file is
// neither rewritten nor flushed.
TEST(UserDefaultsTest, WritingBackTheStoredValuesLeavesTheFileAlone)
{
    TestSupport::ScopedAppHome home;
    UserDefaults& d = UserDefaults::standard();
    d.setInteger(QStringLiteral("busDBVersion"), 2);
    d.setBool(QStringLiteral("isNotfirstTime"), true);
    d.setString(QStringLiteral("UserId"), QStringLiteral("1001"));
    d.synchronize();
    d.reload();
    // The test expects a real write to leave a file with a new inode and a skipped write to keep
    // the old one; a failed stat yields 0, which the ASSERT_NE below rules out.
    auto inode = [] {
        struct stat info {};
        return ::stat(QFile::encodeName(AppPaths::userDefaultsFile()).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const auto written = inode();
    ASSERT_NE(written, 0u);

    // The same three values again, so synchronize() finds nothing new to write and the inode must
    // stay the same.
    d.setInteger(QStringLiteral("busDBVersion"), 2);
    d.setBool(QStringLiteral("isNotfirstTime"), true);
    d.setString(QStringLiteral("UserId"), QStringLiteral("1001"));
    d.synchronize();
    EXPECT_EQ(inode(), written);

    // One changed value is enough to make synchronize() write, and the reload shows the untouched
    // keys survive that write.
    d.setInteger(QStringLiteral("busDBVersion"), 3);
    d.synchronize();
    EXPECT_NE(inode(), written);
    d.reload();
    EXPECT_EQ(d.integerForKey(QStringLiteral("busDBVersion")), 3);
    EXPECT_TRUE(d.boolForKey(QStringLiteral("isNotfirstTime")));
    // UserId was stored as the string "1001", yet integerForKey reads it as 1001.
    EXPECT_EQ(d.integerForKey(QStringLiteral("UserId")), 1001);
}

TEST(AppPathsTest, DocumentsFollowTheHomeOverride)
{
    TestSupport::ScopedAppHome home;
    // Asking for the documents path gives a directory that exists under the scoped home, and
    // documentFile keeps the given name as the last path part.
    EXPECT_TRUE(AppPaths::documentsPath().startsWith(home.path()));
    EXPECT_TRUE(QFileInfo(AppPaths::documentsPath()).isDir());
    EXPECT_EQ(QFileInfo(AppPaths::documentFile(QStringLiteral("Local_DB_v5.db"))).fileName(),
              QStringLiteral("Local_DB_v5.db"));
}

// Accepted here: digits, lowercase letters, '_' and '-', up to 64 characters. Refused: an empty
// token, 65 characters, a slash, "..", a dot, a space and non-ASCII letters.
TEST(AppPathsTest, FileTokens)
{
    const struct {
        QString token;
        bool ok;
    } cases[] = {
        {QStringLiteral("330100"), true},       {QStringLiteral("rz_city-1"), true},
        {QString(64, QLatin1Char('a')), true},  {QString(), false},
        {QString(65, QLatin1Char('a')), false}, {QStringLiteral("../x"), false},
        {QStringLiteral("a/b"), false},         {QStringLiteral("嵘洲"), false},
        {QStringLiteral("a b"), false},         {QStringLiteral("a.db"), false},
    };
    // The token goes into the failure message, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(AppPaths::isSafeFileToken(c.token), c.ok) << c.token.toStdString();
}

TEST(ConfigTest, ReadsTheFileAndDefaultsPorts)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kavri.ini"));
    // The salt holds '/', '=' and ';', which must come back unchanged after the ini round trip.
    Config written;
    written.set(Config::kConfigHost, QStringLiteral("127.0.0.1"));
    written.set(Config::kConfigPort, QStringLiteral("31001"));
    written.set(Config::kSignSalt, QStringLiteral("salt/with=odd;chars"));
    ASSERT_TRUE(written.writeTo(path));

    const Config read = Config::fromFile(path);
    EXPECT_EQ(read.value(Config::kConfigHost), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(read.value(Config::kSignSalt), QStringLiteral("salt/with=odd;chars"));
    // port(key, fallback) gives the stored port when there is one (31001), and the fallback when
    // the key was never written (20003).
    EXPECT_EQ(read.port(Config::kConfigPort, 20001), 31001);
    EXPECT_EQ(read.port(Config::kStaticPort, 20003), 20003);
    EXPECT_FALSE(read.has(Config::kDesKey));
    // A file that does not exist yields an empty Config, not an error, so its values read as
    // empty.
    EXPECT_TRUE(
        Config::fromFile(QDir(dir.path()).filePath(QStringLiteral("none.ini"))).value(Config::kSignSalt).isEmpty());
}

// A share must never close on an empty web site: the file's address, else the app's own.
TEST(ConfigTest, TheWebSiteIsTheFilesOrTheAppsOwn)
{
    const QString own = QStringLiteral("https://rongzhou-bus.example/");
    Config config;
    // A fresh Config answers kWebSite with the built-in address, and setting an empty value brings
    // that address back instead of blanking it.
    EXPECT_EQ(config.value(Config::kWebSite), own);
    config.set(Config::kWebSite, QString());
    EXPECT_EQ(config.value(Config::kWebSite), own);
    config.set(Config::kWebSite, QStringLiteral("https://www.example.org/bus"));
    EXPECT_EQ(config.value(Config::kWebSite), QStringLiteral("https://www.example.org/bus"));
    EXPECT_TRUE(config.value(Config::kStorePage).isEmpty());  // other addresses have no default
}

}  // namespace

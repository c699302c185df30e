/*
 * Checks how kavriAppDelegate stores start-screen data. It fetches each background and logo
 * picture from a loopback server and saves it as a PNG named by kind and id in the documents
 * folder. It keeps rows in the BG and LOGO tables and writes the def_bg, def_logo and
 * def_copyright defaults. store() hands data over and waits for the resulting jobs, so every check
 * sees finished work.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <memory>

#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/StartScreenDBManager.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/UserDefaults.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace {

// Every row starts on 2024-01-01. As these tests use it, an empty end makes the picture the def_bg
// or def_logo default instead of a table row, as bg5 shows below.
Bg_Logo picture(int id, const QString& url, const QString& end)
{
    Bg_Logo p;
    p._id = id;
    p.url = url;
    p.start = QStringLiteral("2024-01-01");
    p.end = end;
    return p;
}

// A 40 by 60 JPEG held in memory. Its size is checked on the stored file, and its colour tells two
// replies apart.
QByteArray jpeg(const QColor& colour = Qt::darkCyan)
{
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Counts the logged requests with the given target, so a retry shows as a second request for the
// same path.
int requestsFor(const TestSupport::LoopbackServer& server, const std::string& target)
{
    int n = 0;
    for (int i = 0; i < server.requestCount(); ++i)
        n += server.request(i).target == target ? 1 : 0;
    return n;
}

class StartScreenTest : public ::testing::Test {
protected:
    // Waiting for the start-screen jobs means the checks read files, rows and defaults only after
    // the fetches and writes have ended.
    void store(const StartScreen& data, bool isReplace)
    {
        app.startScreenWithData(data, isReplace);
        app.waitForStartScreenJobs();
    }

    TestSupport::ScopedAppHome home;
    TestSupport::LoopbackServer server;
    // Declared last, so it is built after, and destroyed before, the home folder and the server.
    kavriAppDelegate app;
};

TEST_F(StartScreenTest, DefaultPictureCopyrightBlanksRetryAndJpegStoredAsPng)
{
    server.setReply(jpeg(), "image/jpeg");
    StartScreen data;
    data.bg = {picture(5, server.url(QStringLiteral("/reply")), QString()),
               picture(6, server.url(QStringLiteral("/reply")), QStringLiteral("2099-12-31"))};
    data.logo = {picture(7, server.url(QStringLiteral("/broken.png")), QStringLiteral("2099-01-01"))};
    store(data, false);

    const UserDefaults& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("def_copyright")), QStringLiteral("     "));
    // Stored by name: the documents folder may move when the app is updated.
    const QString bg5 = AppPaths::documentFile(QStringLiteral("bg5.png"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("def_bg")), QStringLiteral("bg5.png"));
    QFile file(bg5);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The reply was JPEG, but the stored file starts with the PNG signature and keeps its 40 by 60
    // size.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
    EXPECT_EQ(QImage(bg5).size(), QSize(40, 60));

    const QList<Bg_Logo> backgrounds = StartScreenDBManager::initWithBG().getAllRecord();
    // Only bg6, which has an end date, becomes a row, and its path is stored as the bare file
    // name.
    ASSERT_EQ(backgrounds.size(), 1);
    EXPECT_EQ(backgrounds.first()._id, 6);
    EXPECT_EQ(backgrounds.first().path, QStringLiteral("bg6.png"));

    // A body that is no picture is asked for twice, then nothing is stored.
    EXPECT_EQ(requestsFor(server, "/broken.png"), 2);
    EXPECT_TRUE(StartScreenDBManager::initWithLOGO().getAllRecord().isEmpty());
    EXPECT_FALSE(defaults.hasKey(QStringLiteral("def_logo")));
    EXPECT_FALSE(QFile::exists(AppPaths::documentFile(QStringLiteral("logo7.png"))));
}

TEST_F(StartScreenTest, APictureFetchedAgainRewritesItsRowAndAFailedFetchKeepsIt)
{
    server.setReply(jpeg(), "image/jpeg");
    StartScreen first;
    first.bg = {picture(6, server.url(QStringLiteral("/reply")), QStringLiteral("2099-12-31"))};
    store(first, false);
    // The same picture again leaves its file as it was (the launch keeps the background as it
    // drew it while the file stays the same); another picture replaces it.
    const QString bg6 = AppPaths::documentFile(QStringLiteral("bg6.png"));
    // An hour back, so the modification time shows whether the next store rewrote the file: the
    // same bytes leave it, and a dark red reply changes it.
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-3600);
    {
        QFile file(bg6);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    StartScreen again;
    again.bg = {picture(6, server.url(QStringLiteral("/reply")), QStringLiteral("2100-06-30"))};
    store(again, false);
    QList<Bg_Logo> rows = StartScreenDBManager::initWithBG().getAllRecord();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().end, QStringLiteral("2100-06-30"));
    EXPECT_EQ(rows.first().path, QStringLiteral("bg6.png"));
    EXPECT_EQ(QFileInfo(bg6).lastModified().toUTC(), earlier);
    server.setReply(jpeg(Qt::darkRed), "image/jpeg");
    store(again, false);
    EXPECT_NE(QFileInfo(bg6).lastModified().toUTC(), earlier);
    EXPECT_EQ(QImage(bg6).pixelColor(20, 30).red(), QColor(Qt::darkRed).red());

    StartScreen broken;
    broken.bg = {picture(6, server.url(QStringLiteral("/broken.png")), QStringLiteral("2101-01-01"))};
    // A failed fetch leaves row 6 with its previous end of 2100-06-30 and keeps its file.
    store(broken, false);
    rows = StartScreenDBManager::initWithBG().getAllRecord();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().end, QStringLiteral("2100-06-30"));
    EXPECT_TRUE(QFile::exists(AppPaths::documentFile(QStringLiteral("bg6.png"))));
}

// The app's end does not wait for a picture that is still on its way, nor ask for it again.
TEST_F(StartScreenTest, TheAppGoesAtOnceWhileAPictureIsOnItsWay)
{
    // A delegate of its own on the heap, so it can be destroyed while its one request for /hold
    // has no answer yet.
    auto going = std::make_unique<kavriAppDelegate>();
    StartScreen data;
    data.bg = {picture(8, server.url(QStringLiteral("/hold")), QStringLiteral("2099-12-31"))};
    going->startScreenWithData(data, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requestCount() == 1; }));
    QElapsedTimer timer;
    timer.start();
    going.reset();
    EXPECT_LT(timer.elapsed(), 95);  // it used to look for the stop every 100 ms, twice
    // A predicate that never holds makes this a 50 ms pause, so a repeated request would show
    // before the count. No row exists because the picture never arrived.
    TestSupport::waitUntil([] { return false; }, 50);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(StartScreenDBManager::initWithBG().getAllRecord().isEmpty());
}

TEST_F(StartScreenTest, OnlyWebAddressesAreFetched)
{
    // file, ftp and javascript addresses and an empty string each give an empty path, and none of
    // them reaches the server.
    for (const QString& url : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/x.png"),
                               QStringLiteral("javascript:alert(1)"), QString()})
        EXPECT_EQ(app.filePathWithLoadBgLogoAndSaveWithUrl(url, 1, 1), QString()) << url.toStdString();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(StartScreenTest, ReplacingClearsTheTablesAndDefaults)
{
    server.setReply(jpeg(), "image/jpeg");
    StartScreen first;
    first.copyright = QStringLiteral("©甲");
    first.bg = {picture(1, server.url(QStringLiteral("/reply")), QString()),
                picture(2, server.url(QStringLiteral("/reply")), QStringLiteral("2099-12-31"))};
    first.logo = {picture(3, server.url(QStringLiteral("/reply")), QString())};
    store(first, false);
    // Confirms the first store set def_logo, so its absence later shows that replacing removed it.
    ASSERT_FALSE(UserDefaults::standard().stringForKey(QStringLiteral("def_logo")).isEmpty());

    StartScreen second;
    second.copyright = QStringLiteral("©乙");
    second.bg = {picture(9, server.url(QStringLiteral("/reply")), QStringLiteral("2099-12-31"))};
    // With isReplace true, the old rows and the def_bg and def_logo defaults are expected to be
    // gone. def_copyright should hold the new text, and def_bg stays unset because bg9 has an end
    // date.
    store(second, true);
    const UserDefaults& defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults.hasKey(QStringLiteral("def_bg")));
    EXPECT_FALSE(defaults.hasKey(QStringLiteral("def_logo")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("def_copyright")), QStringLiteral("©乙"));
    const QList<Bg_Logo> backgrounds = StartScreenDBManager::initWithBG().getAllRecord();
    ASSERT_EQ(backgrounds.size(), 1);
    EXPECT_EQ(backgrounds.first()._id, 9);
    EXPECT_TRUE(StartScreenDBManager::initWithLOGO().getAllRecord().isEmpty());
}

}  // namespace

/*
 * Checks which start-screen picture the splash shows and how it tidies the background and logo
 * tables. The clock is fixed at 8:30 on 2 March 2015, so each end date is compared with a known
 * day. Each test writes placeholder picture files into the documents folder and adds rows through
 * StartScreenDBManager. It then runs a splash and checks the path shown, which files still exist
 * and how many rows are left.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryFile>
#include <tuple>

#include "Classes/App/SplashViewController.h"
#include "Classes/Data/DB/StartScreenDBManager.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/testing/FakeClock.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes three bytes, not a real image, to the named documents file and returns its full path. The
// tests only look at the path and whether the file exists, and the open is not checked.
QString storedPicture(const QString& name)
{
    const QString path = AppPaths::documentFile(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("png");
    return path;
}

// Saves a background row with only its id, end date and path set. Every test passes the same "©"
// second argument.
void addBackground(int id, const QString& end, const QString& path)
{
    Bg_Logo row;
    row._id = id;
    row.end = end;
    row.path = path;
    StartScreenDBManager::initWithBG().saveBglogo(row, QStringLiteral("©"));
}

class SplashPictureTest : public ::testing::Test {
protected:
    // The wait is static, so it is shortened only around building and showing the type-2 splash,
    // then set back to 3. Leaving 0.01 would carry into every later test.
    QString pictureOfNormalLaunch()
    {
        SplashViewController::setWaitSeconds(0.01);
        std::unique_ptr<SplashViewController> splash(SplashViewController::initWithType(2));
        splash->view();
        SplashViewController::setWaitSeconds(3);
        return splash->shownPicture();
    }

    TestSupport::ScopedAppHome home;
    // On 2 March 2015, ends of 2014-01-01 and 2015-01-01 have passed, while 2015-12-31 and
    // 2099-01-01 have not.
    FakeClock clock{QDateTime(QDate(2015, 3, 2), QTime(8, 30))};
    ScopedService<Clock> useClock{clock};
};

TEST_F(SplashPictureTest, ExpiredRowsGoWithTheirFilesAndTheFirstCurrentOneIsShown)
{
    // Newest id first: 30 and 20 have ended, 10 is current.
    const QString gone1 = storedPicture(QStringLiteral("bg30.png"));
    const QString gone2 = storedPicture(QStringLiteral("bg20.png"));
    const QString shown = storedPicture(QStringLiteral("bg10.png"));
    addBackground(30, QStringLiteral("2015-01-01"), gone1);
    // An end that cannot be read as a date is expected to count as ended, like row 30.
    addBackground(20, QStringLiteral("not a date"), gone2);
    addBackground(10, QStringLiteral("2015-12-31"), shown);

    EXPECT_EQ(pictureOfNormalLaunch(), shown);
    EXPECT_FALSE(QFile::exists(gone1));
    EXPECT_FALSE(QFile::exists(gone2));
    EXPECT_TRUE(QFile::exists(shown));
    EXPECT_EQ(StartScreenDBManager::initWithBG().getAllRecord().size(), 1);
}

TEST_F(SplashPictureTest, APrefetchChoosesAsTheSplashDoesAndRemovesNothing)
{
    const QString gone = storedPicture(QStringLiteral("bg30.png"));
    const QString shown = storedPicture(QStringLiteral("bg10.png"));
    addBackground(30, QStringLiteral("2015-01-01"), gone);
    addBackground(10, QStringLiteral("2015-12-31"), shown);

    // The prefetch picks a picture without deleting anything: both rows and the expired file stay
    // until the splash itself runs.
    SplashViewController::prefetchStartScreenPicture();
    EXPECT_EQ(StartScreenDBManager::initWithBG().getAllRecord().size(), 2);
    EXPECT_TRUE(QFile::exists(gone));
    EXPECT_EQ(pictureOfNormalLaunch(), shown);
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_EQ(StartScreenDBManager::initWithBG().getAllRecord().size(), 1);
}

TEST_F(SplashPictureTest, TheLogoTableIsTidiedOnlyWhenAskedOnceTheSplashIsShown)
{
    // Newest id first: 5 has ended, 4 is current.
    const QString expired = storedPicture(QStringLiteral("logo5.png"));
    const QString current = storedPicture(QStringLiteral("logo4.png"));
    for (const auto& [id, end, path] : {std::tuple{5, QStringLiteral("2015-01-01"), expired},
                                        std::tuple{4, QStringLiteral("2015-12-31"), current}}) {
        Bg_Logo row;
        row._id = id;
        row.end = end;
        row.path = path;
        StartScreenDBManager::initWithLOGO().saveBglogo(row, QStringLiteral("©"));
    }

    // The same shortened wait as pictureOfNormalLaunch, written out because the splash object is
    // needed afterwards for tidyLogoTable.
    SplashViewController::setWaitSeconds(0.01);
    std::unique_ptr<SplashViewController> splash(SplashViewController::initWithType(2));
    splash->view();
    SplashViewController::setWaitSeconds(3);
    EXPECT_EQ(StartScreenDBManager::initWithLOGO().getAllRecord().size(), 2);  // not before the first frame
    EXPECT_TRUE(QFile::exists(expired));

    // Only this call removes the expired logo row and its file. Row 4 and its file stay.
    splash->tidyLogoTable();
    EXPECT_EQ(StartScreenDBManager::initWithLOGO().getAllRecord().size(), 1);
    EXPECT_FALSE(QFile::exists(expired));
    EXPECT_TRUE(QFile::exists(current));
}

TEST_F(SplashPictureTest, OneRowIsShownWhateverItsDateThenTheDefaultThenTheLaunchPicture)
{
    // Pictures are stored by their name in the documents folder.
    storedPicture(QStringLiteral("bg1.png"));
    // The only row ended in 2014 yet is still shown, and its bare file name is resolved in the
    // documents folder.
    addBackground(1, QStringLiteral("2014-01-01"), QStringLiteral("bg1.png"));
    EXPECT_EQ(pictureOfNormalLaunch(), AppPaths::documentFile(QStringLiteral("bg1.png")));

    StartScreenDBManager::initWithBG().deleteAllRecord();
    // With the table empty, def_bg decides. bg9.png was never written, so the expected path does
    // not depend on the file existing.
    UserDefaults::standard().setString(QStringLiteral("def_bg"), QStringLiteral("bg9.png"));
    EXPECT_EQ(pictureOfNormalLaunch(), AppPaths::documentFile(QStringLiteral("bg9.png")));

    UserDefaults::standard().removeObjectForKey(QStringLiteral("def_bg"));
    // With neither rows nor a default, the launch picture name comes back as it is, not joined to
    // the documents folder.
    EXPECT_EQ(pictureOfNormalLaunch(), QStringLiteral("Default-568h@2x.png"));
}

// An update of the app may move its data folder: rows written with the whole path of the
// folder before keep finding their pictures by name.
TEST_F(SplashPictureTest, RowsOfAMovedDocumentsFolderFindTheirPictures)
{
    const QString expired = storedPicture(QStringLiteral("bg4.png"));
    const QString current = storedPicture(QStringLiteral("bg3.png"));
    // The stored paths point into another folder. Only their file names match files here, and the
    // expired one is deleted from the current documents folder.
    addBackground(4, QStringLiteral("2014-01-01"), QStringLiteral("/var/old-home/Documents/bg4.png"));
    addBackground(3, QStringLiteral("2099-01-01"), QStringLiteral("/var/old-home/Documents/bg3.png"));
    EXPECT_EQ(pictureOfNormalLaunch(), current);
    EXPECT_FALSE(QFile::exists(expired));

    StartScreenDBManager::initWithBG().deleteAllRecord();
    UserDefaults::standard().setString(QStringLiteral("def_bg"), QStringLiteral("/var/old-home/Documents/bg3.png"));
    EXPECT_EQ(pictureOfNormalLaunch(), current);
}

TEST_F(SplashPictureTest, AStoredPathOutsideTheDocumentsIsNeverRemoved)
{
    QTemporaryFile outside;
    ASSERT_TRUE(outside.open());
    // Row 2 has ended and points at a temporary file outside the documents folder. The row goes,
    // as the count of 1 shows, but the file stays.
    addBackground(2, QStringLiteral("2014-01-01"), outside.fileName());
    addBackground(1, QStringLiteral("2099-01-01"), storedPicture(QStringLiteral("bg1.png")));
    pictureOfNormalLaunch();
    EXPECT_TRUE(QFile::exists(outside.fileName()));
    EXPECT_EQ(StartScreenDBManager::initWithBG().getAllRecord().size(), 1);
}

}  // namespace

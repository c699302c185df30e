/*
 * Tests the CommonUtils helpers against fakes installed with ScopedService objects local to each
 * test, and against a home folder from TestSupport::ScopedAppHome. The results covered are MD5
 * texts, carrier names from mobile network codes, the distance between two coordinates, date texts
 * from the clock, facts read from DataContext, reachability and user defaults, and the stored
 * current city. The last test checks that hiding the empty-row separators of a table leaves one
 * flat colour below its rows.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "Classes/App/CommonUtils.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/testing/FakeClock.h"
#include "Platform/Core/testing/FakeDevice.h"
#include "Platform/Core/testing/FakeReachability.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CommonUtilsTest, Md5DigestIsUpperHexOfUtf8)
{
    // printf '%s' '…' | md5sum
    struct Case {
        QString text;
        QString digest;
    };
    // The empty QString must give the well-known digest of zero bytes. The last case keeps a NUL
    // inside the text, so the digest has to cover the whole text rather than stop at the NUL.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("900150983CD24FB0D6963F7D28E17F72")},
        {QStringLiteral("嵘洲公交"), QStringLiteral("B6B6C5C9C76BAEE364DDB4F34E598C60")},
        {QString(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E")},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QStringLiteral("187EF4436122D1CC2F40DC2B92F0EBA0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonUtils::md5Digest(c.text), c.digest) << c.text.toStdString();
}

TEST(CommonUtilsTest, CarrierByNetworkCode)
{
    struct Case {
        const char* mnc;
        QString name;
    };
    // Only the listed two-digit codes have a name. An unknown code, an empty code, a one-digit
    // code and a three-digit code all give an empty, not null, string.
    const Case cases[] = {
        {"00", QStringLiteral("中国移动")},
        {"02", QStringLiteral("中国移动")},
        {"07", QStringLiteral("中国移动")},
        {"01", QStringLiteral("中国联通")},
        {"06", QStringLiteral("中国联通")},
        {"03", QStringLiteral("中国电信")},
        {"05", QStringLiteral("中国电信")},
        {"20", QStringLiteral("中国铁通")},
        {"11", QString("")},
        {"", QString("")},
        {"0", QString("")},
        {"200", QString("")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonUtils::carrierNameForMnc(QString::fromLatin1(c.mnc)), c.name) << c.mnc;

    FakeDevice device;
    ScopedService<Device> use(device);
    // A FakeDevice left as constructed makes getCarrier return an empty string, and the next line
    // checks that it is not null.
    EXPECT_EQ(CommonUtils::getCarrier(), QString(""));
    EXPECT_FALSE(CommonUtils::getCarrier().isNull());
    device.networkCode = QStringLiteral("01");
    EXPECT_EQ(CommonUtils::getCarrier(), QStringLiteral("中国联通"));
}

TEST(CommonUtilsTest, DistanceOfTheKnownExamples)
{
    EXPECT_EQ(CommonUtils::getDisFromLat1(31.0, 121.0, 31.0, 121.0), 0.0);
    // The expected values fit a sphere of radius 6378137 m. 0.01° of latitude is
    // 6378137·π/180·0.01 ≈ 1113.19 m, and along the 31° parallel 0.01° of longitude is that times
    // cos 31°, about 954.19 m.
    EXPECT_NEAR(CommonUtils::getDisFromLat1(31.0, 121.0, 31.0, 121.01), 954.19, 0.01);
    EXPECT_NEAR(CommonUtils::getDisFromLat1(31.0, 121.0, 31.01, 121.0), 1113.19, 0.01);
}

TEST(CommonUtilsTest, DatesUseTheCalendarYear)
{
    FakeClock clock(QDateTime(QDate(2024, 12, 30), QTime(7, 5, 9)));  // a Monday in week 1 of 2025
    ScopedService<Clock> use(clock);
    EXPECT_EQ(CommonUtils::currentDate(), QStringLiteral("2024-12-30"));
    EXPECT_EQ(CommonUtils::currentTimeText(), QStringLiteral("2024/12/30 07:05:09"));
    EXPECT_EQ(CommonUtils::currentTimeHMS(), QStringLiteral("07:05:09"));
    EXPECT_EQ(CommonUtils::currentDateMD(), QStringLiteral("12月30日"));
    // Week days count from Sunday as 1 to Saturday as 7, so this Monday gives 2.
    EXPECT_EQ(CommonUtils::currentWeekDay(), 2);
    clock.set(QDateTime(QDate(2025, 1, 4), QTime(23, 59, 59)));  // Saturday
    EXPECT_EQ(CommonUtils::currentWeekDay(), 7);
    clock.set(QDateTime(QDate(2025, 1, 5), QTime(0, 0)));  // Sunday
    EXPECT_EQ(CommonUtils::currentWeekDay(), 1);
}

TEST(CommonUtilsTest, FactsOfTheRunningApp)
{
    TestSupport::ScopedAppHome home;
    DataContext::setCurrentCityCode(QStringLiteral("rz"));
    DataContext::setIsNewDB(true);
    EXPECT_EQ(CommonUtils::getCurrentCityCode(), QStringLiteral("rz"));
    EXPECT_TRUE(CommonUtils::isNewDB());
    DataContext::setIsNewDB(false);
    DataContext::setCurrentCityCode(QString());
    // isNewDB follows the flag last set, here false, after the city code was cleared.
    EXPECT_FALSE(CommonUtils::isNewDB());
    EXPECT_EQ(CommonUtils::getDocumentPath(), home.documentsPath());

    FakeReachability network;
    ScopedService<Reachability> use(network);
    // The network status is 2 for a FakeReachability left as constructed, 1 when reachable via
    // WWAN, and 0 when not reachable.
    EXPECT_EQ(CommonUtils::getNetWorkStatus(), 2);
    network.status = Reachability::ReachableViaWWAN;
    EXPECT_EQ(CommonUtils::getNetWorkStatus(), 1);
    network.status = Reachability::NotReachable;
    EXPECT_EQ(CommonUtils::getNetWorkStatus(), 0);

    UserDefaults::standard().setStringList(QStringLiteral("AppleLanguages"),
                                           {QStringLiteral("zh-Hans"), QStringLiteral("en")});
    // The preferred language is the first entry of the stored AppleLanguages list.
    EXPECT_EQ(CommonUtils::getPreferredLanguage(), QStringLiteral("zh-Hans"));
}

TEST(CommonUtilsTest, CurrentCityNameComesFromTheStoredRecord)
{
    TestSupport::ScopedAppHome home;
    // In a fresh home with no stored city record, both names come back as null strings.
    EXPECT_TRUE(CommonUtils::getCurrentCityName().isNull());
    EXPECT_TRUE(CommonUtils::getCurrentCityRealName().isNull());

    UserDefaults::standard().setInteger(QLatin1String(CurrenCityDBManager::kBusDBVersionKey), 2);  // migrated tables
    CurrenCityDBManager manager;
    AreaDetail city;
    city.code = QStringLiteral("rz");
    city.name = QStringLiteral("嵘洲");
    city.realCityName = QStringLiteral("嵘洲市");
    ASSERT_TRUE(manager.saveCity(city));
    // The city is saved first and then made current by its code. The two names are then read from
    // that record's name and realCityName.
    ASSERT_TRUE(manager.updateCurrentCityWithCode(QStringLiteral("rz")));
    EXPECT_EQ(CommonUtils::getCurrentCityName(), QStringLiteral("嵘洲"));
    EXPECT_EQ(CommonUtils::getCurrentCityRealName(), QStringLiteral("嵘洲市"));
}

class TwoRows : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView*, int) override { return 2; }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override { return new TableViewCell(); }
};

TEST(CommonUtilsTest, ExtraCellLinesHiddenLeavesNoRulesBelowTheLastRow)
{
    Window window;
    UIDriver ui(&window);
    auto* screen = new ViewController();
    window.setRootViewController(screen);
    auto* table = new TableView(QRectF(0, 0, 320, 400));
    TwoRows rows;
    table->setDataSource(&rows);
    screen->view()->addSubview(table);
    ui.pump(20);
    // The colours drawn below the two rows (each 44 points high), at one pixel per point.
    const auto colorsBelowTheRows = [&] {
        const QImage picture = ui.snapshot(table, 1.0);
        QSet<QRgb> colors;
        // Scanning starts at y = 2 · 44 + 2 = 90, two pixels past the second row, so that row's
        // own bottom separator is not counted.
        for (int y = 2 * 44 + 2; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                colors.insert(picture.pixel(x, y));
        }
        return colors.size();
    };
    // Before the call the empty rows below are ruled, so more than one colour shows.
    ASSERT_GT(colorsBelowTheRows(), 1);  // the empty rows are ruled

    CommonUtils::setExtraCellLineHidden(table);
    ui.pump(20);
    EXPECT_EQ(colorsBelowTheRows(), 1);
    ASSERT_NE(table->tableFooterView(), nullptr);
    // The footer that hides the extra lines is fully transparent.
    EXPECT_EQ(table->tableFooterView()->backgroundColor().a, 0.0);
    CommonUtils::setExtraCellLineHidden(nullptr);  // no table, nothing to do
}

}  // namespace

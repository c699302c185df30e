#include <gtest/gtest.h>

#include "Classes/App/BusSettings.h"
#include "Classes/App/LocationRules.h"
#include "Classes/App/UrlSchemeRules.h"
#include "Classes/Data/Model/AreaDetail.h"
#include "Platform/Core/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(BusSettingsTest, NotifySettingTimesDistanceDecidesTheFiring)
{
    // Rows: the stored "notify"; columns: a fix 0, 99, 101, 299, 301 m from the station.
    struct Row {
        int notify;
        int metres;
        bool fires[5];
    };
    const int distances[5] = {0, 99, 101, 299, 301};
    const Row rows[] = {
        {-1, 0, {true, false, false, false, false}},
        {0, 100, {true, true, false, false, false}},
        {1, 300, {true, true, true, true, false}},
        {2, 500, {true, true, true, true, true}},
        {3, 0, {true, false, false, false, false}},
    };
    TestSupport::ScopedAppHome home;
    for (const Row& row : rows) {
        UserDefaults::standard().setInteger(QStringLiteral("notify"), row.notify);
        EXPECT_EQ(BusSettings::getSettingDis(), row.metres) << row.notify;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(LocationRules::reminderReached(distances[i], BusSettings::getSettingDis()), row.fires[i])
                << "notify " << row.notify << " at " << distances[i] << " m";
    }
    UserDefaults::standard().removeObjectForKey(QStringLiteral("notify"));
    EXPECT_EQ(BusSettings::getSettingDis(), 100);  // unset reads as the first row
}

TEST(LocationRulesTest, LocatedCityLosesOneSuffixAndMatchesTheListInOrder)
{
    const QStringList cities{QStringLiteral("青川"), QStringLiteral("嵘洲市区"), QStringLiteral("嵘洲")};
    struct Case {
        const char* geocoded;
        std::optional<QString> expected;
    } cases[] = {
        {"嵘洲市", QStringLiteral("嵘洲")},
        {"嵘洲区", QStringLiteral("嵘洲")},
        {"嵘洲县", QStringLiteral("嵘洲")},
        {"嵘洲市区", QStringLiteral("嵘洲市")},  // only the last suffix goes
        {"嵘洲", QStringLiteral("嵘洲")},
        {"青川市", QStringLiteral("青川")},
        {"南岭市", std::nullopt},
        {"市", std::nullopt},  // nothing left to look for
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocationRules::matchLocatedCity(QString::fromUtf8(c.geocoded), cities), c.expected) << c.geocoded;
    EXPECT_EQ(LocationRules::matchLocatedCity(QStringLiteral("嵘洲市"), {}), std::nullopt);
}

TEST(LocationRulesTest, SameCityNeedsAKnownLocatedCityInsideTheSelectedName)
{
    EXPECT_TRUE(LocationRules::isSameCity(QStringLiteral("嵘洲"), QStringLiteral("嵘洲市")));
    EXPECT_FALSE(LocationRules::isSameCity(QStringLiteral("青川"), QStringLiteral("嵘洲市")));
    EXPECT_FALSE(LocationRules::isSameCity(QStringLiteral("嵘洲"), QString()));
    EXPECT_FALSE(LocationRules::isSameCity(QString(), QStringLiteral("嵘洲市")));
}

TEST(LocationRulesTest, NoFixReadsOneAndTheCityCentreComesFromATwoItemPos)
{
    EXPECT_EQ(LocationRules::readCoordinate(0), 1.0);
    EXPECT_EQ(LocationRules::readCoordinate(30.5), 30.5);

    AreaDetail city;
    city.pos = QStringList{QStringLiteral("120.25"), QStringLiteral("30.5")};
    const auto centre = LocationRules::cityCentre(city);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->first, 30.5, 1e-5);
    EXPECT_NEAR(centre->second, 120.25, 1e-5);
    city.pos = QStringList{QStringLiteral("120.25")};
    EXPECT_FALSE(LocationRules::cityCentre(city).has_value());
    city.pos = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    EXPECT_FALSE(LocationRules::cityCentre(city).has_value());
}

TEST(LocationRulesTest, AlertTextNamesTheStationOrFallsBackToTheGeneralText)
{
    EXPECT_EQ(LocationRules::reminderAlertMessage(QStringLiteral("东门")),
              QStringLiteral("您设置的下车站:【东门】到了,请准备."));
    EXPECT_EQ(LocationRules::reminderAlertMessage(QString()), QStringLiteral("您设置的下车站到了,请准备下车。"));
}

TEST(UrlSchemeRulesTest, WakeupIdTable)
{
    struct Case {
        const char* url;
        bool handled;
        std::optional<QString> caller;
    } cases[] = {
        {"kavri://wakeupid=abc&x=1", true, QStringLiteral("abc")},
        {"kavri://x=1&wakeupid=abc", true, QStringLiteral("abc")},
        {"kavri://wakeupid=abc=def", true, QStringLiteral("abc")},
        {"kavri://wakeupid=a&wakeupid=b", true, QStringLiteral("a")},
        {"kavri://?wakeupid=1", true, std::nullopt},
        {"kavri://wakeupid", true, std::nullopt},
        {"kavri://wakeupid=", true, QString()},
        {"kavri://", true, std::nullopt},
        {"kavri://wakeupid=weixin.pay+v2", true, QStringLiteral("weixin.pay+v2")},
        {"kavri://wakeupid=javascript:alert(1)", true, std::nullopt},
        {"kavri://wakeupid=http%3A%2F%2Fx", true, std::nullopt},
        {"kavri://wakeupid=9app", true, std::nullopt},
        {"kavri://wakeupid=a b", true, std::nullopt},
        {"kavri://wakeupid=abc/../x", true, std::nullopt},
        {"http://example.com/?wakeupid=abc", false, std::nullopt},
        {"KAVRI://wakeupid=abc", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const UrlSchemeRules::Answer a = UrlSchemeRules::readOpenURL(QString::fromUtf8(c.url));
        EXPECT_EQ(a.handled, c.handled) << c.url;
        EXPECT_EQ(a.caller, c.caller) << c.url;
    }
    EXPECT_TRUE(UrlSchemeRules::isCallerToken(QString(64, QLatin1Char('a'))));
    EXPECT_FALSE(UrlSchemeRules::isCallerToken(QString(65, QLatin1Char('a'))));
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/App/BusSettings.h"
#include "Classes/App/LocatedCityAsking.h"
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
        {-1, 0, {true, false, false, false, false}}, {0, 100, {true, true, false, false, false}},
        {1, 300, {true, true, true, true, false}},   {2, 500, {true, true, true, true, true}},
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

// One rider's run, event by event: which fixes ask the geocoder for the located city. A fix
// that asks sends its question at once; `north` is metres north of the first fix.
TEST(LocatedCityAskingTest, ErrorsRetryAfterAGrowingPauseAndOnlyANamelessPlaceWaitsForAMove)
{
    using Answer = LocatedCityAsking::Answer;
    enum Event { Fix, Error, NoCity, City, NotStarted, NoList, ListStored };
    struct Step {
        qint64 ms;
        Event event;
        double north;  // for a fix
        bool asks;     // for a fix
        int pauseMs;   // the pause after the step
    };
    constexpr qint64 m = 600000;  // ten minutes on
    const Step steps[] = {
        {0, Fix, 0, true, 0},
        {100, Fix, 0, false, 0},  // one question at a time
        {500, Error, 0, false, 2000},
        {2499, Fix, 0, false, 2000},
        {2499, Fix, 5000, false, 2000},  // the pause holds wherever the rider is
        {2500, Fix, 0, true, 2000},
        {3000, Error, 0, false, 4000},
        {6999, Fix, 0, false, 4000},
        {7000, Fix, 0, true, 4000},
        {7100, Error, 0, false, 8000},
        {15100, Fix, 0, true, 8000},
        {15200, NoCity, 0, false, 0},  // an answer ends the run of errors
        {20000, Fix, 999, false, 0},
        {m, Fix, 999, false, 0},  // the place is the same however long the rider stays
        {m, Fix, 1001, true, 0},
        {m + 100, Error, 0, false, 2000},  // the pause starts again from 2 s
        {m + 2099, Fix, 1001, false, 2000},
        {m + 2100, Fix, 1001, true, 2000},
        // No answer: counted as an error once it has waited 20 s, then the pause runs from there.
        {m + 22099, Fix, 1001, false, 2000},
        {m + 22100, Fix, 1001, false, 4000},
        {m + 26099, Fix, 1001, false, 4000},
        {m + 26100, Fix, 1001, true, 4000},
        {m + 26100, NotStarted, 0, false, 4000},  // nothing was asked: the next fix asks
        {m + 26101, Fix, 1001, true, 4000},
        // Matched against no stored list: no verdict on any place, asked again once one is stored.
        {m + 26200, NoList, 0, false, 0},
        {m + 90000, Fix, 1001, false, 0},
        {m + 90000, Fix, 9000, false, 0},
        {m + 90001, ListStored, 0, false, 0},
        {m + 90002, Fix, 1001, true, 0},
        {m + 90100, City, 0, false, 0},
        {m + 180000, Fix, 9000, false, 0},  // found: kept for the run
    };
    constexpr double kDegreesPerMetre = 180.0 / M_PI / 6378137.0;
    LocatedCityAsking asking;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step at " << step.ms << " ms, event " << step.event);
        const double lat = 30.0 + step.north * kDegreesPerMetre;
        switch (step.event) {
        case Fix:
            EXPECT_EQ(asking.asks(lat, 120.0, step.ms), step.asks);
            if (step.asks)
                asking.asked(lat, 120.0, step.ms);
            break;
        case Error: EXPECT_TRUE(asking.answered(Answer::Error, step.ms)); break;
        case NoCity: EXPECT_TRUE(asking.answered(Answer::NoCityOfTheList, step.ms)); break;
        case City: EXPECT_TRUE(asking.answered(Answer::City, step.ms)); break;
        case NotStarted: asking.notStarted(); break;
        case NoList: EXPECT_TRUE(asking.answered(Answer::NoCityListYet, step.ms)); break;
        case ListStored: asking.cityListStored(); break;
        }
        EXPECT_EQ(asking.pauseMs(), step.pauseMs);
    }

    // An answer that comes after its question counted as unanswered is dropped, unless it found
    // the city; a clock set back ends the pause rather than holding questions back until it
    // catches up.
    LocatedCityAsking late;
    ASSERT_TRUE(late.asks(30.0, 120.0, 1000));
    late.asked(30.0, 120.0, 1000);
    EXPECT_FALSE(late.asks(30.0, 120.0, 21000));
    EXPECT_FALSE(late.isAsking());
    EXPECT_FALSE(late.answered(Answer::NoCityOfTheList, 21001));
    EXPECT_FALSE(late.answered(Answer::NoCityListYet, 21001));
    EXPECT_FALSE(late.answered(Answer::Error, 21001));
    EXPECT_EQ(late.pauseMs(), 2000);
    EXPECT_TRUE(late.answered(Answer::City, 21002));
    EXPECT_FALSE(late.asks(30.0, 120.0, 500));
    EXPECT_FALSE(late.answered(Answer::City, 21003));

    LocatedCityAsking setBack;
    ASSERT_TRUE(setBack.asks(30.0, 120.0, 1000));
    setBack.asked(30.0, 120.0, 1000);
    EXPECT_TRUE(setBack.answered(Answer::Error, 1500));
    EXPECT_TRUE(setBack.asks(30.0, 120.0, 500));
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

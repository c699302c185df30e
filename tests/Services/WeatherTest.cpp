/*
 * Checks the weather rules (city code lookup, weekday texts, picture names, addresses and the day
 * cut-off) and then the weather screen fed by the simulated service. The screen cases set a fake
 * shared clock, so the refresh time and weekday texts are fixed. The screen sends nothing until
 * callBack. It then looks up the current city's code and fetches current weather and the forecast
 * separately, so one may fail without the other.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Services/WeatherForcastInfo.h"
#include "Classes/Services/WeatherRules.h"
#include "Classes/Services/WeatherTableViewCell.h"
#include "Classes/Services/WeatherViewController.h"
#include "Platform/Core/testing/FakeClock.h"
#include "Platform/Text/Pinyin.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "ServiceFixture.h"

namespace {

using Entries = QList<QPair<QString, QString>>;

// A city's code is found first by its Chinese name, then by the exact lower-case pinyin of its
// code. No match, or an empty name, gives 0.
TEST(WeatherRulesTable, CodeByNameThenByPinyin)
{
    EXPECT_EQ(Pinyin::fromChinese(QStringLiteral("嵘洲")), QStringLiteral("rongzhou"));
    EXPECT_EQ(Pinyin::fromChinese(QStringLiteral("青桥")), QStringLiteral("qingqiao"));

    const Entries cities = WeatherRules::loadAllCities();
    ASSERT_FALSE(cities.isEmpty());
    // The loaded table is sorted by its first field, the code.
    EXPECT_TRUE(std::is_sorted(cities.begin(), cities.end()));
    const struct {
        const char* name;
        const char* code;
        unsigned expected;
    } cases[] = {
        {"嵘洲", "whatever", 101210101},     // the name, whatever the code
        {"青桥县", "qingqiao", 101211101},   // not by name: its pinyin matches the code
        {"青桥县", "QingQiao", 0},           // the pinyin is lower-case
        {"", "rongzhou", 0},                 // no name: 0
        {"远方", "yuanfang", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherRules::weatherCityCode(cities, QString::fromUtf8(c.name), QString::fromUtf8(c.code)),
                  c.expected)
            << c.name;
    // The first entry wins, in the order given.
    EXPECT_EQ(WeatherRules::weatherCityCode({{"2", "嵘洲"}, {"1", "嵘洲"}}, QStringLiteral("嵘洲"), QString()), 2u);
}

TEST(WeatherRulesTable, WeekdaysImagesAndUrls)
{
    // Weekdays are numbered from 1 = Sunday, so 7 is Saturday. The forecast's first day is the day
    // after today: 7 wraps to Sunday, and forecastDayText(1, 4) moves 1 + 1 + 4 = 6 to Friday.
    EXPECT_EQ(WeatherRules::todayText(7), QStringLiteral("星期六"));
    EXPECT_EQ(WeatherRules::forecastDayText(7, 0), QStringLiteral("星期日"));
    EXPECT_EQ(WeatherRules::todayText(1), QStringLiteral("星期日"));
    EXPECT_EQ(WeatherRules::forecastDayText(1, 4), QStringLiteral("星期五"));
    EXPECT_EQ(WeatherRules::todayText(2), QStringLiteral("星期一"));

    EXPECT_EQ(WeatherRules::weatherImageName(QStringLiteral("7")), QStringLiteral("weather_day_7"));
    EXPECT_EQ(WeatherRules::weatherImageName(QStringLiteral("a_B9")), QStringLiteral("weather_day_a_B9"));
    // Only short names of ASCII letters, digits and '_' become picture names. A path, a dot, a
    // 17-character name, a Chinese character, a newline and an empty code are all refused.
    for (const char* refused : {"", "../x", "1.png", "12345678901234567", "雨", "1\n"})
        EXPECT_TRUE(WeatherRules::weatherImageName(QString::fromUtf8(refused)).isEmpty()) << refused;

    // Current weather is fetched from /data/sk/<code>.html and the forecast from
    // /data/<code>.html; code 0 is still sent as is.
    EXPECT_EQ(WeatherRules::realTimeUrl(QStringLiteral("http://w"), 0), QStringLiteral("http://w/data/sk/0.html"));
    EXPECT_EQ(WeatherRules::forecastUrl(QStringLiteral("http://m"), 101210101),
              QStringLiteral("http://m/data/101210101.html"));
}

TEST(WeatherRulesTable, DayUntilSixInTheEvening)
{
    const struct {
        const char* time;
        bool day;
    } cases[] = {{"00:00:00", true},  {"09:15:00", true}, {"17:59:59", true}, {"18:00:00", false},
                 {"23:10:00", false}, {"", false},        {"9:15", false},    {"25:00:00", false}};
    // Only a full HH:MM:SS time before 18:00:00 counts as day. An empty, shortened or out-of-range
    // time reads as night.
    for (const auto& c : cases)
        EXPECT_EQ(WeatherRules::isDay(QString::fromLatin1(c.time)), c.day) << c.time;
}

TEST(WeatherForcastInfoRecord, MissingKeysReadAsEmptyTexts)
{
    // The record's slots take their keys starting at 2, so "temp2" fills the first slot. A number
    // is read as text, and a missing or null key leaves an empty string.
    const auto info = WeatherForcastInfo::initWithDictionary(
        QJsonDocument::fromJson(R"({"city":"嵘洲","temp2":"20℃~15℃","temp4":18,"weather2":"晴","img3":"0","img7":null})")
            .object());
    EXPECT_EQ(info.city, QStringLiteral("嵘洲"));
    EXPECT_EQ(info.temp, (QStringList{"20℃~15℃", "", "18", "", ""}));
    EXPECT_EQ(info.weather, (QStringList{"晴", "", "", "", ""}));
    EXPECT_EQ(info.image, (QStringList{"0", "", "", "", ""}));
    EXPECT_TRUE(info.week.isEmpty());
}

class WeatherScreenTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        // Fixes the clock on a Saturday at 09:15, which the weekday and refresh-time texts below
        // rely on.
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(9, 15)));  // a Saturday
        Clock::setShared(&clock);
    }
    void TearDown() override
    {
        Clock::setShared(nullptr);
        ServiceFixture::TearDown();
    }
    FakeClock clock;
};

TEST_F(WeatherScreenTest, LoadsOnlyWhenCalledBackAndFillsFromTheService)
{
    auto* screen = new WeatherViewController();
    UIDriver& ui = show(screen);
    ui.pump(100);
    // Showing the screen alone sends no weather request.
    EXPECT_TRUE(requests(QStringLiteral("weather/sk")).isEmpty());
    screen->callBack();
    EXPECT_EQ(screen->weatherCityCode(), 101210101u);
    // Waits for the five forecast rows, which arrive only after the forecast reply is parsed.
    ASSERT_TRUE(ui.pumpUntil([&] { return screen->forcasTableView()->numberOfRowsInSection(0) == 5; }));
    const auto current = requests(QStringLiteral("weather/sk"));
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current[0].path, QStringLiteral("/data/sk/101210101.html"));
    // The weather requests carry no Authorization header.
    EXPECT_TRUE(current[0].header(QStringLiteral("Authorization")).isEmpty());
    EXPECT_EQ(requests(QStringLiteral("weather/forecast"))[0].path, QStringLiteral("/data/101210101.html"));

    EXPECT_EQ(screen->textViewCity()->text(), QStringLiteral("嵘洲  05月04日  星期六"));
    EXPECT_EQ(screen->textViewTemp()->text(), QStringLiteral("18℃"));
    EXPECT_EQ(screen->textViewHumidity()->text(), QStringLiteral("湿度:65%"));
    EXPECT_EQ(screen->textViewWindKind()->text(), QStringLiteral("东南风"));
    // The refresh time comes from the fake clock.
    EXPECT_EQ(screen->textViewRefreshTime()->text(), QStringLiteral("刷新于:09:15:00"));
    EXPECT_EQ(screen->currentWeatherDesc()->text(), QStringLiteral("多云"));
    EXPECT_EQ(UIDriver::imageNameOf(screen->weatherImg()), QStringLiteral("weather_day_1"));
    auto* first = qobject_cast<WeatherTableViewCell*>(screen->forcasTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(first, nullptr);
    // The first forecast row is the day after the fixed Saturday.
    EXPECT_EQ(first->labelWeekDay()->text(), QStringLiteral("星期日"));
    EXPECT_EQ(first->labelWeatherInfo()->text(), QStringLiteral("晴"));
}

TEST_F(WeatherScreenTest, BrokenForecastLeavesTheTableAndKeepsTheCurrentWeather)
{
    // Makes the forecast reply unparseable while the current-weather reply still succeeds.
    fault(QStringLiteral("weather/forecast"), citysim::FaultKind::NotJson);
    auto* screen = new WeatherViewController();
    UIDriver& ui = show(screen);
    screen->callBack();
    ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("weather/forecast")).size() == 1; }));
    ui.pump(100);
    EXPECT_EQ(screen->textViewTemp()->text(), QStringLiteral("18℃"));
    // A broken forecast leaves no forecast record and an empty table, while the current
    // temperature stays shown.
    EXPECT_FALSE(screen->weatherForcastInfo().has_value());
    EXPECT_EQ(screen->forcasTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(WeatherScreenTest, UnusedRefreshDayAndColumnsWorkWhenSent)
{
    auto* screen = new WeatherViewController();
    UIDriver& ui = show(screen);
    screen->callBack();
    ASSERT_TRUE(ui.pumpUntil([&] { return screen->forcasTableView()->numberOfRowsInSection(0) == 5; }));
    EXPECT_TRUE(screen->isDay());  // 09:15
    // isDay reads the shared clock on each call, so moving the clock past 18:00 flips it at once.
    clock.set(QDateTime(QDate(2024, 5, 4), QTime(19, 0)));
    EXPECT_FALSE(screen->isDay());

    // A refresh sends both requests again.
    screen->refreshWeather();
    ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("weather/forecast")).size() == 2; }));
    EXPECT_EQ(requests(QStringLiteral("weather/sk")).size(), 2);

    // Nothing builds the columns on its own; built twice, they are five.
    EXPECT_TRUE(screen->forcastUIView()->subviews().isEmpty());
    // A second build replaces the first build's columns rather than adding to them, so there are
    // five, not ten.
    screen->buildForcastWeatherView(*screen->weatherForcastInfo());
    screen->buildForcastWeatherView(*screen->weatherForcastInfo());
    const QList<View*> columns = screen->forcastUIView()->subviews();
    ASSERT_EQ(columns.size(), 5);
    QStringList days;
    for (View* column : columns)
        days << static_cast<Label*>(column->subviews().first())->text();
    EXPECT_EQ(days, (QStringList{"星期日", "星期一", "星期二", "星期三", "星期四"}));
    // In each column, subview 0 is the weekday, 2 the weather and 3 the temperature.
    EXPECT_EQ(static_cast<Label*>(columns[0]->subviews()[2])->text(), screen->weatherForcastInfo()->weather[0]);
    EXPECT_EQ(static_cast<Label*>(columns[4]->subviews()[3])->text(), screen->weatherForcastInfo()->temp[4]);
}

class GalleryWeather : public WeatherScreenTest {};

TEST_F(GalleryWeather, FilledFromTheService)
{
    auto* screen = new WeatherViewController();
    UIDriver& ui = show(screen);
    screen->callBack();
    ASSERT_TRUE(ui.pumpUntil([&] { return screen->forcasTableView()->numberOfRowsInSection(0) == 5; }));
    ui.pump(100);
    ui.saveScreenshot(QStringLiteral("weather"));
    // The forecast in columns, as the screen would show it if anything built them.
    screen->buildForcastWeatherView(*screen->weatherForcastInfo());
    ui.pump(50);
    ui.saveScreenshot(QStringLiteral("weather_columns"));
}

TEST_F(WeatherScreenTest, CityWithoutANameAsksForCodeZeroAndFailuresKeepTheLabels)
{
    // A current city with a code but no name cannot be matched by name, and its code has no pinyin
    // match, so the lookup yields 0.
    AreaDetail nameless;
    nameless.code = QStringLiteral("nowhere");
    nameless.is_current = true;
    CurrenCityDBManager manager;
    manager.saveCity(nameless);
    manager.updateCurrentCityWithCode(nameless.code);
    auto* screen = new WeatherViewController();
    UIDriver& ui = show(screen);
    screen->callBack();
    EXPECT_EQ(screen->weatherCityCode(), 0u);
    ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("weather/sk")).size() == 1; }));
    ui.pump(100);
    // Code 0 is requested as is; the failed lookup leaves the city label empty and the forecast
    // table empty.
    EXPECT_EQ(requests(QStringLiteral("weather/sk"))[0].path, QStringLiteral("/data/sk/0.html"));
    EXPECT_TRUE(screen->textViewCity()->text().isEmpty());
    EXPECT_EQ(screen->forcasTableView()->numberOfRowsInSection(0), 0);
}

}  // namespace

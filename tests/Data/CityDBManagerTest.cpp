#include <gtest/gtest.h>

#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/Model/AreaList.h"
#include "Platform/Core/AppPaths.h"
#include "tests/support/TestSupport.h"

namespace {

QList<City> citiesOf(const AreaList& list)
{
    QList<City> out;
    for (const Country& country : list.countries) {
        for (const Province& province : country.provinces)
            out += province.cities;
    }
    return out;
}

TEST(CityDBManagerTest, AreaListRoundTripsInTableOrder)
{
    TestSupport::ScopedAppHome home;
    CityDBManager manager(QString::fromLatin1(CityDBManager::kTableName));
    {
        Database db;
        ASSERT_TRUE(db.open(AppPaths::documentFile(QStringLiteral("Local_DB_v5.db"))));
        Statement schema = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'cities'"));
        ASSERT_TRUE(schema.next());
        EXPECT_EQ(schema.text(0),
                  QStringLiteral("CREATE TABLE cities (CODE TEXT,NAME TEXT,STATUS INTEGER,WAP TEXT,"
                                 "DATA_SOURCE TEXT,PROVINCE_CODE TEXT,PROVINCE_NAME TEXT, COUNTRY_CODE TEXT, "
                                 "COUNTRY_NAME TEXT, HOT INTEGER, OFFERLEVEL INTEGER, PRIMARY KEY(CODE))"));
    }

    const auto reply = Json::parseObject(TestSupport::fixture(QStringLiteral("area_list.json")));
    ASSERT_TRUE(reply);
    QList<City> cities = citiesOf(AreaList::initWithDictionary(*reply));
    ASSERT_EQ(cities.size(), 4);
    cities[1].name = QStringLiteral("安\"临'%");
    cities[1].data_source = QStringLiteral("NAME");
    for (const City& city : cities)
        EXPECT_TRUE(manager.saveCity(city)) << city.code.toStdString();

    const QList<City> back = manager.getAllRecord();
    ASSERT_EQ(back.size(), cities.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        const City& a = cities[i];
        const City& b = back[i];
        EXPECT_EQ(b.code, a.code.isNull() ? QStringLiteral("") : a.code);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.status, a.status);
        EXPECT_EQ(b.wap, a.wap);
        EXPECT_EQ(b.data_source, a.data_source.isNull() ? QStringLiteral("") : a.data_source);
        EXPECT_EQ(b.provinceCode, a.provinceCode);
        EXPECT_EQ(b.provinceName, a.provinceName);
        EXPECT_EQ(b.countryCode, a.countryCode);
        EXPECT_EQ(b.countryName, a.countryName.isNull() ? QStringLiteral("") : a.countryName);
        EXPECT_EQ(b.hot, a.hot);
        EXPECT_EQ(b.offer_level, a.offer_level);
    }
}

TEST(CityDBManagerTest, RepeatedCodeAnswersNoUntilTheTableIsEmptiedOrDropped)
{
    TestSupport::ScopedAppHome home;
    CityDBManager manager(QStringLiteral("cities"));
    City city;
    city.code = QStringLiteral("rongzhou");
    city.name = QStringLiteral("嵘洲");
    ASSERT_TRUE(manager.saveCity(city));
    city.name = QStringLiteral("other");
    EXPECT_FALSE(manager.saveCity(city));
    EXPECT_EQ(manager.getAllRecord().value(0).name, QStringLiteral("嵘洲"));

    ASSERT_TRUE(manager.deleteAllRecord());
    EXPECT_TRUE(manager.saveCity(city));

    EXPECT_TRUE(manager.dropTable());
    EXPECT_TRUE(manager.getAllRecord().isEmpty());
    EXPECT_FALSE(manager.saveCity(city));  // no table until a manager is made again
    EXPECT_TRUE(CityDBManager(QStringLiteral("cities")).saveCity(city));
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"
#include "tests/support/TestSupport.h"

// A fresh installation whose current city holds the small static-data document of
// tests/fixtures/static_bus_data.json.
class StaticBusFixture : public ::testing::Test {
protected:
    static constexpr const char* kCity = "rz0571";

    void SetUp() override
    {
        DataContext::setCurrentCityCode(QString::fromLatin1(kCity));
        const QJsonObject doc
            = QJsonDocument::fromJson(TestSupport::fixture(QStringLiteral("static_bus_data.json"))).object();
        lines = doc.value(QLatin1String("result")).toObject().value(QLatin1String("line")).toArray();
        stations = doc.value(QLatin1String("result")).toObject().value(QLatin1String("station")).toArray();
        ASSERT_FALSE(lines.isEmpty());
    }
    void TearDown() override { DataContext::setCurrentCityCode(QString()); }

    // Imports the fixture with a fresh object, as the import thread does.
    void importFixture()
    {
        FMDBCityStaticBusData importer;
        ASSERT_TRUE(importer.insertAllLineStationData(lines));
        ASSERT_TRUE(importer.insertAllStationData(stations));
    }

    QString cityFile() const { return AppPaths::documentFile(QString::fromLatin1(kCity)); }

    // A plain connection of the test's own to the city file.
    Database raw() const
    {
        Database db;
        EXPECT_TRUE(db.open(cityFile()));
        return db;
    }

    // One value read straight from the file (a null text for NULL or no row).
    QString value(const QString& sql, const QString& bound = QString()) const
    {
        Database db = raw();
        Statement st = db.prepare(sql);
        if (st.parameterCount() > 0)
            st.bindAll({bound});
        return st.next() ? st.text(0) : QString();
    }

    TestSupport::ScopedAppHome home;
    QJsonArray lines;
    QJsonArray stations;
};

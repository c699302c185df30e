/*
 * Keeps the cities of the area list in one table of the shared local database, keyed by code. City
 * records become rows through one insert statement and its values, and rows become records again
 * through one static row reader. saveCity writes a single row, while saveCitiesOfAreaList flattens
 * a whole list and replaces the table inside one transaction.
 */
#include "Classes/Data/DB/CityDBManager.h"

CityDBManager::CityDBManager(const QString& tableName) : BaseDBManager(QString::fromLatin1(kLocalDBName), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (CODE TEXT,NAME TEXT,STATUS INTEGER,WAP TEXT,"
                                 u"DATA_SOURCE TEXT,PROVINCE_CODE TEXT,PROVINCE_NAME TEXT, COUNTRY_CODE TEXT, "
                                 u"COUNTRY_NAME TEXT, HOT INTEGER, OFFERLEVEL INTEGER, PRIMARY KEY(CODE))"));
}

bool CityDBManager::dropTable() const
{
    return dropTable(sqlText(u"drop table %@"));
}

// Static, so getAllRecord can pass it to queryList as a plain function pointer.
City CityDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    City city;
    city.code = text(row, u"CODE");
    city.name = text(row, u"NAME");
    city.status = intValue(row, u"STATUS");
    city.wap = text(row, u"WAP");
    city.data_source = text(row, u"DATA_SOURCE");
    city.provinceCode = text(row, u"PROVINCE_CODE");
    city.provinceName = text(row, u"PROVINCE_NAME");
    city.countryCode = text(row, u"COUNTRY_CODE");
    city.countryName = text(row, u"COUNTRY_NAME");
    city.hot = intValue(row, u"HOT");
    city.offer_level = intValue(row, u"OFFERLEVEL");
    return city;
}

QList<City> CityDBManager::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ "), {}, &CityDBManager::getSta2StaCollectionFromDBWith);
}

QString CityDBManager::insertStatement() const
{
    return sqlText(u"INSERT INTO %@ (CODE, NAME ,STATUS ,WAP,DATA_SOURCE,PROVINCE_CODE,PROVINCE_NAME,"
                   u"COUNTRY_CODE,COUNTRY_NAME,HOT, OFFERLEVEL) VALUES(?,?,?,?,?,?,?,?,?,?,?)");
}

SqlValues CityDBManager::insertValues(const City& city)
{
    // The values follow the eleven placeholders of insertStatement in the same order.
    return {city.code,         city.name,        city.status,      city.wap, city.data_source, city.provinceCode,
            city.provinceName, city.countryCode, city.countryName, city.hot, city.offer_level};
}

bool CityDBManager::saveCity(const City& city) const
{
    return exeSqlStmt(insertStatement(), insertValues(city));
}

bool CityDBManager::saveCitiesOfAreaList(const AreaList& list) const
{
    // Checked before anything is deleted, so a list with an unreadable entry never empties the
    // stored one.
    if (list.hasUnreadableEntry)
        return false;
    QList<City> cities;
    for (const Country& country : list.countries) {
        for (const Province& province : country.provinces)
            cities += province.cities;
    }
    // A list whose countries have no provinces, or whose provinces have no cities, is refused here
    // too, and the old table stays.
    if (cities.isEmpty())
        return false;
    runInTransaction([&](Database& db) {
        // If emptying fails, the lambda answers false and no city is written.
        if (!execute(db, sqlText(u"DELETE FROM %@ ")))
            return false;
        // A code listed twice keeps its first row, as one statement per city did.
        for (const City& city : std::as_const(cities))
            execute(db, insertStatement(), insertValues(city));
        return true;
    });
    return true;
}

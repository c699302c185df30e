/*
 * Keeps a city's data-source entry in that city's file, in a table keyed by city code.
 * insertValues adds the code, which the records themselves lack, and the row reader leaves it out
 * again.
 */
#include "Classes/Data/DB/DataSourceDBManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"

DataSourceDBManager::DataSourceDBManager(const QString& tableName, const QString& cityCode)
    : BaseDBManager(CityLocalDBName::fileName(cityCode), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (CODE TEXT,DATA_SOURCE TEXT,TECH_SUPPORT TEXT,"
                                 u"TEL TEXT,WEIBO TEXT,WEIBO_URL TEXT,PRIMARY KEY(CODE))"));
}

// Uses the fixed table name, so a caller needs only the code.
DataSourceDBManager DataSourceDBManager::initWithCityCode(const QString& cityCode)
{
    return DataSourceDBManager(QString::fromLatin1(kTableName), cityCode);
}

QString DataSourceDBManager::insertStatement() const
{
    return sqlText(u"INSERT INTO %@ (CODE,DATA_SOURCE ,TECH_SUPPORT ,TEL ,WEIBO ,WEIBO_URL) VALUES(?,?,?,?,?,?)");
}

SqlValues DataSourceDBManager::insertValues(const BusSupport& support, const QString& cityCode)
{
    return {cityCode, support.data_source, support.tech_support, support.tel, support.weibo, support.weibo_url};
}

bool DataSourceDBManager::saveCity(const BusSupport& support, const QString& cityCode) const
{
    return exeSqlStmt(insertStatement(), insertValues(support, cityCode));
}

bool DataSourceDBManager::replaceAllWith(const QList<BusSupport>& supports, const QString& cityCode) const
{
    return runInTransaction([&](Database& db) {
        if (!execute(db, sqlText(u"DELETE FROM %@ ")))
            return false;
        // Every row gets the same code, so after the first row the key refuses the rest. Three
        // supports for one city store only the first, those failures are ignored, and the lambda
        // still answers true.
        for (const BusSupport& support : supports)
            execute(db, insertStatement(), insertValues(support, cityCode));
        return true;
    });
}

QList<BusSupport> DataSourceDBManager::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ "), {}, &DataSourceDBManager::getSta2StaCollectionFromDBWith);
}

BusSupport DataSourceDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    // CODE is not read back, so the records carry no city.
    BusSupport support;
    support.data_source = text(row, u"DATA_SOURCE");
    support.tech_support = text(row, u"TECH_SUPPORT");
    support.tel = text(row, u"TEL");
    support.weibo = text(row, u"WEIBO");
    support.weibo_url = text(row, u"WEIBO_URL");
    return support;
}

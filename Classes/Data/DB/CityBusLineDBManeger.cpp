/*
 * Opens the file named dbName plus ".db" and creates its name-and-time table when missing.
 */
#include "Classes/Data/DB/CityBusLineDBManeger.h"

CityBusLineDBManeger::CityBusLineDBManeger(const QString& tableName, const QString& dbName)
    : BaseDBManager(dbName + QStringLiteral(".db"), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (NAME TEXT PRIMARY KEY, TIME TEXT)"));
}

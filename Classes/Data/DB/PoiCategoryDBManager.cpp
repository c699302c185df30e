#include "Classes/Data/DB/PoiCategoryDBManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"

PoiCategoryDBManager::PoiCategoryDBManager(const QString& cityCode)
    : BaseDBManager(CityLocalDBName::fileName(cityCode), QString::fromLatin1(kTableName))
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (CODE T TEXT PRIMARY KEY,NAME TEXT)"));
}

bool PoiCategoryDBManager::savePoiCategory(const BaseArea& category) const
{
    return exeSqlStmt(sqlText(u"INSERT INTO %@ (CODE, NAME) VALUES(?,?)"), {category.code, category.name});
}

QList<BaseArea> PoiCategoryDBManager::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ "), {}, &PoiCategoryDBManager::getSta2StaCollectionFromDBWith);
}

BaseArea PoiCategoryDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    BaseArea category;
    category.code = text(row, u"CODE");
    category.name = text(row, u"NAME");
    return category;
}

/*
 * Holds one city's place categories keyed by CODE, in the file named for the city code passed in
 * rather than for the current city. Whole-list refills go through replaceAllWith; single inserts
 * use the same text through insertStatement.
 */
#include "Classes/Data/DB/PoiCategoryDBManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"

PoiCategoryDBManager::PoiCategoryDBManager(const QString& cityCode)
    : BaseDBManager(CityLocalDBName::fileName(cityCode), QString::fromLatin1(kTableName))
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (CODE T TEXT PRIMARY KEY,NAME TEXT)"));
}

bool PoiCategoryDBManager::savePoiCategory(const BaseArea& category) const
{
    // Runs on the manager's own connection, outside any transaction.
    return exeSqlStmt(insertStatement(), {category.code, category.name});
}

QString PoiCategoryDBManager::insertStatement() const
{
    return sqlText(u"INSERT INTO %@ (CODE, NAME) VALUES(?,?)");
}

bool PoiCategoryDBManager::replaceAllWith(const QList<BaseArea>& categories) const
{
    return runInTransaction([&](Database& db) {
        // Only a failed delete makes the transaction fail; the results of the inserts below are
        // ignored.
        if (!execute(db, sqlText(u"DELETE FROM %@ ")))
            return false;
        for (const BaseArea& category : categories)
            execute(db, insertStatement(), {category.code, category.name});
        return true;
    });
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

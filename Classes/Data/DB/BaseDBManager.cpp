/*
 * Runs single statements on a borrowed connection. The deletes build their text with sqlText, so a
 * field name that is not a plain identifier gives an empty text, which returns false.
 */
#include "Classes/Data/DB/BaseDBManager.h"

bool BaseDBManager::exeSqlStmt(const QString& statement, const SqlValues& values) const
{
    Connection db = openContactDB();
    return db && execute(*db, statement, values);
}

bool BaseDBManager::deleteRecordWithID(int recordId, const QString& fieldName) const
{
    return exeSqlStmt(sqlText(u"DELETE FROM %@ where %@=?", {fieldName}), {recordId});
}

bool BaseDBManager::deleteRecordWithKeyword(const QString& keyword, const QString& fieldName) const
{
    return exeSqlStmt(sqlText(u"DELETE FROM %@ where %@=?", {fieldName}), {keyword});
}

bool BaseDBManager::deleteRecordWithKeyword(const QString& keyword) const
{
    return deleteRecordWithKeyword(keyword, QStringLiteral("NAME"));
}

bool BaseDBManager::deleteAllRecord() const
{
    // With no WHERE clause, every row of the table is removed.
    return exeSqlStmt(sqlText(u"DELETE FROM %@ "));
}

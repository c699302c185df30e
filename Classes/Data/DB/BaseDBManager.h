#pragma once

#include <QString>

#include "Classes/Data/DB/BaseDatabaseUtils.h"

// The base every table manager derives from (see BaseDatabaseUtils for how one is written):
// running one statement and the deletes every table offers.
class BaseDBManager : public BaseDatabaseUtils {
public:
    // true only when the file opened and the statement ran without error.
    bool exeSqlStmt(const QString& statement, const SqlValues& values = {}) const;

    // Rows whose column `fieldName` holds the value. The column name must be a plain
    // identifier of the table; any other answers false and deletes nothing.
    bool deleteRecordWithID(int recordId, const QString& fieldName) const;
    bool deleteRecordWithKeyword(const QString& keyword, const QString& fieldName) const;
    // By the column NAME.
    bool deleteRecordWithKeyword(const QString& keyword) const;
    bool deleteAllRecord() const;

protected:
    using BaseDatabaseUtils::BaseDatabaseUtils;
};

#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/LineCollection.h"

// Favourite lines as older versions kept them, per city. Only the launch's migration still
// reads them; the other operations are kept for files written by those versions.
class LineCollectionDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "line_collection";

    explicit LineCollectionDBManager(const QString& tableName);

    // Table order.
    QList<LineCollection> getAllRecord() const;
    bool saveToDBIfSuccess(const LineCollection& line) const;

    // The first row of a query on this table; an empty record (no name) when there is none.
    LineCollection getRecordBySql(const QString& sql, const SqlValues& values = {}) const;
    LineCollection getRecordByLid(int lid, int sid) const;
    bool isCollectedByLid(int lid, int sid) const;
    bool deleteRecordWithLid(int lid, int sid) const;

private:
    static LineCollection getLineCollectionFromDBWithStatment(const Statement& row);
};

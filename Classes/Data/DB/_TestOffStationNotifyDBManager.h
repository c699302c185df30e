#pragma once

#include <QList>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/_OffStationTestModel.h"

// The off-station reminder's field log in the shared local database. One line, city and
// off-station keeps at most one correct and one wrong row.
class _TestOffStationNotifyDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "_test_offstation_v3";

    // Creates the table when missing.
    _TestOffStationNotifyDBManager();

    // false for a row whose key (line, city, off-station, correctness) is already stored.
    bool save(const _OffStationTestModel& record) const;
    // Table order; empty when the file or the statement fails.
    QList<_OffStationTestModel> getAllRecord() const;

private:
    static _OffStationTestModel getSta2StaCollectionFromDBWith(const Statement& row);
};

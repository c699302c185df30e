#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/BaseHistoryItem.h"

// Searched names with the time of the last search, in the per-city file of the city current when
// the manager is made. Nothing in the app makes one today; the user database keeps the histories.
class HistoryDBManger : public BaseDBManager {
public:
    explicit HistoryDBManger(const QString& tableName);

    // Latest first.
    QList<BaseHistoryItem> getAllRecord() const;
    // A new name, or the time of one saved already refreshed.
    bool saveToDBIfSuccess(const QString& name) const;
    bool update(const QString& name) const;

private:
    static BaseHistoryItem getSta2StaCollectionFromDBWith(const Statement& row);
};

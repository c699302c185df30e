#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/BaseArea.h"

// The place categories of a city's start-up reply, in that city's file.
class PoiCategoryDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "poi_category";

    explicit PoiCategoryDBManager(const QString& cityCode);

    // false when the code is stored already; callers empty the table before refilling it.
    bool savePoiCategory(const BaseArea& category) const;
    // The table becomes `categories` (an empty list empties it), in one transaction: one sync
    // of the file for the whole list, and the stored list stays whole when it fails. A code
    // listed twice keeps its first row.
    bool replaceAllWith(const QList<BaseArea>& categories) const;
    // Table order.
    QList<BaseArea> getAllRecord() const;

private:
    QString insertStatement() const;
    static BaseArea getSta2StaCollectionFromDBWith(const Statement& row);
};

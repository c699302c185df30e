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
    // Table order.
    QList<BaseArea> getAllRecord() const;

private:
    static BaseArea getSta2StaCollectionFromDBWith(const Statement& row);
};

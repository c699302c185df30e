#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/CustomPoi.h"

// The rider's own hub points (home, work, school, another place) of the city current when the
// manager is made, in that city's file.
class CustomPOIManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "custom_poi";

    explicit CustomPOIManager(const QString& tableName);

    bool insert(const CustomPoi& poi) const;
    // false without an old name.
    bool updateWithNewValue(const QString& newName, const QString& oldName) const;
    bool deleteByName(const QString& name) const;
    // Rows with a name and a type above 0, in table order.
    QList<CustomPoi> getAllData() const;

    // The column names.
    static QString fileName();
    static QString fileType();
};

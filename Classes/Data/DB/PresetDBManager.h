#pragma once

#include <QString>
#include <QStringList>

#include "Classes/Data/DB/BaseDBManager.h"

// Names with their pinyin from a preset file ("_" before the file's name). Nothing in the app
// makes one today; it is kept for the preset files of older versions.
class PresetDBManager : public BaseDBManager {
public:
    static constexpr const char* kPresetDBName = "Preset_DB_v1.db";
    static constexpr const char* kNameField = "name";

    PresetDBManager(const QString& tableName, const QString& dbName);
    static PresetDBManager initWithTableName(const QString& tableName);

    // The names that contain the keyword, as typed (LIKE, bound).
    QStringList getNamesByKeyword(const QString& keyword) const;
    // One column of every row; ordered by line number when `order`.
    QStringList getAllRecordByField(const QString& field, bool order) const;
    QStringList getAllRecordByField(const QString& field) const;
    // The preset is read-only.
    bool saveData(const QString& name) const;

private:
    static QString firstColumn(const Statement& row);
};

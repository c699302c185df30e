#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/Bg_Logo.h"

// The start screen's downloaded pictures, one table per kind, in the shared local database.
class StartScreenDBManager : public BaseDBManager {
public:
    static constexpr const char* kBgTableName = "start_screen_bg_v2";
    static constexpr const char* kLogoTableName = "start_screen_logo_v2";
    static constexpr const char* kIdField = "_ID";

    // 1 the backgrounds, 2 the logos; any other type has no table and every operation fails.
    static StartScreenDBManager initWithType(int type);
    static StartScreenDBManager initWithBG();
    static StartScreenDBManager initWithLOGO();

    // Newest id first.
    QList<Bg_Logo> getAllRecord() const;
    // Stores the picture's row; a row of the same id is rewritten (its picture was fetched
    // again). PATH is the file's name in the documents folder.
    bool saveBglogo(const Bg_Logo& picture, const QString& copyright) const;

private:
    explicit StartScreenDBManager(const QString& tableName);
    static Bg_Logo getSta2StaCollectionFromDBWith(const Statement& row);
};

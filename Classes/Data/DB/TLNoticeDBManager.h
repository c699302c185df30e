#pragma once

#include <QList>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/TLNotice.h"

// The notices of the city current when the manager is made, in that city's file.
class TLNoticeDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "notice";

    TLNoticeDBManager();

    // false when the notice is stored already (the stored one stays as it was) or has no id.
    bool saveNotice(const TLNotice& notice) const;
    // Each notice as saveNotice saves it, all in one transaction (one sync of the file); one
    // without an id is skipped.
    bool saveNotices(const QList<TLNotice>& notices) const;
    // The stored notices replaced by these, in one transaction: a stop half-way leaves the old
    // ones.
    bool replaceAllWith(const QList<TLNotice>& notices) const;
    // Newest id first.
    QList<TLNotice> getAllRecord() const;

private:
    void insertAll(Database& db, const QList<TLNotice>& notices) const;
    QString insertStatement() const;
    static SqlValues insertValues(const TLNotice& notice);
    static TLNotice getSta2StaCollectionFromDBWith(const Statement& row);
};

#include "Classes/App/LocalTablesMigration.h"

#include "Classes/App/LaunchRules.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/DB/LineCollectionDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/UserDefaults.h"

namespace LocalTablesMigration {

namespace {

// false when the city table could not be rebuilt: it is still in the old layout.
bool rebuildTables()
{
    CityDBManager(QString::fromLatin1(CityDBManager::kTableName)).dropTable();
    const bool rebuilt = CurrenCityDBManager().updataTabel();
    FMDBUserData().dropLineAndStationHistoryTable();
    return rebuilt;
}

// Older versions kept favourite lines per city file and trusted the stored checksums.
QString blankChecksumsAndMoveFavourites()
{
    const CurrenCityDBManager cities;
    for (const AreaDetail& city : cities.getAllRecord())
        cities.updateCurrentCityWithCity(city);

    const std::optional<AreaDetail> current = cities.getRecord();
    if (!current)
        return QString();
    DataContext::setCurrentCityCode(current->code);
    const QList<LineCollection> old
        = LineCollectionDBManager(QString::fromLatin1(LineCollectionDBManager::kTableName)).getAllRecord();
    if (!old.isEmpty()) {
        FMDBUserData userData;
        for (const LineCollection& line : old)
            userData.saveLineCollectionWithLineName(line.name, line.lineId, line.toSta);
    }
    return current->code;
}

}  // namespace

QString run()
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QString::fromLatin1(kBusDBVersionKey);
    QString currentCode;
    switch (LaunchRules::migrationFor(defaults.integerForKey(key))) {
    case LaunchRules::Migration::RebuildTables:
        // The file failed: the old table is kept whole, and the version stays, so the next
        // launch tries again. Until then the table is read and written in the old layout.
        if (!rebuildTables())
            return currentCode;
        break;
    case LaunchRules::Migration::BlankChecksumsAndMoveFavourites:
        currentCode = blankChecksumsAndMoveFavourites();
        break;
    case LaunchRules::Migration::None: break;
    }
    defaults.setInteger(key, LaunchRules::kCurrentLayout);
    defaults.synchronize();
    return currentCode;
}

}  // namespace LocalTablesMigration

/*
 * Carries out the launch's repairs of local files through LocalFileCheck. The shared files are
 * checked by name in the documents folder. The current city's files are checked and set aside when
 * damaged, and its data counts as present only when the static file is sound and holds at least
 * one line. When the data is absent, the city's stored record is rewritten so that the handshake
 * fetches it again.
 */
#include "Classes/App/LocalFilesRepair.h"

#include "Classes/Data/DB/BaseDatabaseUtils.h"
#include "Classes/Data/DB/CityLocalDBName.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/DB/LocalFileCheck.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"

namespace LocalFilesRepair {

namespace {

QString localDB()
{
    return QString::fromLatin1(BaseDatabaseUtils::kLocalDBName);
}

QString userData()
{
    return QString::fromLatin1(FMDBUserData::kDBName);
}

bool hasLines(const QString& path)
{
    Database db;
    if (!db.open(path))
        return false;
    // A file that cannot be opened and an empty t_line both count as no lines.
    Statement count = db.prepare(QStringLiteral("SELECT count(*) FROM t_line"));
    return count.next() && count.int64Value(0) > 0;
}

}  // namespace

bool canWriteData()
{
    return LocalFileCheck::canWriteDocuments({localDB(), userData()});
}

void setAsideDamagedSharedFiles()
{
    for (const QString& name : {localDB(), userData()})
        LocalFileCheck::setAsideWhenDamaged(AppPaths::documentFile(name));
}

bool readyCityFiles(const AreaDetail& city)
{
    // A code that is not a safe file token is never turned into a path: nothing is touched and the
    // city counts as not absent.
    if (!AppPaths::isSafeFileToken(city.code))
        return false;
    LocalFileCheck::setAsideWhenDamaged(AppPaths::documentFile(CityLocalDBName::fileName(city.code)));

    const QString staticFile = AppPaths::documentFile(city.code);
    const LocalFileCheck::State state = LocalFileCheck::check(
        staticFile,
        {QString::fromLatin1(FMDBCityStaticBusData::t_line), QString::fromLatin1(FMDBCityStaticBusData::t_lineStation),
         QString::fromLatin1(FMDBCityStaticBusData::t_station)});
    // An unreachable file is left alone and reported as not absent.
    if (state == LocalFileCheck::State::Unreachable)
        return false;
    if (state == LocalFileCheck::State::Damaged)
        LocalFileCheck::moveAside(staticFile);
    // An import stores the checksum only once it has stored lines: with none the data is absent.
    const bool absent = state != LocalFileCheck::State::Sound || !hasLines(staticFile);
    if (absent && !city.static_data_md5.trimmed().isEmpty())
        CurrenCityDBManager().updateCurrentCityWithCity(city);
    return absent;
}

}  // namespace LocalFilesRepair

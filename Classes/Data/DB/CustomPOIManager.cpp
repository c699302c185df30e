/*
 * Stores the rider's custom points as a name and an integer type in the file of the city that is
 * current when the manager is made. fileName and fileType supply the column names.
 */
#include "Classes/Data/DB/CustomPOIManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"

CustomPOIManager::CustomPOIManager(const QString& tableName)
    : BaseDBManager(CityLocalDBName::forCurrentCity(), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (%@ TEXT, %@ INTEGER)", {fileName(), fileType()}));
}

QString CustomPOIManager::fileName()
{
    return QStringLiteral("name");
}

QString CustomPOIManager::fileType()
{
    return QStringLiteral("type");
}

bool CustomPOIManager::insert(const CustomPoi& poi) const
{
    return exeSqlStmt(sqlText(u"INSERT INTO %@ (%@, %@) VALUES (?,?)", {fileName(), fileType()}),
                      {poi.name(), static_cast<qint64>(poi.type)});
}

bool CustomPOIManager::updateWithNewValue(const QString& newName, const QString& oldName) const
{
    // Only a null old name is refused; an empty one still runs the update, which then renames the
    // rows whose name is "".
    if (oldName.isNull())
        return false;
    // Every row with the old name is renamed, not just the first.
    return exeSqlStmt(sqlText(u"update %@ set %@ = ? where %@ = ?", {fileName(), fileName()}), {newName, oldName});
}

bool CustomPOIManager::deleteByName(const QString& name) const
{
    return exeSqlStmt(sqlText(u"delete from %@ where %@ = ?", {fileName()}), {name});
}

QList<CustomPoi> CustomPOIManager::getAllData() const
{
    const QString name = fileName();
    const QString type = fileType();
    // The type is checked as stored, before it becomes the record's unsigned type.
    const auto rows
        = queryList(sqlText(u"SELECT * from %@"), {}, [&](const Statement& row) -> std::optional<CustomPoi> {
              const QString poiName = text(row, name);
              // Read as 64 bits so the sign can be checked: a stored -1 cast straight to unsigned
              // would become a large positive type, but here it is dropped.
              const qint64 poiType = row.int64Value(type);
              if (poiName.isEmpty() || poiType <= 0)
                  return std::nullopt;
              return CustomPoi::initWithName(poiName, static_cast<unsigned>(poiType));
          });
    QList<CustomPoi> pois;
    // Rows the reader refused come back empty and are left out, so the list can be shorter than
    // the table.
    for (const std::optional<CustomPoi>& poi : rows) {
        if (poi)
            pois.append(*poi);
    }
    return pois;
}

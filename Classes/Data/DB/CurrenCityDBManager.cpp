/*
 * Maps AreaDetail records to rows of one city-configuration table and back. insertValues and the
 * update flatten the position and the taxi telephones into single texts, and the row reader splits
 * them again when rows are read. The layout version is read from user defaults once, at
 * construction, and decides both whether REAL_NAME is read and whether updataTabel rebuilds the
 * table. Only the IS_CURRENT flag marks the current city, and getRecord finds it by scanning every
 * row.
 */
#include "Classes/Data/DB/CurrenCityDBManager.h"

#include "Platform/Core/UserDefaults.h"

// The version is read only here, so a manager keeps the version it started with for its whole
// life.
CurrenCityDBManager::CurrenCityDBManager()
    : BaseDBManager(QString::fromLatin1(kLocalDBName), QString::fromLatin1(kTableName)),
      _db_version(UserDefaults::standard().integerForKey(QString::fromLatin1(kBusDBVersionKey)))
{
    createTable();
}

QString CurrenCityDBManager::createStatement() const
{
    return sqlText(u"CREATE TABLE IF NOT EXISTS %@ (CODE TEXT,NAME TEXT,POS TEXT,STATUS INTEGER,"
                   u"OFFER_LEVEL INTEGER,STATIC_DATA_MD5 TEXT, API_URL TEXT, AUTH TEXT,ACCESS_LEVEL INTEGER,"
                   u"WAP TEXT,TAXI_TEL TEXT,IS_CURRENT INTEGER, REAL_NAME TEXT, PRIMARY KEY(CODE))");
}

QString CurrenCityDBManager::insertStatement() const
{
    return sqlText(u"INSERT INTO %@ (CODE,NAME,POS,STATUS,OFFER_LEVEL,STATIC_DATA_MD5, API_URL ,AUTH,"
                   u"ACCESS_LEVEL,WAP,TAXI_TEL,IS_CURRENT,REAL_NAME) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
}

SqlValues CurrenCityDBManager::insertValues(const AreaDetail& city)
{
    // The order must match the thirteen placeholders of insertStatement, and is_current is stored
    // as 1 or 0.
    return {city.code,
            city.name,
            posWithCity(city),
            city.status,
            city.offer_level,
            QStringLiteral("  "),
            city.api.url,
            city.api.auth,
            city.api.access_level,
            city.wap,
            taxiTelWithCity(city),
            city.is_current ? 1 : 0,
            city.realCityName};
}

bool CurrenCityDBManager::createTable() const
{
    return createTableIfSuccess(createStatement());
}

AreaDetail CurrenCityDBManager::getSta2StaCollectionFromDBWith(const Statement& row) const
{
    AreaDetail city;
    city.code = text(row, u"CODE");
    city.name = text(row, u"NAME");
    // POS is split back on the comma: "116.4,39.9" gives two texts, and the fallback "0,0" gives
    // ["0","0"].
    city.pos = text(row, u"POS").split(QLatin1Char(','));
    city.status = intValue(row, u"STATUS");
    city.offer_level = intValue(row, u"OFFER_LEVEL");
    city.static_data_md5 = text(row, u"STATIC_DATA_MD5");
    city.api.url = text(row, u"API_URL");
    city.api.auth = text(row, u"AUTH");
    city.api.access_level = intValue(row, u"ACCESS_LEVEL");
    city.wap = text(row, u"WAP");
    // TAXI_TEL holds the telephones joined without a separator, so they come back as one entry:
    // "110" and "120" read back as a single "110120".
    TaxiSupport taxi;
    taxi.tel = text(row, u"TAXI_TEL");
    city.taxi = {taxi};
    city.is_current = intValue(row, u"IS_CURRENT") != 0;
    if (_db_version > 1)
        city.realCityName = text(row, u"REAL_NAME");
    return city;
}

QList<AreaDetail> CurrenCityDBManager::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ "), {},
                     [this](const Statement& row) { return getSta2StaCollectionFromDBWith(row); });
}

std::optional<AreaDetail> CurrenCityDBManager::getRecord() const
{
    for (const AreaDetail& city : getAllRecord()) {
        if (city.is_current)
            return city;
    }
    return std::nullopt;
}

std::optional<QStringList> CurrenCityDBManager::getCurrentCityCenterPos() const
{
    // Empty when no row is flagged; a city stored with the fallback position answers ["0","0"].
    const std::optional<AreaDetail> city = getRecord();
    if (!city)
        return std::nullopt;
    return city->pos;
}

std::optional<AreaDetail> CurrenCityDBManager::getRecordWithCityCode(const QString& code) const
{
    return queryOne(sqlText(u"SELECT * from %@ WHERE CODE = ?"), {code},
                    [this](const Statement& row) { return getSta2StaCollectionFromDBWith(row); });
}

bool CurrenCityDBManager::saveCity(const AreaDetail& city) const
{
    return exeSqlStmt(insertStatement(), insertValues(city));
}

bool CurrenCityDBManager::updateCurrentCityWithCity(const AreaDetail& city, const QString& md5) const
{
    // Every column except CODE and IS_CURRENT is rewritten, with the code bound last for the WHERE
    // clause; a code without a row changes nothing.
    return exeSqlStmt(sqlText(u"UPDATE %@ SET NAME = ? ,POS = ? ,STATUS = ? ,OFFER_LEVEL = ? ,"
                              u"STATIC_DATA_MD5 = ? , API_URL = ? ,AUTH = ?,ACCESS_LEVEL = ? ,WAP = ?,"
                              u"TAXI_TEL= ?, REAL_NAME = ? WHERE CODE = ?"),
                      {city.name, posWithCity(city), city.status, city.offer_level, md5, city.api.url, city.api.auth,
                       city.api.access_level, city.wap, taxiTelWithCity(city), city.realCityName, city.code});
}

bool CurrenCityDBManager::updateCurrentCityWithCity(const AreaDetail& city) const
{
    return updateCurrentCityWithCity(city, QStringLiteral(""));
}

// The comparison gives 1 or 0 for each row: with rows A, B and C and the code B, B becomes 1 and A
// and C become 0.
bool CurrenCityDBManager::updateCurrentCityWithCode(const QString& code) const
{
    // One statement clears every other row and marks this one, so no city is ever left current
    // beside it and there is no clearing loop that a failing statement could keep spinning.
    return exeSqlStmt(sqlText(u"UPDATE %@ SET IS_CURRENT = (CODE = ?)"), {code});
}

bool CurrenCityDBManager::updataTabel() const
{
    // From layout 2 on, the table already has REAL_NAME, so nothing is rebuilt and the answer is
    // true.
    if (_db_version > 1)
        return true;
    // Read, drop, re-create and write back on one connection in one transaction. A row that
    // cannot be written back (a code stored twice in an old table without a key) is lost, as a
    // row-by-row rebuild loses it, and the others are kept; when the file itself fails, the old
    // table comes back whole and the caller tries again later.
    return runInTransaction(
        [this](Database& db) {
            // The rows are held in memory before the drop. At this version the reader skips
            // REAL_NAME, so the rows written back carry no real name read from the table.
            const auto cities = tryQuery(db, sqlText(u"SELECT * from %@ "), {},
                                         [this](const Statement& row) { return getSta2StaCollectionFromDBWith(row); });
            if (!cities || !execute(db, sqlText(u"drop table %@")) || !execute(db, createStatement()))
                return false;
            for (const AreaDetail& city : *cities) {
                // A failed insert is passed over only when it broke a constraint and the
                // transaction is still open; any other failure ends the rebuild with false.
                if (!execute(db, insertStatement(), insertValues(city))
                    && !(db.lastErrorIsConstraint() && db.inTransaction()))
                    return false;
            }
            return true;
        },
        true);
}

QString CurrenCityDBManager::posWithCity(const AreaDetail& city)
{
    // Any count other than two, including none, stores the fallback "0,0".
    if (city.pos.size() != 2)
        return QStringLiteral("0,0");
    return city.pos.at(0) + QLatin1Char(',') + city.pos.at(1);
}

QString CurrenCityDBManager::taxiTelWithCity(const AreaDetail& city)
{
    // Starts from the empty text, so a city without taxi entries stores "".
    QString tel = QStringLiteral("");
    for (const TaxiSupport& taxi : city.taxi)
        tel += taxi.tel;
    return tel;
}

#include "Classes/App/StaticDataImport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QMutex>
#include <QMutexLocker>

#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/Json.h"

namespace StaticDataImport {

namespace {
QMutex& importMutex()
{
    static QMutex mutex;
    return mutex;
}
}  // namespace

Outcome importBody(const QByteArray& body, const QString& cityCode)
{
    return importBody(body, cityCode, [] { return true; });
}

Outcome importBody(const QByteArray& body, const QString& cityCode, const std::function<bool()>& stillWanted)
{
    const std::optional<QJsonObject> reply = Json::parseObject(body);
    if (!reply || Json::intValue(*reply, QLatin1StringView("success")) != 1)
        return Outcome::NotComplete;
    const QJsonObject result = Json::object(*reply, QLatin1StringView("result"));
    const QJsonArray lines = Json::array(result, QLatin1StringView("line"));
    const QJsonArray stations = Json::array(result, QLatin1StringView("station"));
    if (lines.isEmpty() && stations.isEmpty())
        return Outcome::NothingToImport;

    QMutexLocker lock(&importMutex());
    if (stillWanted && !stillWanted())
        return Outcome::NotComplete;
    FMDBCityStaticBusData staticData;
    // The object opens the file of the city current now; another city's lines must never go
    // into it.
    if (!staticData.isOpen() || QFileInfo(staticData.dbFile().path()).fileName() != cityCode)
        return Outcome::NotComplete;
    const bool linesStored = staticData.insertAllLineStationData(lines);
    const bool stationsStored = staticData.insertAllStationData(stations);
    return linesStored && stationsStored && staticData.isHaveData() ? Outcome::Complete : Outcome::NotComplete;
}

}  // namespace StaticDataImport

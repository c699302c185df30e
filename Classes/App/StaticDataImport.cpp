#include "Classes/App/StaticDataImport.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/StaticDataDocument.h"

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
    // The bytes as they came: a body that is not strict JSON in UTF-8 is no document. The
    // groups are parsed one at a time as they are stored, never the whole body at once.
    const std::optional<StaticDataDocument> document = StaticDataDocument::fromJson(body);
    if (!document || document->success() != 1)
        return Outcome::NotComplete;
    const StaticDataGroups& lines = document->lines();
    const StaticDataGroups& stations = document->stations();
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
    return staticData.insertAllData(lines, stations) && staticData.isHaveData() ? Outcome::Complete
                                                                                : Outcome::NotComplete;
}

}  // namespace StaticDataImport

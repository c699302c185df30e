/*
 * Builds the per-city database file name from a city code and answers the empty name for any code
 * that is not a plain file token.
 */
#include "Classes/Data/DB/CityLocalDBName.h"

#include "Classes/Data/DB/BaseDatabaseUtils.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"

namespace CityLocalDBName {

QString fileName(const QString& cityCode)
{
    if (!AppPaths::isSafeFileToken(cityCode))
        return {};
    return cityCode + QString::fromLatin1(BaseDatabaseUtils::kLocalDBName) + QStringLiteral(".db");
}

QString forCurrentCity()
{
    // Reads the current code at each call.
    return fileName(DataContext::currentCityCode());
}

}  // namespace CityLocalDBName

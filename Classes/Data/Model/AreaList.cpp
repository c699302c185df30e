#include "Classes/Data/Model/AreaList.h"

#include "Classes/Data/Json.h"

AreaList AreaList::initWithDictionary(const QJsonObject& dictionary)
{
    AreaList list;
    list.valid_md5 = Json::text(dictionary, QLatin1StringView("valid_md5"));
    list.countries = Json::records<Country>(dictionary, QLatin1StringView("country"));
    return list;
}

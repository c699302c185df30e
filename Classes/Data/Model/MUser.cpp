/*
 * Reads the rider's account id and type from the first-run reply.
 */
#include "Classes/Data/Model/MUser.h"

#include "Classes/Data/Json.h"

MUser MUser::initWithDictionary(const QJsonObject& dictionary)
{
    MUser user;
    user._id = Json::intValue(dictionary, QLatin1StringView("id"));
    user.type = Json::text(dictionary, QLatin1StringView("type"));
    return user;
}

/*
 * Turns the first launch's handshake reply into a StartFirst. A reply whose successOf is 0 gives
 * none; otherwise the common start-up fields and the user record are read from "result".
 */
#include "Classes/Data/Model/StartFirst.h"

#include "Classes/Data/Json.h"

std::optional<StartFirst> StartFirst::initWithDictionary(const QJsonObject& reply)
{
    if (successOf(reply) == 0)
        return std::nullopt;
    const QJsonObject result = Json::object(reply, QLatin1StringView("result"));
    StartFirst first;
    // The base part is filled first; the user record is read from "result", not from the top-level
    // reply.
    first.readStartUp(result);
    first.muser = MUser::initWithDictionary(Json::object(result, QLatin1StringView("muser")));
    return first;
}

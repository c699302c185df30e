#include "Classes/App/ReplyCheck.h"

#include "Classes/Data/Json.h"

namespace ReplyCheck {

std::optional<QJsonObject> successfulReply(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = Json::parseObject(request.responseString.toUtf8());
    if (!reply || Json::intValue(*reply, QLatin1StringView("success")) == 0)
        return std::nullopt;
    return reply;
}

QJsonObject payload(const QJsonObject& reply)
{
    return Json::has(reply, QLatin1StringView("result")) ? Json::object(reply, QLatin1StringView("result")) : reply;
}

}  // namespace ReplyCheck

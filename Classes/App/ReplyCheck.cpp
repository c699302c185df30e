#include "Classes/App/ReplyCheck.h"

#include "Classes/Data/BaseModel.h"
#include "Classes/Data/Json.h"

std::optional<QJsonObject> ReplyCheck::replyObject(const QString& body)
{
    return Json::parseObject(body.toUtf8());
}

bool ReplyCheck::isSuccess(const QString& body)
{
    const auto reply = replyObject(body);
    return reply && isSuccess(*reply);
}

bool ReplyCheck::isSuccess(const QJsonObject& reply)
{
    return BaseModel::successOf(reply) != 0;
}

QJsonObject ReplyCheck::payloadOf(const QJsonObject& reply)
{
    const QLatin1StringView key("result");
    if (!Json::has(reply, key))
        return reply;
    return Json::object(reply, key);
}

#include "Classes/App/ReplyCheck.h"

#include "Classes/Data/BaseModel.h"
#include "Classes/Data/Json.h"
#include "Platform/Net/HttpText.h"

std::optional<QJsonObject> ReplyCheck::replyObject(const QString& body)
{
    return Json::parseObject(body.toUtf8());
}

std::optional<QJsonObject> ReplyCheck::replyObject(const NetworkRequest& request)
{
    const QByteArray charset = HttpText::charsetOf(request.contentType);
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8")
        return Json::parseObject(request.responseData);
    return replyObject(request.responseString);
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

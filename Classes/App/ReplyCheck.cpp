/*
 * Turns a server reply into a JSON object and judges it by its "success" field. For line screens,
 * when the bytes are UTF-8, buses and stations are read straight from them.
 */
#include "Classes/App/ReplyCheck.h"

#include "Classes/Data/BaseModel.h"
#include "Classes/Data/Json.h"
#include "Platform/Net/HttpText.h"

std::optional<QJsonObject> ReplyCheck::replyObject(const QString& body)
{
    return Json::parseObject(body.toUtf8());
}

namespace {

// JSON travels as UTF-8: its bytes are read as they came unless the reply names another charset.
bool readsBytes(const NetworkRequest& request)
{
    const QByteArray charset = HttpText::charsetOf(request.contentType);
    // The comparison is exact on the text charsetOf returns. For example, "utf-8" reads the raw
    // bytes, while "gbk" goes through responseString.
    return charset.isEmpty() || charset == "utf-8" || charset == "utf8";
}

}  // namespace

std::optional<QJsonObject> ReplyCheck::replyObject(const NetworkRequest& request)
{
    if (readsBytes(request))
        return Json::parseObject(request.responseData);
    // Falls back to the decoded text, which replyObject(QString) re-encodes as UTF-8 before
    // parsing.
    return replyObject(request.responseString);
}

std::optional<LineReplyReader::Reply> ReplyCheck::lineReplyObject(const NetworkRequest& request)
{
    if (readsBytes(request))
        return LineReplyReader::read(request.responseData);
    const std::optional<QJsonObject> reply = replyObject(request.responseString);
    if (!reply)
        return std::nullopt;
    // On the decoded-text path the reply carries the object only, with the other part left empty.
    return LineReplyReader::Reply{*reply, {}};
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

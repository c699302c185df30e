#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "Classes/Data/LineReplyReader.h"
#include "Classes/Data/NetworkUtils.h"

// How a screen judges a reply of the city's real-time server: the body must be a JSON object
// whose "success", read as an integer, is not 0 (so 1, 2 and "1" pass; 0, "0", a missing or
// null "success" fail). The payload is the object under "result", or the whole reply when
// it has none.
class ReplyCheck {
public:
    // The reply body as a JSON object; none when it is not one.
    static std::optional<QJsonObject> replyObject(const QString& body);
    // The same from a finished exchange, read from the bytes as they came (JSON travels as
    // UTF-8, so bytes that are not UTF-8 are no reply), unless the reply names another charset.
    static std::optional<QJsonObject> replyObject(const NetworkRequest& request);
    // A line screen's reply from a finished exchange, judged as replyObject judges it, with its
    // buses and stations read straight from the bytes.
    static std::optional<LineReplyReader::Reply> lineReplyObject(const NetworkRequest& request);
    static bool isSuccess(const QString& body);
    static bool isSuccess(const QJsonObject& reply);
    // "result" when it is an object; the reply itself when "result" is missing or null; an
    // empty object when "result" is something else (a list or a text is read by the caller).
    static QJsonObject payloadOf(const QJsonObject& reply);
};

#pragma once

#include <QJsonObject>
#include <optional>

#include "Classes/Data/NetworkUtils.h"

// The check every screen applies to a configuration-server reply before it reads it.
namespace ReplyCheck {

// The reply's object when its body is JSON and its "success", read as an integer, is not 0.
std::optional<QJsonObject> successfulReply(const NetworkRequest& request);

// What the reply carries: its "result", or the object itself when it has none.
QJsonObject payload(const QJsonObject& reply);

}  // namespace ReplyCheck

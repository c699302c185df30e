#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

// The version check of the More menu: one signed GET to the configuration server and the
// reading of its answer.
namespace VersionCheck {

// "<base>VersionCheck.ashx?app=tolvo&platform=ios&ver=<ver>&Sign=<sign>", each value
// percent-encoded on its own.
QUrl url(const QString& configBase, const QString& ver, const QString& salt);
// MD5 of "ios" + salt + ver + "tolvo", upper-case hex.
QString sign(const QString& ver, const QString& salt);

enum class Outcome {
    Failed,      // the reply check failed: nothing is shown
    Latest,      // "您使用的是最新版,暂无更新"
    NewVersion,  // the dialog "有新版本" with the message
};
struct Answer {
    Outcome outcome = Outcome::Failed;
    QString msg;
};
// The reply object that passed the reply check (nullopt when it did not). A "msg" or "url"
// missing or empty means there is nothing newer.
Answer answerOf(const std::optional<QJsonObject>& checkedReply);

}  // namespace VersionCheck

/*
 * Builds the signed version-check URL and reads the checked reply into an outcome. The signature
 * joins "ios", the salt, the version and "tolvo" in that order, which differs from the order of
 * the query parameters.
 */
#include "Classes/Services/VersionCheck.h"

#include "Classes/App/ReplyCheck.h"
#include "Classes/App/RequestSigner.h"
#include "Classes/Data/Model/Version.h"
#include "Platform/Net/UrlQuery.h"

namespace VersionCheck {

namespace {
const QString kIos = QStringLiteral("ios");
const QString kApp = QStringLiteral("tolvo");
}  // namespace

QString sign(const QString& ver, const QString& salt)
{
    return RequestSigner().add(kIos).addSalt().add(ver).add(kApp).sign(salt);
}

QUrl url(const QString& configBase, const QString& ver, const QString& salt)
{
    UrlQuery query;
    query.add(QStringLiteral("app"), kApp)
        .add(QStringLiteral("platform"), kIos)
        .add(QStringLiteral("ver"), ver)
        .add(QStringLiteral("Sign"), sign(ver, salt));
    return query.urlWithBase(configBase + QStringLiteral("VersionCheck.ashx"));
}

Answer answerOf(const std::optional<QJsonObject>& checkedReply)
{
    if (!checkedReply)
        return {};
    const Version version = Version::initWithDictionary(ReplyCheck::payloadOf(*checkedReply));
    // A reply missing either field counts as up to date, so a message without a link is never
    // offered as an update.
    if (version.msg.isEmpty() || version.url.isEmpty())
        return {Outcome::Latest, QString()};
    return {Outcome::NewVersion, version.msg};
}

}  // namespace VersionCheck

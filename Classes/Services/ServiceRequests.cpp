/*
 * Builds the URLs and form fields for the notice, feedback and error-report requests. Each signed
 * request feeds its values to RequestSigner in a fixed order and signs them with the given salt.
 * The query or form then carries the same values under their own parameter names.
 */
#include "Classes/Services/ServiceRequests.h"

#include "Classes/App/LaunchRequests.h"
#include "Classes/App/RequestSigner.h"
#include "Platform/Core/Config.h"
#include "Platform/Net/UrlQuery.h"

namespace ServiceRequests {

namespace {

const QString kApp = QString::fromLatin1(LaunchRequests::kAppId);
const QString kIos = QString::fromLatin1(LaunchRequests::kPlatform);

}  // namespace

QString salt()
{
    // Callers pass this value as the `salt` argument of the builders below.
    return Config::shared().value(Config::kSignSalt);
}

QString noticeUrl(const QString& base, const QString& cityCode, const QString& type, int noticeId,
                  const QString& salt)
{
    // The signature covers its values in this order, independent of the query's parameter order,
    // so reordering these add calls changes Sign.
    const QString sign
        = RequestSigner().addSalt().add(kIos).add(kApp).add(cityCode).add(noticeId).add(type).sign(salt);
    UrlQuery query;
    query.add(QStringLiteral("area"), cityCode)
        .add(QStringLiteral("app"), kApp)
        .add(QStringLiteral("platform"), kIos)
        .add(QStringLiteral("type"), type)
        .add(QStringLiteral("noticeid"), noticeId)
        .add(QStringLiteral("Sign"), sign);
    return base + QStringLiteral("Notice.ashx?") + query.toString();
}

Form feedbackSubmitForm(int type, int id, const QString& content, const QString& salt)
{
    // This form's signature field is the lowercase "sign", while the notice URL uses "Sign".
    const QString sign = RequestSigner().add(id).add(type).addSalt().add(content).sign(salt);
    return {{QStringLiteral("type"), QString::number(type)},
            {QStringLiteral("id"), QString::number(id)},
            {QStringLiteral("content"), content},
            {QStringLiteral("sign"), sign}};
}

QString feedbackSubmitUrl(const QString& base)
{
    return base + QStringLiteral("FB_Submit.ashx");
}

QString feedbackAllUrl(const QString& base, int userId, const QString& salt)
{
    // The signature covers the salt, user id and app id, in that order.
    const QString sign = RequestSigner().addSalt().add(userId).add(kApp).sign(salt);
    UrlQuery query;
    query.add(QStringLiteral("mid"), userId).add(QStringLiteral("app"), kApp).add(QStringLiteral("sign"), sign);
    return base + QStringLiteral("FB_GetAllUnloadList.ashx?") + query.toString();
}

QString feedbackSingleUrl(const QString& base, int userId, int fbid, int minId, const QString& salt)
{
    // minId is signed in fourth place and is sent as the "cid" parameter.
    const QString sign = RequestSigner().add(fbid).add(kApp).addSalt().add(minId).add(userId).sign(salt);
    UrlQuery query;
    query.add(QStringLiteral("mid"), userId)
        .add(QStringLiteral("app"), kApp)
        .add(QStringLiteral("id"), fbid)
        .add(QStringLiteral("cid"), minId)
        .add(QStringLiteral("sign"), sign);
    return base + QStringLiteral("FB_GetSingleUnloadList.ashx?") + query.toString();
}

QString errorReportUrl(const QString& reportBase)
{
    return reportBase + QStringLiteral("System/UserFeedbackAdd.ashx");
}

Form errorReportForm(const QString& versionNo, const QString& content)
{
    // The error report carries no signature. areaId and platformId are fixed values.
    return {{QStringLiteral("areaId"), QStringLiteral("1")},
            {QStringLiteral("platformId"), QStringLiteral("PlatformType-Ios")},
            {QStringLiteral("versionNo"), versionNo},
            {QStringLiteral("content"), content}};
}

}  // namespace ServiceRequests

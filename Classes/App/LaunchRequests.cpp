/*
 * Builds the launch's request URLs as strings. Each function first computes a signature with
 * RequestSigner over its values in a fixed order, with the salt at a fixed place. It then lists
 * the parameters in a UrlQuery in a different, wire order, and joins base, handler and query
 * through withQuery. Values come from DeviceValues, from RiderValues (loaded from the user
 * defaults by stored()) or from the arguments, and no function here keeps state.
 */
#include "Classes/App/LaunchRequests.h"

#include "Classes/App/RequestSigner.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Net/UrlQuery.h"

namespace LaunchRequests {

namespace {

// The header's char constants are built once as QStrings; kBrandText is read as UTF-8 because that
// constant holds non-ASCII text, which fromLatin1 would garble.
const QString kApp = QString::fromLatin1(kAppId);
const QString kIos = QString::fromLatin1(kPlatform);
const QString kApiVer = QString::fromLatin1(kApiVersion);
const QString kBrandText = QString::fromUtf8(kBrand);

// The query with each value encoded on its own; names and the empty trailing parameters are
// constants of the servers.
QString withQuery(const QString& base, const QString& handler, const UrlQuery& query)
{
    // No separator is added between base and handler, so a base must end with a slash for the
    // .ashx handlers, while staticDataUrl's handler brings its own leading slash.
    return base + handler + QLatin1Char('?') + query.toString();
}

}  // namespace

RiderValues RiderValues::stored()
{
    const UserDefaults& defaults = UserDefaults::standard();
    RiderValues rider;
    rider.userId = defaults.integerForKey(QStringLiteral("UserId"));
    rider.validMd5 = defaults.stringForKey(QStringLiteral("valid_md5"));
    rider.noticeId = defaults.integerForKey(QStringLiteral("NewestNoticeId"));
    rider.bgId = defaults.integerForKey(QStringLiteral("bgId"));
    rider.logoId = defaults.integerForKey(QStringLiteral("logoId"));
    return rider;
}

QString queryValue(const QString& value)
{
    return UrlQuery::encode(value);
}

QString pairValue(const QString& pair)
{
    // Only the first comma splits: "1,2,3" gives "1" and "2,3", and the second comma is then
    // percent-encoded, because a comma is not among the characters queryValue keeps. A value with
    // no comma is encoded whole.
    const qsizetype comma = pair.indexOf(QLatin1Char(','));
    if (comma < 0)
        return queryValue(pair);
    return queryValue(pair.left(comma)) + QLatin1Char(',') + queryValue(pair.mid(comma + 1));
}

QString startFirstUrl(const QString& base, const DeviceValues& device, const QString& salt)
{
    // The signature covers the device values in this order, with the salt after the MAC and before
    // the version; the query below lists them in another order, and each order has to stay as it
    // is.
    const QString sign = RequestSigner()
                             .add(device.pno)
                             .add(kBrandText)
                             .add(kIos)
                             .add(device.model)
                             .add(device.mac)
                             .addSalt()
                             .add(device.ver)
                             .add(kApp)
                             .add(device.rr)
                             .sign(salt);
    UrlQuery query;
    query.add(QStringLiteral("App"), kApp)
        .add(QStringLiteral("platform"), kIos)
        .add(QStringLiteral("Ver"), device.ver)
        .add(QStringLiteral("Brand"), kBrandText)
        .add(QStringLiteral("Model"), device.model)
        .add(QStringLiteral("Mac"), device.mac)
        .add(QStringLiteral("Pno"), device.pno)
        .addLiteral(QStringLiteral("Rr=") + pairValue(device.rr))
        .add(QStringLiteral("Sign"), sign)
        .addLiteral(QStringLiteral("fullarea="));
    return withQuery(base, QStringLiteral("StartFirst.ashx"), query);
}

QString startRecordUrl(const QString& base, const QString& ver, const QString& pno, const RiderValues& rider,
                       const QString& cityCode, const QString& salt)
{
    // Signed in order: API version, checksum, version, carrier, app, salt, user id, city code. An
    // empty checksum or a user id of 0 is signed as it is.
    const QString sign = RequestSigner()
                             .add(kApiVer)
                             .add(rider.validMd5)
                             .add(ver)
                             .add(pno)
                             .add(kApp)
                             .addSalt()
                             .add(rider.userId)
                             .add(cityCode)
                             .sign(salt);
    UrlQuery query;
    query.add(QStringLiteral("mid"), rider.userId)
        .add(QStringLiteral("app"), kApp)
        .add(QStringLiteral("ver"), ver)
        .add(QStringLiteral("apiver"), kApiVer)
        .add(QStringLiteral("pno"), pno)
        .add(QStringLiteral("md5"), rider.validMd5)
        .add(QStringLiteral("Area"), cityCode)
        .add(QStringLiteral("noticeid"), rider.noticeId)
        .add(QStringLiteral("Bgid"), rider.bgId)
        .add(QStringLiteral("logoid"), rider.logoId)
        .add(QStringLiteral("Sign"), sign)
        .addLiteral(QStringLiteral("fullarea=&find="));
    return withQuery(base, QStringLiteral("StartRecord.ashx"), query);
}

QString singleAreaUrl(const QString& base, const RiderValues& rider, const QString& cityCode, const QString& salt)
{
    // This signature orders user id, city, app, salt, API version and checksum; the notice,
    // background and logo ids go into the query unsigned.
    const QString sign = RequestSigner()
                             .add(rider.userId)
                             .add(cityCode)
                             .add(kApp)
                             .addSalt()
                             .add(kApiVer)
                             .add(rider.validMd5)
                             .sign(salt);
    UrlQuery query;
    query.add(QStringLiteral("mid"), rider.userId)
        .add(QStringLiteral("app"), kApp)
        .add(QStringLiteral("apiver"), kApiVer)
        .add(QStringLiteral("Area"), cityCode)
        .add(QStringLiteral("md5"), rider.validMd5)
        .add(QStringLiteral("noticeid"), rider.noticeId)
        .add(QStringLiteral("Bgid"), rider.bgId)
        .add(QStringLiteral("logoid"), rider.logoId)
        .add(QStringLiteral("Sign"), sign)
        .addLiteral(QStringLiteral("find="));
    return withQuery(base, QStringLiteral("SingleArea.ashx"), query);
}

QString areaListUrl(const QString& base, const QString& salt)
{
    UrlQuery query;
    query.add(QStringLiteral("platform"), kIos)
        .add(QStringLiteral("sign"), RequestSigner().add(kIos).addSalt().sign(salt))
        .addLiteral(QStringLiteral("fullarea="));
    return withQuery(base, QStringLiteral("AreaList.ashx"), query);
}

QString staticDataUrl(const QString& staticBase, const QString& cityCode)
{
    UrlQuery query;
    // The static-data URL has no signature and no salt, and only the city code varies.
    query.add(QStringLiteral("area"), cityCode).addLiteral(QStringLiteral("full="));
    return withQuery(staticBase, QStringLiteral("/IGet/StaticBusData.json"), query);
}

}  // namespace LaunchRequests

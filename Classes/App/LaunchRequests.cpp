#include "Classes/App/LaunchRequests.h"

#include "Platform/Crypto/Crypto.h"
#include "Platform/Net/UrlQuery.h"

namespace LaunchRequests {

namespace {
const QString kApp = QString::fromLatin1(kAppId);
const QString kIos = QString::fromLatin1(kPlatform);
const QString kApiVer = QString::fromLatin1(kApiVersion);
}  // namespace

QString queryValue(const QString& value)
{
    return UrlQuery::encode(value);
}

QString pairValue(const QString& pair)
{
    const qsizetype comma = pair.indexOf(QLatin1Char(','));
    if (comma < 0)
        return queryValue(pair);
    return queryValue(pair.left(comma)) + QLatin1Char(',') + queryValue(pair.mid(comma + 1));
}

QString sign(const QString& signText)
{
    return Crypto::md5Hex(signText.toUtf8());
}

QString startFirstSignText(const DeviceValues& device, const QString& salt)
{
    return device.pno + QString::fromUtf8(kBrand) + kIos + device.model + device.mac + salt + device.ver + kApp
           + device.rr;
}

QString startFirstUrl(const QString& base, const DeviceValues& device, const QString& salt)
{
    return base + QStringLiteral("StartFirst.ashx?App=") + queryValue(kApp) + QStringLiteral("&platform=")
           + queryValue(kIos) + QStringLiteral("&Ver=") + queryValue(device.ver) + QStringLiteral("&Brand=")
           + queryValue(QString::fromUtf8(kBrand)) + QStringLiteral("&Model=") + queryValue(device.model)
           + QStringLiteral("&Mac=") + queryValue(device.mac) + QStringLiteral("&Pno=") + queryValue(device.pno)
           + QStringLiteral("&Rr=") + pairValue(device.rr) + QStringLiteral("&Sign=")
           + sign(startFirstSignText(device, salt)) + QStringLiteral("&fullarea=");
}

QString startRecordSignText(const QString& ver, const QString& pno, const RiderValues& rider,
                            const QString& cityCode, const QString& salt)
{
    return kApiVer + rider.validMd5 + ver + pno + kApp + salt + QString::number(rider.userId) + cityCode;
}

QString startRecordUrl(const QString& base, const QString& ver, const QString& pno, const RiderValues& rider,
                       const QString& cityCode, const QString& salt)
{
    return base + QStringLiteral("StartRecord.ashx?mid=") + QString::number(rider.userId) + QStringLiteral("&app=")
           + queryValue(kApp) + QStringLiteral("&ver=") + queryValue(ver) + QStringLiteral("&apiver=")
           + queryValue(kApiVer) + QStringLiteral("&pno=") + queryValue(pno) + QStringLiteral("&md5=")
           + queryValue(rider.validMd5) + QStringLiteral("&Area=") + queryValue(cityCode)
           + QStringLiteral("&noticeid=") + QString::number(rider.noticeId) + QStringLiteral("&Bgid=")
           + QString::number(rider.bgId) + QStringLiteral("&logoid=") + QString::number(rider.logoId)
           + QStringLiteral("&Sign=") + sign(startRecordSignText(ver, pno, rider, cityCode, salt))
           + QStringLiteral("&fullarea=&find=");
}

QString singleAreaSignText(const RiderValues& rider, const QString& cityCode, const QString& salt)
{
    return QString::number(rider.userId) + cityCode + kApp + salt + kApiVer + rider.validMd5;
}

QString singleAreaUrl(const QString& base, const RiderValues& rider, const QString& cityCode, const QString& salt)
{
    return base + QStringLiteral("SingleArea.ashx?mid=") + QString::number(rider.userId) + QStringLiteral("&app=")
           + queryValue(kApp) + QStringLiteral("&apiver=") + queryValue(kApiVer) + QStringLiteral("&Area=")
           + queryValue(cityCode) + QStringLiteral("&md5=") + queryValue(rider.validMd5)
           + QStringLiteral("&noticeid=") + QString::number(rider.noticeId) + QStringLiteral("&Bgid=")
           + QString::number(rider.bgId) + QStringLiteral("&logoid=") + QString::number(rider.logoId)
           + QStringLiteral("&Sign=") + sign(singleAreaSignText(rider, cityCode, salt)) + QStringLiteral("&find=");
}

QString areaListUrl(const QString& base, const QString& salt)
{
    return base + QStringLiteral("AreaList.ashx?platform=") + queryValue(kIos) + QStringLiteral("&sign=")
           + sign(kIos + salt) + QStringLiteral("&fullarea=");
}

QString staticDataUrl(const QString& staticBase, const QString& cityCode)
{
    return staticBase + QStringLiteral("/IGet/StaticBusData.json?area=") + queryValue(cityCode)
           + QStringLiteral("&full=");
}

}  // namespace LaunchRequests

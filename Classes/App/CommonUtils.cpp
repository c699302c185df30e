/*
 * Static helpers for request signatures, carrier names, distances, date and time texts, local
 * notifications and table footers. Most pass straight through to a platform singleton (Device,
 * Reachability, Clock, UserDefaults, LocalNotifications) or to the data layer (DataContext,
 * CurrenCityDBManager). None keeps state of its own, so each call reads the current value afresh.
 */
#include "Classes/App/CommonUtils.h"

#include <QLocale>

#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/DBTimeText.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Data/GeoDistance.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Device.h"
#include "Platform/Core/Reachability.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Crypto/Crypto.h"
#include "Platform/Media/LocalNotifications.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"

QString CommonUtils::md5Digest(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Bytes after a first NUL are dropped, so a text with a NUL in the middle digests the same as
    // its part before the NUL.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return Crypto::md5Hex(bytes);
}

QString CommonUtils::carrierNameForMnc(const QString& mnc)
{
    if (mnc == QLatin1String("00") || mnc == QLatin1String("02") || mnc == QLatin1String("07"))
        return QStringLiteral("中国移动");
    if (mnc == QLatin1String("01") || mnc == QLatin1String("06"))
        return QStringLiteral("中国联通");
    if (mnc == QLatin1String("03") || mnc == QLatin1String("05"))
        return QStringLiteral("中国电信");
    if (mnc == QLatin1String("20"))
        return QStringLiteral("中国铁通");
    return QStringLiteral("");
}

QString CommonUtils::getCarrier()
{
    return carrierNameForMnc(Device::current().carrierNetworkCode());
}

double CommonUtils::getDisFromLat1(double lat1, double lon1, double Lat2, double lon2)
{
    return GeoDistance::getDisFromLat1(lat1, lon1, Lat2, lon2);
}

QString CommonUtils::getCurrentCityCode()
{
    return DataContext::currentCityCode();
}

QString CommonUtils::getCurrentCityName()
{
    // A fresh manager reads the stored record on every call; with no record the answer is the
    // empty text.
    const auto city = CurrenCityDBManager().getRecord();
    return city ? city->name : QString();
}

QString CommonUtils::getCurrentCityRealName()
{
    const auto city = CurrenCityDBManager().getRecord();
    return city ? city->realCityName : QString();
}

bool CommonUtils::isNewDB()
{
    return DataContext::isNewDB();
}

QString CommonUtils::getDocumentPath()
{
    return AppPaths::documentsPath();
}

int CommonUtils::getNetWorkStatus()
{
    return int(Reachability::shared().currentReachabilityStatus());
}

QString CommonUtils::getPreferredLanguage()
{
    const QStringList languages = UserDefaults::standard().stringListForKey(QStringLiteral("AppleLanguages"));
    if (!languages.isEmpty())
        return languages.first();
    // value(0) gives the empty text when the system lists no UI language either.
    return QLocale::system().uiLanguages().value(0);
}

int CommonUtils::currentWeekDay()
{
    // Moves Qt's Monday-first numbering to Sunday-first: Sunday gives 7 % 7 + 1 = 1, Monday 1 % 7
    // + 1 = 2, Saturday 6 % 7 + 1 = 7.
    return Clock::shared().now().date().dayOfWeek() % 7 + 1;  // Qt counts from Monday = 1
}

QString CommonUtils::currentDateMD()
{
    return dateTimeWithFormatter(QStringLiteral("MM月dd日"));
}

QString CommonUtils::currentDate()
{
    // The calendar year: a week-numbering year would put the last days of December in the
    // next year.
    return dateTimeWithFormatter(QStringLiteral("yyyy-MM-dd"));
}

QString CommonUtils::currentTimeText()
{
    // The same text the tables keep in their TIME columns.
    return DBTimeText::currentTimeText();
}

QString CommonUtils::currentTimeHMS()
{
    return dateTimeWithFormatter(QStringLiteral("HH:mm:ss"));
}

QString CommonUtils::dateTimeWithFormatter(const QString& format)
{
    // The C locale keeps digits and separators fixed whatever the phone's region. The time comes
    // from the shared Clock, so every date text here follows the same source.
    return QLocale::c().toString(Clock::shared().now(), format);
}

LocalNotification CommonUtils::localNotificationWithMessage(const QString& message, const QString& soundsName)
{
    LocalNotification notification;
    notification.fireDate = Clock::shared().now();
    notification.timeZone = QTimeZone::systemTimeZone();
    notification.alertBody = message;
    notification.alertAction = QStringLiteral("打开");
    notification.soundName = soundsName;
    // The badge is read from the app when the notification is built, so it carries one above the
    // count at that moment.
    notification.applicationIconBadgeNumber = Application::sharedApplication().applicationIconBadgeNumber() + 1;
    notification.userInfo.insert(QStringLiteral("kActivityNearByTotal"), message);
    return notification;
}

void CommonUtils::notifyBackgroundWithMessage(const QString& message)
{
    notifyBackgroundWithMessage(message, QStringLiteral("tolvo.mp3"));
}

void CommonUtils::notifyBackgroundWithMessage(const QString& message, const QString& soundsName)
{
    LocalNotifications::shared().scheduleLocalNotification(localNotificationWithMessage(message, soundsName));
}

void CommonUtils::setExtraCellLineHidden(TableView* tableView)
{
    if (!tableView)
        return;
    // An empty footer view ends the table right after its last row; a null table is left alone.
    auto* footer = new View();
    footer->setBackgroundColor(Color::clearColor());
    tableView->setTableFooterView(footer);
}

#pragma once

#include <QString>

#include "Platform/Core/LocalNotification.h"

class TableView;

// Small answers the whole app asks for: request signatures, the carrier, distances, date texts,
// and short ways to the running app's current city and its static-data state.
class CommonUtils {
public:
    // MD5 of the text's UTF-8 bytes (up to a first NUL) as 32 upper-case hex digits.
    static QString md5Digest(const QString& text);

    // The carrier's name for a mobile network code; the empty text for any other code.
    static QString carrierNameForMnc(const QString& mnc);
    // The name of this phone's carrier; the empty text without a SIM.
    static QString getCarrier();

    // Metres between two positions given as latitude and longitude in degrees.
    static double getDisFromLat1(double lat1, double lon1, double Lat2, double lon2);

    static QString getCurrentCityCode();
    // The name and the offline-map name of the stored current city; none without one.
    static QString getCurrentCityName();
    static QString getCurrentCityRealName();
    static bool isNewDB();

    static QString getDocumentPath();
    // 0 no connection, 1 mobile network, 2 Wi-Fi.
    static int getNetWorkStatus();
    // The first of the user default "AppleLanguages", else the system's first UI language.
    static QString getPreferredLanguage();

    // 1 Sunday to 7 Saturday.
    static int currentWeekDay();
    static QString currentDateMD();    // "MM月dd日"
    static QString currentDate();      // "yyyy-MM-dd"
    static QString currentTimeText();  // "yyyy/MM/dd HH:mm:ss"
    static QString currentTimeHMS();   // "HH:mm:ss"
    // The current local time in a date format. The year is the calendar year ("yyyy"): the
    // week-based year would print the wrong year in the last days of December.
    static QString dateTimeWithFormatter(const QString& format);

    // Schedules a local notification at once, whatever the app's state: the message as its
    // body, the action "打开", the badge one above the icon's, the body again under
    // "kActivityNearByTotal", and the sound "tolvo.mp3" or the one named.
    static void notifyBackgroundWithMessage(const QString& message);
    static void notifyBackgroundWithMessage(const QString& message, const QString& soundsName);
    // The notification those schedule.
    static LocalNotification localNotificationWithMessage(const QString& message, const QString& soundsName);

    // Gives a plain table an empty, clear footer, so no separator lines show below its last row.
    static void setExtraCellLineHidden(TableView* tableView);
};

#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

// A local notification as the app schedules it (reminders) and as the application delegate
// receives it back.
struct LocalNotification {
    QDateTime fireDate;  // invalid or past: at once
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    QString alertBody;
    QString alertAction;                 // the button text, "打开"
    QString soundName;                   // a sound resource such as "tolvo.mp3"; empty: silent
    int applicationIconBadgeNumber = 0;  // the badge it sets when delivered; 0 leaves it
    QVariantMap userInfo;
};

#pragma once

#include <QList>

#include "Classes/App/BaseViewController.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Media/testing/FakeLocalNotifications.h"
#include "Platform/Media/testing/FakeSystemSounds.h"
#include "Platform/UI/AlertView.h"

// Sounds and notifications recorded instead of played, for as long as the object lives.
struct RecordedMedia {
    FakeSystemSounds sounds;
    FakeLocalNotifications notifications;
    ScopedService<SystemSounds> useSounds{sounds};
    ScopedService<LocalNotifications> useNotifications{notifications};
};

// The boarding reminder's alerts on screen.
inline QList<AlertView*> boardingReminders()
{
    QList<AlertView*> found;
    for (AlertView* alert : AlertView::visibleAlertViews()) {
        if (alert->title() == QStringLiteral("到站提醒"))
            found.append(alert);
    }
    return found;
}

// The dialogs on screen whose button closes the screen under them (a failed or unknown answer).
inline QList<AlertView*> failureDialogs()
{
    QList<AlertView*> found;
    for (AlertView* alert : AlertView::visibleAlertViews()) {
        if (alert->tag() == BaseViewController::kPopAlertTag)
            found.append(alert);
    }
    return found;
}

inline void dismissAllAlerts()
{
    for (AlertView* alert : AlertView::visibleAlertViews())
        alert->dismissWithClickedButtonIndex(0, false);
}

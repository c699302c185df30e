#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/Model/StationTypePos.h"
#include "Classes/Data/Model/Status.h"

// When the station strip raises the boarding reminder, what it says and how it sounds.
namespace BoardingReminder {

// A bus standing at the rider's station or at most `num` + 1 stations before it, or running
// towards the station between those stations, raises the reminder; a bus that has left the
// station does not. Answers the column (station index) that raises it, the first visit of the
// rider's station that has such a bus, or -1.
int raisingColumn(const QList<StationTypePos>& stations, const QList<Status>& statuses, int requestedId, int num);

// The alert's text from the nearest-bus text: "距离N站" becomes "最近一辆公交距离 <station> 还有N站";
// "已到站", "即将到站" and any other text are shown as they are.
QString alertText(const QString& nearestBus, const QString& stationName);

inline constexpr const char* kAlertTitle = "到站提醒";
inline constexpr const char* kNotificationText = "车辆即将到站,请准备上车";

// How the reminder sounds, by the "mode" setting.
enum class Sound { SystemSound, AppSound, Vibration, Silent };
Sound soundForMode(int mode);
inline constexpr unsigned kSystemSoundId = 1002;

// A local notification goes out only while the icon badge is at most 2.
bool notifiesWithBadge(int badge);

// The reminder's state across drawings of one strip.
class State {
public:
    struct Actions {
        bool raised = false;
        bool showAlert = false;  // no alert of the reminder is open yet
    };
    // A drawing found a column that raises the reminder (or none: `raising` false). At most one
    // raise per drawing; none once the rider has silenced it.
    Actions drawing(bool raising);
    // The reminder's alert was closed; "确定" (button 0) silences the reminder.
    void alertDismissed(int buttonIndex);
    // A new boarding station, a picked line or the other direction: the reminder may sound again.
    void reset() { _isCancelRemind = false; }
    void setIsCancelRemind(bool cancel) { _isCancelRemind = cancel; }
    bool isCancelRemind() const { return _isCancelRemind; }
    bool isAlertOpen() const { return _alertOpen; }

private:
    bool _isCancelRemind = false;
    bool _alertOpen = false;
};

}  // namespace BoardingReminder

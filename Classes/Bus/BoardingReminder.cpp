#include "Classes/Bus/BoardingReminder.h"

#include <QRegularExpression>

namespace BoardingReminder {

int raisingColumn(const QList<StationTypePos>& stations, const QList<Status>& statuses, int requestedId, int num)
{
    for (int i = 0; i < stations.size(); ++i) {
        if (stations[i].stationId != requestedId)
            continue;
        const qint64 k = i + 1;
        for (const Status& status : statuses) {
            const qint64 d = k - status.sno;
            if (d > qint64(num) + 1)
                continue;
            // A bus between two stations of the stretch counts as much as one standing at them:
            // a bus stands only for its stop, and refreshes 30 s apart (35 s in the background)
            // would otherwise see it running each time and let it pass the rider unannounced.
            if (status.stop != 0 ? d >= 0 : d >= 1)
                return i;
        }
    }
    return -1;
}

QString alertText(const QString& nearestBus, const QString& stationName)
{
    static const QRegularExpression gap(QStringLiteral("^距离(\\d{1,6})站$"));
    const QRegularExpressionMatch match = gap.match(nearestBus);
    if (!match.hasMatch())
        return nearestBus;
    const int stations = match.captured(1).toInt();
    if (stations < 1)
        return nearestBus;
    return QStringLiteral("最近一辆公交距离 %1 还有%2站").arg(stationName).arg(stations);
}

Sound soundForMode(int mode)
{
    switch (mode) {
    case 0:
        return Sound::SystemSound;
    case 1:
        return Sound::AppSound;
    case 2:
        return Sound::Vibration;
    default:
        return Sound::Silent;
    }
}

bool notifiesWithBadge(int badge)
{
    return badge <= 2;
}

State::Actions State::drawing(bool raising)
{
    Actions actions;
    if (!raising || _isCancelRemind)
        return actions;
    actions.raised = true;
    actions.showAlert = !_alertOpen;
    _alertOpen = true;
    return actions;
}

void State::alertDismissed(int buttonIndex)
{
    if (buttonIndex == 0)
        _isCancelRemind = true;
    _alertOpen = false;
}

}  // namespace BoardingReminder

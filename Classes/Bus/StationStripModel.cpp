/*
 * Works out the station strip's layout as plain data: one Column per station with its position,
 * padded number, bus counts and marker, plus the content width and the scroll target. layOut does
 * the counting. The text helpers turn a Column into shown and spoken words. scrollOffset turns
 * scrollToX into an offset kept within the strip, and the order helpers check and toggle the
 * get-off station against the boarding one.
 */
#include "Classes/Bus/StationStripModel.h"

#include <QStringList>
#include <vector>

namespace StationStrip {

Layout layOut(const QList<StationTypePos>& stations, const QList<Status>& statuses, int requestedId, int offStaId,
              double previousScrollToX)
{
    Layout layout;
    layout.scrollToX = previousScrollToX;
    const int n = int(stations.size());
    // There is no break, so a station listed twice yields its last index; a loop line visiting id
    // 7 at indexes 2 and 15 gives 15.
    for (int i = 0; i < n; ++i) {
        if (stations[i].stationId == requestedId)
            layout.requestedIndex = i;
    }
    // The buses by the station they are numbered at, in one pass: a long line with many buses
    // must not cost stations times buses.
    struct Buses {
        int standing = 0;
        int running = 0;
        bool anyStanding = false;
        bool anyRunning = false;
    };
    // Sized n+1 so a 1-based sno indexes it directly; slot 0 stays unused.
    std::vector<Buses> at(size_t(n) + 1);
    for (const Status& status : statuses) {
        // Statuses numbered outside 1..n are skipped rather than indexed.
        if (status.sno < 1 || status.sno > n)
            continue;
        Buses& b = at[size_t(status.sno)];
        // stop 1 feeds the standing counts and stop 0 the running ones; any other value is
        // skipped.
        if (status.stop == 1) {
            // Vehicles add up across statuses: two statuses at sno 3 with 2 and 1 vehicles give 3.
            b.standing += int(status.Vehicles.size());
            b.anyStanding = true;
        } else if (status.stop == 0) {
            b.running += int(status.Vehicles.size());
            b.anyRunning = true;
        }
    }
    layout.columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        const StationTypePos& station = stations[i];
        const int k = i + 1;
        Column column;
        column.index = i;
        column.x = kColumnWidth * i;
        // Zero-padded below 10: index 0 gives "01" and index 9 gives "10".
        column.number = k < 10 ? QStringLiteral("0%1").arg(k) : QString::number(k);
        column.name = station.name;
        column.stationId = station.stationId;
        const Buses& b = at[size_t(k)];
        column.standingCount = b.standing;
        column.hasStandingBus = b.anyStanding;
        column.runningCount = b.running;
        // Running buses counted at the last station get no running image, though runningCount
        // still holds their number.
        column.hasRunningBus = b.anyRunning && k != n;
        // Stations after the requested one get the grey marker; a match on the requested id or the
        // get-off id below overrides it.
        if (layout.requestedIndex >= 0 && i > layout.requestedIndex)
            column.marker = Marker::GetOffPossible;
        if (station.stationId == requestedId) {
            column.isRequested = true;
            column.marker = Marker::Boarding;
            // Each matching column sets scrollToX, so the last one wins, which agrees with
            // requestedIndex.
            layout.scrollToX = column.x;
        } else if (offStaId != 0 && station.stationId == offStaId) {
            column.marker = Marker::GetOff;
        }
        layout.columns.append(column);
    }
    layout.contentWidth = kColumnWidth * n;
    return layout;
}

QString standingText(int count)
{
    return QStringLiteral("%1辆到达").arg(count);
}

QString runningText(int count)
{
    return QStringLiteral("%1辆开往").arg(count);
}

QString stationWords(const Column& column)
{
    QStringList words{column.name};
    if (column.isRequested)
        words << QStringLiteral("上车站点");
    else if (column.marker == Marker::GetOff)
        words << QStringLiteral("下车站点");
    if (column.hasStandingBus)
        words << standingText(column.standingCount);
    if (column.hasRunningBus)
        words << runningText(column.runningCount);
    return words.join(QStringLiteral("，"));
}

QString roadWords(const Column& column)
{
    const QString road = QStringLiteral("%1 %2 下车提醒").arg(column.number, column.name);
    return column.marker == Marker::GetOff ? road + QStringLiteral("，已设置") : road;
}

ScrollTarget scrollOffset(double scrollToX, double viewWidth, double contentWidth)
{
    const double half = viewWidth / 2;
    // Near the start the offset stays 0 and scrollToX is kept: 100 in a 320-point view (half 160)
    // gives offset 0.
    if (scrollToX <= half)
        return {0, scrollToX};
    double x = scrollToX;
    // Near the end the target moves left by the shortfall: scrollToX 900, content 1000 and view
    // 320 give x 840 and offset 680, so the view's right edge meets the end of the content.
    if (contentWidth - x <= half)
        x -= half - (contentWidth - x);
    return {x - half, x};
}

int indexOfStation(const QList<StationTypePos>& stations, int stationId)
{
    for (int i = 0; i < stations.size(); ++i) {
        if (stations[i].stationId == stationId)
            return i;
    }
    // An unknown id gives 0, the same as the first station, so callers cannot tell the two apart.
    return 0;
}

Order orderOf(int offIndex, int onIndex)
{
    // Boarding at 3 and getting off at 5 is allowed; 5 then 3 is refused as boarding after
    // get-off, and 3 then 3 as the same station.
    if (offIndex > onIndex)
        return Order::Allowed;
    return offIndex < onIndex ? Order::BoardingAfterGetOff : Order::SameStation;
}

QString orderMessage(Order order)
{
    switch (order) {
    case Order::BoardingAfterGetOff: return QStringLiteral("上车站点不能在下车站点之后,请重新设置");
    case Order::SameStation: return QStringLiteral("下车站点和上车站点不能为同一站点,请重新设置");
    case Order::Allowed: break;
    }
    return QString();
}

int toggledGetOff(int tappedStationId, int currentOffStaId)
{
    // Tapping the armed station gives 0, which layOut reads as no get-off station.
    return tappedStationId == currentOffStaId ? 0 : tappedStationId;
}

}  // namespace StationStrip

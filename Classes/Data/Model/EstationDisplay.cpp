#include "Classes/Data/Model/EstationDisplay.h"

#include "Platform/Core/AppResources.h"

namespace {

QString noInfo()
{
    return AppResources::localizedString(QStringLiteral("NoInfo"));
}

// No bus counted yet; also caps how far away a bus may be counted.
constexpr qint64 kNoBus = 32767;

}  // namespace

EstationDisplay EstationDisplay::initWithEstationFull(const EstationFull& full)
{
    const LineInLineHomeFull& line = full.lineHome.lineInLineHomeFull;
    EstationDisplay display;
    display.firstAndLastTime = line.fistTime.isEmpty() || line.lastTime.isEmpty()
        ? noInfo()
        : QStringLiteral("%1--%2").arg(line.fistTime, line.lastTime);
    display.nextTime = line.nextTime.isEmpty()
        ? noInfo()
        : QStringLiteral("%1(%2)").arg(line.nextTime, AppResources::localizedString(QStringLiteral("NearestTime")));
    display.nearestBus = nextBusWithStatus(full.statusArray, full.lineHome.staInLineHome, full.reqStaId);
    display.price = line.ticketprice.isEmpty() ? noInfo() : line.ticketprice;
    return display;
}

EstationDisplay EstationDisplay::initWithEstationSimple(const EstationSimple& simple, const EstationFull& fullData)
{
    EstationDisplay display;
    display.nearestBus = nextBusWithStatus(simple.statusArray, fullData.lineHome.staInLineHome, simple.reqStaId);
    display.nextTime = fullData.lineHome.lineInLineHomeFull.nextTime.isEmpty()
        ? QStringLiteral("未发车")
        : simple.lineHome.lineInLineHomeSimple.nextTime;
    return display;
}

QString EstationDisplay::nextBusWithStatus(const QList<Status>& statuses, const QList<StationTypePos>& stations,
                                           int requestId)
{
    if (statuses.isEmpty())
        return noInfo();
    if (stations.isEmpty())
        return QStringLiteral("暂无信息");
    // A line may pass the same station twice: each visit is tried in stop order and the first
    // that has a bus coming decides.
    for (qsizetype i = 0; i < stations.size(); ++i) {
        if (stations[i].stationId != requestId)
            continue;
        const qint64 stopNumber = i + 1;
        qint64 best = kNoBus;
        // The first bus that meets a return condition decides, in reply order.
        for (const Status& status : statuses) {
            const qint64 gap = stopNumber - status.sno;
            if (gap == 0 && status.stop != 0)
                return QStringLiteral("已到站");
            if (gap >= 1 && gap < best) {
                best = gap;
                if (gap == 1 && status.stop == 0)
                    return QStringLiteral("即将到站");
            }
        }
        if (best < kNoBus)
            return QStringLiteral("距离%1站").arg(best);
    }
    return QStringLiteral("暂无信息");
}

/*
 * Turns line data, stop counts, distances and network state into rows, labels and yes/no answers
 * for the station map. The functions keep no state of their own. The only state carried between
 * calls is the caller's userDirects list, which putDataSource creates and then reads.
 */
#include "Classes/Bus/StationMapRules.h"

#include "Classes/App/CommonUtils.h"
#include "Platform/Core/AppResources.h"

namespace StationMapRules {

QList<LineInSta> putDataSource(QList<LineInSta> lines, const std::function<bool(int lid)>& isFavourite,
                               std::optional<QList<bool>>& userDirects)
{
    for (LineInSta& line : lines) {
        for (Dire& dire : line.dire)
            dire.isFav = isFavourite && isFavourite(dire.lid);
    }
    LineInSta::sortByFavourite(lines);
    // This runs after the sort, so the favourite order is decided before any row's shown direction
    // flips.
    for (LineInSta& line : lines) {
        if (line.dire.size() > 1 && line.dire[1].isFav)
            line.toggleDirect();
    }
    // userDirects is created only once, with one false per row, and only when there are rows.
    // Later calls flip each row whose flag is true, by position, up to the shorter list. Example:
    // flags [false, true] with three lines flip only row 1.
    if (!lines.isEmpty() && !userDirects) {
        userDirects = QList<bool>(lines.size(), false);
    } else if (userDirects) {
        for (int j = 0; j < lines.size() && j < userDirects->size(); ++j) {
            if ((*userDirects)[j])
                lines[j].toggleDirect();
        }
    }
    return lines;
}

LatestLabel latestLabel(qint64 latest)
{
    // Example: a latest of 3 gives "3" plus the Station word, green, bold at 25 with the unit at
    // 15. A latest of 0 gives the arrival word on red, and any negative value gives a grey "---".
    if (latest >= 1)
        return {QStringLiteral("%1%2").arg(latest).arg(AppResources::localizedString(QStringLiteral("Station"))),
                Color::rgb(0, 192, 170), true, 25, 15};
    if (latest == 0)
        return {AppResources::localizedString(QStringLiteral("busArrive")), Color::rgb(255, 88, 101), false, 15};
    return {QStringLiteral("---"), Color::grayColor(), true, 20};
}

QString latestWords(qint64 latest)
{
    if (latest >= 1)
        return QStringLiteral("距离%1站").arg(latest);
    return AppResources::localizedString(QString::fromLatin1(latest == 0 ? "busArrive" : "NoInfo"));
}

bool drawsWalk(int distanceMetres)
{
    return distanceMetres <= 2000;
}

std::pair<QString, QString> walkLabels(int distanceMetres, int hours, int minutes)
{
    if (!drawsWalk(distanceMetres))
        return {QStringLiteral("大于2km"), QStringLiteral("暂无信息")};
    // Hours become minutes before formatting; 1 h 5 min shows "65min".
    const float total = float(hours) * 60.0f + float(minutes);
    return {QStringLiteral("%1m").arg(distanceMetres), QStringLiteral("%1min").arg(double(total), 0, 'f', 0)};
}

bool movesFarEnough(double lastLat, double lastLon, double lat, double lon)
{
    return CommonUtils::getDisFromLat1(lastLat, lastLon, lat, lon) > 1500;
}

bool offersOfflineMap(bool alreadyAsked, int networkStatus, const std::function<bool()>& isDownloaded)
{
    return !alreadyAsked && networkStatus == 2 && !(isDownloaded && isDownloaded());
}

}  // namespace StationMapRules

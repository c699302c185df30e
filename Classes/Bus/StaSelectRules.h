#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "Classes/Data/Model/EstationFull.h"
#include "Classes/Data/Model/Status.h"

// The rules of the line screen: the requests it sends, where each bus is counted in the
// station table, what a station row shows, and which stored line ids follow the server's.
namespace StaSelectRules {

// ---- requests to the city's real-time server (base: the city record's "url")
// "latestio.json?lid=%d&pos=%f,%f&lname=%@&detail=": longitude first, six decimals.
QUrl lineByIdUrl(const QString& base, int lid, double lon, double lat, const QString& lineName);
// "latestio.json?lid=%d&sid=%d&detail="
QUrl lineAtStationUrl(const QString& base, int lid, int sid);
// "search/line.json?query=%@&pos=%f,%f&jump="
QUrl lineByNameUrl(const QString& base, const QString& query, double lon, double lat);

// ---- the buses in the station table
// For each of `stationCount` rows, one "%d" of the status's `stop` per vehicle counted there: a
// standing bus (stop 1) at row sno - 1, a running one at row sno (the station it runs to); a
// bus running on from the last station, or numbered outside the line, is not counted.
QList<QStringList> busStatusByRow(const QList<Status>& statuses, int stationCount);

// What one station row shows.
struct StationRow {
    QString name;
    QString number;                          // "01" .. "09", then "10"
    QString leftImage, leftText, leftColor;  // colours as "#rrggbb"
    QString rightImage, rightText, rightColor;
    enum class Joint { Single, First, Middle, Last } joint = Joint::Middle;

    bool operator==(const StationRow&) const = default;
};
StationRow stationRow(const QString& name, int row, int rowCount, const QStringList& busStatus);
// Every row of a record, in stop order.
QList<StationRow> stationRows(const EstationFull& record);

// ---- renumbering stored lines: a stored id moves to the shown one when the two differ and end
// in the same character (the static and the real-time ids of one direction).
bool shouldRenumber(const QString& storedId, const QString& shownId);

// ---- a line search row's text "<name>  开往<terminus>" split into name (blanks removed) and
// terminus; a text without "开往" is all name and no terminus.
std::pair<QString, QString> splitLineRowText(const QString& itemName);

}  // namespace StaSelectRules

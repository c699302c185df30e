/*
 * Holds the line screen's rules, with no UI or network state. Three URL builders share one query
 * builder and put a path on the given base. The other functions place buses in station rows,
 * choose the texts and colours of one row, and split or compare strings. stationRows joins two of
 * these: it first puts the buses into rows with busStatusByRow, then formats each station with
 * stationRow.
 */
#include "Classes/Bus/StaSelectRules.h"

#include <QRegularExpression>

#include "Platform/Net/UrlQuery.h"

namespace StaSelectRules {
namespace {

// Always six fixed decimals, so 121.5 becomes "121.500000".
QString sixDecimals(double value)
{
    return QString::number(value, 'f', 6);
}

}  // namespace

QUrl lineByIdUrl(const QString& base, int lid, double lon, double lat, const QString& lineName)
{
    UrlQuery query;
    // The pos pair takes longitude first and then latitude, matching the parameter order lon, lat.
    query.add(QStringLiteral("lid"), lid)
        .addPair(QStringLiteral("pos"), sixDecimals(lon), sixDecimals(lat))
        .add(QStringLiteral("lname"), lineName)
        .addLiteral(QStringLiteral("detail="));
    return query.urlWithBase(base + QStringLiteral("latestio.json"));
}

QUrl lineAtStationUrl(const QString& base, int lid, int sid)
{
    UrlQuery query;
    query.add(QStringLiteral("lid"), lid).add(QStringLiteral("sid"), sid).addLiteral(QStringLiteral("detail="));
    return query.urlWithBase(base + QStringLiteral("latestio.json"));
}

QUrl lineByNameUrl(const QString& base, const QString& text, double lon, double lat)
{
    UrlQuery query;
    query.add(QStringLiteral("query"), text)
        .addPair(QStringLiteral("pos"), sixDecimals(lon), sixDecimals(lat))
        .addLiteral(QStringLiteral("jump="));
    return query.urlWithBase(base + QStringLiteral("search/line.json"));
}

QList<QStringList> busStatusByRow(const QList<Status>& statuses, int stationCount)
{
    // A negative station count is clamped to zero, so the list never gets a negative size; each
    // row starts as an empty list.
    QList<QStringList> rows(std::max(stationCount, 0));
    for (const Status& status : statuses) {
        // sno counts from 1; a status numbered outside 1..stationCount is dropped before it can
        // index a row.
        if (status.sno < 1 || status.sno > stationCount)
            continue;
        // Example with 5 stations: a standing bus (stop 1) at sno 3 goes to row 2, the third
        // station. A running bus at sno 3 goes to row 3. A running bus at sno 5 would give row 5,
        // and the check below skips it.
        const int row = status.stop == 1 ? status.sno - 1 : status.sno;
        if (row >= stationCount)
            continue;
        // Each vehicle adds one entry holding the stop value as text. A status with two vehicles
        // adds two equal entries, and a status with no vehicles adds nothing.
        const QString entry = QString::number(status.stop);
        for (qsizetype v = 0; v < status.Vehicles.size(); ++v)
            rows[row].append(entry);
    }
    return rows;
}

StationRow stationRow(const QString& name, int row, int rowCount, const QStringList& busStatus)
{
    static const QString arriving = QStringLiteral("arrivalwithw");
    static const QString running = QStringLiteral("unarrivalwithw");
    static const QString red = QStringLiteral("#db2e2e");
    static const QString green = QStringLiteral("#8ac310");
    StationRow out;
    out.name = name;
    // Numbers count from 1 and are zero-padded below 10: row 0 gives "01" and row 9 gives "10".
    out.number = row + 1 < 10 ? QStringLiteral("0%1").arg(row + 1) : QString::number(row + 1);
    // Entries equal to "1" count as standing buses and every other entry counts as coming; for
    // example ["1","0","1"] gives 2 standing and 1 coming.
    const qsizetype standing = busStatus.count(QStringLiteral("1"));
    const qsizetype coming = busStatus.size() - standing;
    const QString standingText = QStringLiteral("%1辆到达").arg(standing);
    const QString comingText = QStringLiteral("%1辆开往").arg(coming);
    // When both kinds are present, coming buses take the left slot and standing ones the right.
    // With only one kind, its count always goes in the right slot and the left slot stays empty.
    if (standing > 0 && coming > 0) {
        out.leftImage = running;
        out.leftText = comingText;
        out.leftColor = green;
        out.rightImage = arriving;
        out.rightText = standingText;
        out.rightColor = red;
    } else if (standing > 0) {
        out.rightImage = arriving;
        out.rightText = standingText;
        out.rightColor = red;
    } else if (coming > 0) {
        out.rightImage = running;
        out.rightText = comingText;
        out.rightColor = green;
    }
    // With one row or none the row is Single. Otherwise the first and last rows get their own
    // ends, and every row between them keeps the default Middle.
    if (rowCount <= 1)
        out.joint = StationRow::Joint::Single;
    else if (row == 0)
        out.joint = StationRow::Joint::First;
    else if (row == rowCount - 1)
        out.joint = StationRow::Joint::Last;
    return out;
}

QList<StationRow> stationRows(const EstationFull& record)
{
    const QList<StationTypePos>& stations = record.lineHome.staInLineHome;
    const int n = int(stations.size());
    // The buses are grouped with the same count n, so buses has exactly n entries and buses[r] is
    // always in range.
    const QList<QStringList> buses = busStatusByRow(record.statusArray, n);
    QList<StationRow> rows;
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows.append(stationRow(stations[r].name, r, n, buses[r]));
    return rows;
}

bool shouldRenumber(const QString& storedId, const QString& shownId)
{
    // Both ids are checked to be non-empty before back() is called. Stored "10011" and shown
    // "20011" renumber; "10011" and "10012" do not, and neither do two equal ids.
    return !storedId.isEmpty() && !shownId.isEmpty() && storedId != shownId && storedId.back() == shownId.back();
}

std::pair<QString, QString> splitLineRowText(const QString& itemName)
{
    static const QString mark = QStringLiteral("开往");
    const qsizetype at = itemName.indexOf(mark);
    QString name = at < 0 ? itemName : itemName.left(at);
    // Only the name loses its whitespace; the terminus after the mark is kept exactly as given.
    name.remove(QRegularExpression(QStringLiteral("\\s")));
    return {name, at < 0 ? QString() : itemName.mid(at + mark.size())};
}

}  // namespace StaSelectRules

/*
 * Rules behind the plan-detail screen. sectionsFor turns a plan code from 101 to 108 into its
 * ordered sections, and rowsIn sizes each one. codeAfterWalk chooses the walking code once it is
 * known which ends are stations. The remaining functions build the request URL, the row texts and
 * the share messages.
 */
#include "Classes/Bus/Sta2StaDetailRules.h"

#include <QStringList>
#include <cmath>

#include "Platform/Net/UrlQuery.h"

namespace Sta2StaDetailRules {

// Even codes add a transfer (TransferStation and Lines2). Codes 103, 104, 107 and 108 begin with a
// walk, and 105 to 108 end with one. Any other code gives no sections.
QList<RowKind> sectionsFor(int code)
{
    using R = RowKind;
    switch (code) {
    case 101: return {R::Board, R::Lines1, R::Alight};
    case 102: return {R::Board, R::Lines1, R::TransferStation, R::Lines2, R::Alight};
    case 103: return {R::StartWalk, R::WalkToStation, R::Lines1, R::Alight};
    case 104: return {R::StartWalk, R::WalkToStation, R::Lines1, R::TransferStation, R::Lines2, R::Alight};
    case 105: return {R::Board, R::Lines1, R::StationToWalk, R::EndWalk};
    case 106: return {R::Board, R::Lines1, R::TransferStation, R::Lines2, R::StationToWalk, R::EndWalk};
    case 107: return {R::StartWalk, R::WalkToStation, R::Lines1, R::StationToWalk, R::EndWalk};
    case 108:
        return {R::StartWalk, R::WalkToStation, R::Lines1, R::TransferStation, R::Lines2, R::StationToWalk, R::EndWalk};
    default: return {};
    }
}

// A line section has one row per line, and a walk section has two; every other section has one
// row.
int rowsIn(RowKind kind, int lines1, int lines2)
{
    switch (kind) {
    case RowKind::Lines1: return lines1;
    case RowKind::Lines2: return lines2;
    case RowKind::StartWalk:
    case RowKind::EndWalk: return 2;
    default: return 1;
    }
}

// Only Direct and Transfer are rewritten; every other code is returned as it is. Transfer adds 1
// to the base code. For example, Transfer with neither end a station gives 107 + 1 = 108, and with
// only the end a station it gives 103 + 1 = 104.
int codeAfterWalk(int code, bool startIsStation, bool endIsStation)
{
    if (code != Direct && code != Transfer)
        return code;
    const int transfer = code == Transfer ? 1 : 0;
    if (!startIsStation && !endIsStation)
        return 107 + transfer;
    if (startIsStation)
        return 105 + transfer;
    return 103 + transfer;
}

QUrl detailUrl(const QString& base, const QString& from, const QString& to, const QString& id, bool full)
{
    UrlQuery query;
    query.add(QStringLiteral("from"), from).add(QStringLiteral("to"), to).add(QStringLiteral("id"), id);
    // A full request adds "detail=" with an empty value after the from, to and id pairs, and the
    // path is always the base followed by "switch.json".
    if (full)
        query.addLiteral(QStringLiteral("detail="));
    return query.urlWithBase(base + QStringLiteral("switch.json"));
}

QString walkingText(double metres)
{
    // The negated test also catches zero, negative values and NaN, all of which show the loading
    // text.
    if (!(metres > 0))
        return QStringLiteral("获取中");
    // Clamped to 1e15 before the cast, so a huge or infinite distance cannot overflow qint64. The
    // value is truncated, not rounded: 120.9 gives "步行120米".
    return QStringLiteral("步行%1米").arg(qint64(std::trunc(std::min(metres, 1e15))));
}

QString statusText(int interval)
{
    return QStringLiteral("途经%1站").arg(interval);
}

QString stationName(int stationId, const QList<StationTypePos>& stations)
{
    for (const StationTypePos& station : stations)
        if (station.stationId == stationId)
            return station.name;
    return {};
}

QString lineName(int lid, const QList<LineInExtend>& lines)
{
    for (const LineInExtend& line : lines)
        if (line.lineId == lid)
            return line.name;
    return {};
}

// When several entries share the id, the last one's terminus wins, whereas lineName returns the
// first match.
QString lineTerminus(int lid, const QList<LineInExtend>& lines)
{
    QString terminus;
    for (const LineInExtend& line : lines)
        if (line.lineId == lid)
            terminus = line.to;
    return terminus;
}

QString allLineNames(const QList<LineIntervalStatusFull>& lines)
{
    QStringList parts;
    for (const LineIntervalStatusFull& line : lines)
        parts << (line.latest < 0 ? line.name : QStringLiteral("%1,距离%2站").arg(line.name, QString::number(line.latest)));
    return parts.join(QLatin1Char(','));
}

QString directShareText(const QString& from, const QString& to, const QList<LineIntervalStatusFull>& lines,
                        const QString& trailer)
{
    return QStringLiteral("从【%1】到【%2】直达: 【%3】。%4").arg(from, to, allLineNames(lines), trailer);
}

QString transferShareText(const QString& from, const QString& to, const QList<LineIntervalStatusFull>& lines1,
                          const QString& switchStation, const QList<LineIntervalStatusFull>& lines2,
                          const QString& trailer)
{
    // `to` is filled in twice: once as the destination, and again as where the second leg arrives.
    return QStringLiteral("从【%1】到【%2】换乘:乘坐【%3】到达 【%4】 转乘【%5】到达【%6】。%7")
        .arg(from, to, allLineNames(lines1), switchStation, allLineNames(lines2), to, trailer);
}

// Only two rows count as walk legs: row 1 of StartWalk and row 0 of EndWalk. These are the walking
// rows drawn by the cell's two walk setters. A section outside the code's list gives None.
WalkLeg walkLegOfRow(int code, int section, int row)
{
    const QList<RowKind> kinds = sectionsFor(code);
    if (section < 0 || section >= kinds.size())
        return WalkLeg::None;
    if (kinds[section] == RowKind::StartWalk && row == 1)
        return WalkLeg::Start;
    if (kinds[section] == RowKind::EndWalk && row == 0)
        return WalkLeg::End;
    return WalkLeg::None;
}

}  // namespace Sta2StaDetailRules

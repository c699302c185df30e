/*
 * Decides which names a journey search sends, builds the search URL and joins line names.
 * namesToSend judges each end with nameOf and merges the two problems, preferring a missing own
 * position; nameOf and hasUsablePosition share isNoFix to judge position values.
 */
#include "Classes/Bus/Sta2StaRules.h"

#include "Platform/Net/UrlQuery.h"

namespace Sta2StaRules {

namespace {

// A value counts as no fix when it is not a number or is exactly 0 or 1: "1" and "abc" fail,
// "116.3" passes.
bool isNoFix(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return !ok || number == 0 || number == 1;
}

// The name to send for one end; none when there is none to send.
std::optional<QString> nameOf(const TransferPoi& poi, bool byNameWhenShort, const NearestStation& nearest,
                              NamesToSend::Problem& problem)
{
    // The checks run in order: a station is sent by name whatever its position, then the rider's
    // own position without a fix is its own problem, then a short position falls back to the name
    // when allowed.
    if (poi.type() == TransferPoi::BusStation)
        return poi.name;
    if (poi.type() == TransferPoi::MyPosition && !hasUsablePosition(poi)) {
        problem = NamesToSend::NoOwnPosition;
        return std::nullopt;
    }
    if (poi.pos.size() < 2 && byNameWhenShort)
        return poi.name;
    // Past here a point needs exactly two usable elements; three elements, or a value of 0 or 1,
    // means no near station.
    if (poi.pos.size() < 2 || !hasUsablePosition(poi)) {
        problem = NamesToSend::NoNearStation;
        return std::nullopt;
    }
    // Positions are stored as [lon, lat]; no lookup, no result or an empty name all count as no
    // station near.
    std::optional<QString> name = nearest ? nearest(poi.pos[1].toDouble(), poi.pos[0].toDouble()) : std::nullopt;
    if (!name || name->isEmpty()) {
        problem = NamesToSend::NoNearStation;
        return std::nullopt;
    }
    return name;
}

}  // namespace

bool hasUsablePosition(const TransferPoi& poi)
{
    return poi.pos.size() == 2 && !isNoFix(poi.pos[0]) && !isNoFix(poi.pos[1]);
}

NamesToSend namesToSend(const TransferPoi& start, const TransferPoi& end, const NearestStation& nearest)
{
    NamesToSend out;
    NamesToSend::Problem startProblem = NamesToSend::None;
    NamesToSend::Problem endProblem = NamesToSend::None;
    // Both ends are always judged, so the nearest lookup may run for the end even when the start
    // has already failed.
    const std::optional<QString> from = nameOf(start, true, nearest, startProblem);
    const std::optional<QString> to = nameOf(end, true, nearest, endProblem);
    // A missing own position wins over a missing station. Every nullopt path sets a problem, so
    // from and to hold values once both problems are None.
    if (startProblem == NamesToSend::NoOwnPosition || endProblem == NamesToSend::NoOwnPosition)
        out.problem = NamesToSend::NoOwnPosition;
    else if (startProblem != NamesToSend::None || endProblem != NamesToSend::None)
        out.problem = NamesToSend::NoNearStation;
    else if (from->isEmpty() || to->isEmpty())
        out.problem = NamesToSend::NoNearStation;
    // With a problem the names stay empty.
    if (out.problem == NamesToSend::None) {
        out.from = *from;
        out.to = *to;
    }
    return out;
}

QUrl searchUrl(const QString& base, const QString& from, const QString& to, int count)
{
    UrlQuery query;
    query.add(QStringLiteral("from"), from).add(QStringLiteral("to"), to).add(QStringLiteral("count"), count);
    // The path is appended to base with no separator added.
    return query.urlWithBase(base + QStringLiteral("search/switch.json"));
}

QString getAllLineNameWith(const QList<LineIntervalStatusFull>& lines, const QString& preStr, const QString& sufStr)
{
    QStringList names;
    for (const LineIntervalStatusFull& line : lines)
        names << line.name;
    // An empty list gives just preStr followed by sufStr; lines "1" and "K2" give "1\K2".
    return preStr + names.join(QLatin1Char('\\')) + sufStr;
}

}  // namespace Sta2StaRules

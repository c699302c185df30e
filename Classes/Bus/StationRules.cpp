/*
 * Turns a parsed station reply into a StationAnswer and formats the texts of a station's line rows
 * and share message. readStationReply first reads the payload as one station, then as a list to
 * choose from. The other functions are independent formatters used by the station screens.
 */
#include "Classes/Bus/StationRules.h"

#include <QStringList>

#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ShareRules.h"
#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

namespace StationRules {

StationAnswer readStationReply(const std::optional<QJsonObject>& reply)
{
    StationAnswer answer;
    // A missing body or a failed envelope leaves kind at its NoStation default.
    if (!reply || !ReplyCheck::isSuccess(*reply))
        return answer;
    const QJsonObject payload = ReplyCheck::payloadOf(*reply);
    answer.station = StationDetail::initWithDictionary(payload);
    // A named station wins: the payload is read as a choice list only when no station name came
    // out of it.
    if (!answer.station.name.isEmpty()) {
        answer.kind = StationAnswer::Kind::Station;
        return answer;
    }
    answer.choice = StationFuzzy::initWithDictionary(payload);
    // An empty choice list means nothing matched; the message is looked up in the whole reply, not
    // in the payload.
    if (answer.choice.stas.isEmpty()) {
        answer.kind = StationAnswer::Kind::Empty;
        answer.message = emptySearchMessage(*reply);
        return answer;
    }
    answer.kind = StationAnswer::Kind::Choice;
    return answer;
}

QString emptySearchMessage(const QJsonObject& reply)
{
    QString message = Json::text(Json::object(reply, "response"_L1), "message"_L1);
    if (message.isEmpty())
        message = Json::text(reply, "message"_L1);
    return message.isEmpty() ? QStringLiteral("查无此站") : message;
}

QString lineRowTitle(const LineInSta& line)
{
    if (line.dire.isEmpty())
        return line.name;
    // Only the first direction is shown, even when a line has more than one.
    const Dire& first = line.dire.first();
    return QStringLiteral("%1(%2-->%3)").arg(line.name, first.from, first.to);
}

QString lineRowTimes(const LineInSta& line)
{
    if (!line.dire.isEmpty()) {
        const Dire& first = line.dire.first();
        // Both times are needed; a single time alone falls back to the no-information text.
        if (!first.firstTime.isEmpty() && !first.lastTime.isEmpty())
            return QStringLiteral("首末班：%1--%2").arg(first.firstTime, first.lastTime);
    }
    return QStringLiteral("首末班：暂无信息");
}

QString allLineNames(const StationDetail& station)
{
    QStringList names;
    for (const LineInSta& line : station.lines)
        names << line.name;
    return names.join(u',');
}

QString shareText(const QString& stationName, const QString& lineNames, const QString& webSite)
{
    // All three values go into one multi-argument arg call, which substitutes them in a single
    // pass.
    return QStringLiteral("经过【%1】的线路【%2】%3")
        .arg(stationName, lineNames, QStringLiteral("，实时公交尽在嵘洲公交。") + ShareRules::moreInfo(webSite));
}

}  // namespace StationRules

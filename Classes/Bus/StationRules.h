#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "Classes/Data/Model/LineInSta.h"
#include "Classes/Data/Model/StationDetail.h"
#include "Classes/Data/Model/StationFuzzy.h"

// What the station screens make of the city server's station replies, and what a line row of
// the station detail shows.
namespace StationRules {

// One reading of a station reply ("station.json" or "search/station.json").
struct StationAnswer {
    enum class Kind {
        NoStation,  // the envelope failed: "不存在此站点"
        Station,    // one station with its lines
        Choice,     // several stations to choose from
        Empty,      // no station matches: `message`
    } kind
        = Kind::NoStation;
    StationDetail station;
    StationFuzzy choice;
    QString message;
};

// `reply` is the parsed body, none when it was no JSON object.
StationAnswer readStationReply(const std::optional<QJsonObject>& reply);
// The text of a reply that found no station: the "message" inside a "response" object, else a
// top-level "message", else "查无此站".
QString emptySearchMessage(const QJsonObject& reply);

// "%@(%@-->%@)": the line name and its first direction's ends; the name alone without one.
QString lineRowTitle(const LineInSta& line);
// "首末班：%@--%@", or "首末班：暂无信息" without both times.
QString lineRowTimes(const LineInSta& line);
// The line names in order, joined by ",".
QString allLineNames(const StationDetail& station);
// "经过【station】的线路【lines】" and the closing line, which names the maker's web site.
QString shareText(const QString& stationName, const QString& lineNames, const QString& webSite);

}  // namespace StationRules

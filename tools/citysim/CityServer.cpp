/*
 * Serves the city's real-time API. The constructor registers each endpoint under kCityApiPath on
 * the host, and every handler checks the Basic credential before calling its member function.
 * Handlers resolve lines, stops and station groups through City's lookups and read the simulated
 * time from the clock. Reply shaping is left to RealtimeReplies and journey search to
 * planJourneys.
 */
#include "tools/citysim/CityServer.h"

#include "tools/citysim/City.h"
#include "tools/citysim/JourneyPlanner.h"
#include "tools/citysim/RealtimeReplies.h"
#include "tools/citysim/SimClock.h"
#include "tools/citysim/SimContext.h"

namespace citysim {
namespace {

constexpr int kMostChoices = 50;

// "lon,lat" as the clients send it; nullopt when it is not two numbers or is (0, 0).
std::optional<std::pair<double, double>> position(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okLon = false;
    bool okLat = false;
    const double lon = parts[0].toDouble(&okLon);
    const double lat = parts[1].toDouble(&okLat);
    // A failed parse or the pair (0, 0) counts as no position, so callers take their path for
    // requests without a location.
    if (!okLon || !okLat || (lon == 0 && lat == 0))
        return std::nullopt;
    return std::make_pair(lon, lat);
}

Reply missing(const char* field)
{
    return Reply::failure(QStringLiteral("参数错误：%1").arg(QLatin1String(field)), QStringLiteral("bad-param"));
}

}  // namespace

CityServer::CityServer(SimContext& context)
    : _context(context), _host(QStringLiteral("city"), context.faults, context.log)
{
    using Method = Reply (CityServer::*)(const Call&);
    const QList<std::pair<const char*, Method>> routes{
        {"latestio.json", &CityServer::latest},       {"search/line.json", &CityServer::searchLine},
        {"station.json", &CityServer::station},       {"search/station.json", &CityServer::searchStation},
        {"extend/station.json", &CityServer::nearby}, {"search/switch.json", &CityServer::searchJourney},
        {"switch.json", &CityServer::journey},
    };
    for (const auto& [name, method] : routes) {
        const QString endpoint = QString::fromLatin1(name);
        _host.get(QLatin1String(kCityApiPath) + endpoint, endpoint, [this, method](const Call& call) {
            if (call.header(QStringLiteral("Authorization"))
                != QStringLiteral("Basic ") + _context.secrets.cityCredential)
                return Reply::failure(QStringLiteral("未授权"), QStringLiteral("bad-credential"), 401);
            return (this->*method)(call);
        });
    }
}

Reply CityServer::latest(const Call& call)
{
    const City& city = _context.city;
    const qint64 now = _context.clock.now();
    // lid may be either the static or the real-time id. An unknown or absent id gives -1, and the
    // name is tried next.
    int line = city.lineIndexById(call.param(QStringLiteral("lid")).toInt());
    const QString name = call.param(QStringLiteral("lname"));
    if (line < 0 && !name.isEmpty()) {
        // Exact name match. The loop ends at the first direction with that name, which is the
        // outbound one, since directions are stored out then back.
        for (int i = 0; i < city.lines.size() && line < 0; ++i)
            line = city.lines[i].name == name ? i : -1;
    }
    if (line < 0) {
        // A line the server does not know: no candidates and no message (the app says so itself).
        return Reply::json(QJsonObject{{QStringLiteral("success"), 1},
                                       {QStringLiteral("result"), RealtimeReplies::lineChoice(city, now, {})}});
    }

    int stop = city.stopIndexById(call.param(QStringLiteral("sid")).toInt());
    // A stop not on this direction is dropped. A client that kept the stop from the opposite
    // direction then gets the stop nearest its position instead.
    if (stop >= 0 && !city.lines[line].stops.contains(stop))
        stop = -1;
    if (stop < 0) {
        if (const auto pos = position(call.param(QStringLiteral("pos"))))
            stop = RealtimeReplies::nearestStopOn(city, line, pos->first, pos->second);
    }
    // stop can still be -1 here, when neither sid nor pos found one.
    return Reply::success(RealtimeReplies::lineFull(city, now, line, stop));
}

Reply CityServer::searchLine(const Call& call)
{
    const City& city = _context.city;
    const qint64 now = _context.clock.now();
    const QString query = call.param(QStringLiteral("query")).trimmed();
    if (query.isEmpty())
        return missing("query");
    QList<int> matches;
    QSet<QString> names;
    for (int i = 0; i < city.lines.size(); ++i) {
        const LineDirection& l = city.lines[i];
        // An exact name wins outright. It discards any partial matches collected before it and
        // picks the first direction stored under that name.
        if (l.name == query) {
            matches = {i};
            names = {l.name};
            break;
        }
        // Partial match by name substring or pinyin prefix, one direction per name, at most 50
        // names; for example, query "k" takes every express line by its pinyin.
        if ((l.name.contains(query, Qt::CaseInsensitive) || l.pinyin.startsWith(query, Qt::CaseInsensitive))
            && !names.contains(l.name) && names.size() < kMostChoices) {
            matches.append(i);
            names.insert(l.name);
        }
    }
    if (matches.isEmpty()) {
        // No line by that name: no candidates, and the server's own message.
        return Reply::json(QJsonObject{{QStringLiteral("success"), 1},
                                       {QStringLiteral("message"), QStringLiteral("没有找到相关线路")},
                                       {QStringLiteral("result"), RealtimeReplies::lineChoice(city, now, {})}});
    }
    // Several candidates give a choice list. Exactly one is answered as the full line, just as an
    // exact match would be.
    if (matches.size() != 1)
        return Reply::success(RealtimeReplies::lineChoice(city, now, matches));
    int stop = -1;
    if (const auto pos = position(call.param(QStringLiteral("pos"))))
        stop = RealtimeReplies::nearestStopOn(city, matches.first(), pos->first, pos->second);
    return Reply::success(RealtimeReplies::lineFull(city, now, matches.first(), stop));
}

Reply CityServer::station(const Call& call)
{
    const City& city = _context.city;
    int stop = -1;
    // An id parameter takes precedence over pos even when it names no stop; that case then ends in
    // unknown-station.
    if (call.has(QStringLiteral("id"))) {
        stop = city.stopIndexById(call.param(QStringLiteral("id")).toInt());
    } else if (const auto pos = position(call.param(QStringLiteral("pos")))) {
        // Takes the single nearest stop within 2000 m and maps the id in that reply back to a stop
        // index.
        const QJsonArray near = RealtimeReplies::nearby(city, pos->first, pos->second, 2000, 1);
        if (!near.isEmpty())
            stop = city.stopIndexById(near.first().toObject().value(QStringLiteral("id")).toInt());
    } else {
        return missing("id");
    }
    if (stop < 0)
        return Reply::failure(QStringLiteral("站点不存在"), QStringLiteral("unknown-station"));
    return Reply::success(RealtimeReplies::stationDetail(city, _context.clock.now(), stop));
}

Reply CityServer::searchStation(const Call& call)
{
    const City& city = _context.city;
    const QString query = call.param(QStringLiteral("query")).trimmed();
    if (query.isEmpty())
        return missing("query");
    QList<int> groups;
    // An exact group name wins. Otherwise groups match by name substring (case-sensitive) or
    // pinyin substring (case-insensitive), up to 50 of them in group order.
    const int exact = city.groupIndexByName(query);
    if (exact >= 0) {
        groups = {exact};
    } else {
        for (int g = 0; g < city.groups.size() && groups.size() < kMostChoices; ++g) {
            if (city.groups[g].name.contains(query) || city.groups[g].pinyin.contains(query, Qt::CaseInsensitive))
                groups.append(g);
        }
    }
    // A single group is shown in detail through its first stop. Zero or several give a choice
    // list, which is empty when nothing matched.
    if (groups.size() == 1)
        return Reply::success(
            RealtimeReplies::stationDetail(city, _context.clock.now(), city.groups[groups.first()].stops.first()));
    return Reply::success(RealtimeReplies::stationChoice(city, groups));
}

Reply CityServer::nearby(const Call& call)
{
    const auto pos = position(call.param(QStringLiteral("pos")));
    if (!pos)
        return Reply::success(QJsonArray());
    bool okRange = false;
    bool okLimit = false;
    int range = call.param(QStringLiteral("range")).toInt(&okRange);
    int limit = call.param(QStringLiteral("limit")).toInt(&okLimit);
    // Missing, unparsable or non-positive values fall back to 1500 m and 50. Larger values are
    // capped at 20000 m and 200.
    range = okRange && range > 0 ? std::min(range, 20000) : 1500;
    limit = okLimit && limit > 0 ? std::min(limit, 200) : 50;
    return Reply::success(RealtimeReplies::nearby(_context.city, pos->first, pos->second, range, limit));
}

Reply CityServer::searchJourney(const Call& call)
{
    const City& city = _context.city;
    const QString from = call.param(QStringLiteral("from"));
    const QString to = call.param(QStringLiteral("to"));
    // Journey search needs exact group names; partial names are not resolved here.
    const int fromGroup = city.groupIndexByName(from);
    const int toGroup = city.groupIndexByName(to);
    if (fromGroup < 0 || toGroup < 0)
        return Reply::failure(QStringLiteral("站点不存在"), QStringLiteral("unknown-station"));
    bool ok = false;
    const int count = call.param(QStringLiteral("count")).toInt(&ok);
    // A missing or non-positive count asks for 50 plans, the same number journey() uses.
    const QList<Journey> journeys = planJourneys(city, fromGroup, toGroup, ok && count > 0 ? count : 50);
    const qint64 now = _context.clock.now();
    QJsonArray plans;
    for (int i = 0; i < journeys.size(); ++i)
        plans.append(RealtimeReplies::plan(city, now, journeys[i], i + 1));
    return Reply::success(
        QJsonObject{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}, {QStringLiteral("solution"), plans}});
}

Reply CityServer::journey(const Call& call)
{
    const City& city = _context.city;
    const int fromGroup = city.groupIndexByName(call.param(QStringLiteral("from")));
    const int toGroup = city.groupIndexByName(call.param(QStringLiteral("to")));
    const int id = call.param(QStringLiteral("id")).toInt();
    // Plans are numbered in the order the search gives them, which the data fixes.
    const QList<Journey> journeys = planJourneys(city, fromGroup, toGroup, 50);
    // A missing or non-numeric id reads as 0, so it fails here.
    if (id < 1 || id > journeys.size())
        return Reply::failure(QStringLiteral("换乘方案不存在"), QStringLiteral("unknown-plan"));
    return Reply::success(RealtimeReplies::planDetail(city, _context.clock.now(), journeys[id - 1], id));
}

}  // namespace citysim

/*
 * Holds the faults the servers inject, keyed by endpoint name with "*" as the fallback, in one
 * hash behind a mutex. The control endpoint, tests and the command-line parse write it, while
 * server threads call take for each request. Fault kinds map to and from their names through one
 * table, and endpoint names are checked against a fixed list. It also records which routes the
 * servers actually registered.
 */
#include "tools/citysim/FaultPlan.h"

#include <array>

namespace citysim {
namespace {
struct KindName {
    FaultKind kind;
    const char* name;
};
// The table's order is the order kindNames lists; lookups in both directions scan it linearly.
constexpr std::array<KindName, 9> kKinds{{
    {FaultKind::None, "none"},
    {FaultKind::NoAnswer, "timeout"},
    {FaultKind::Http500, "http500"},
    {FaultKind::NotJson, "notjson"},
    {FaultKind::Failure, "failure"},
    {FaultKind::WrongTypes, "wrongtypes"},
    {FaultKind::Truncated, "truncated"},
    {FaultKind::Cut, "cut"},
    {FaultKind::Body, "body"},
}};

QString joined(const QStringList& names)
{
    return names.join(QStringLiteral(", "));
}
}  // namespace

void FaultPlan::set(const QString& endpoint, const Fault& fault)
{
    std::lock_guard lock(_mutex);
    _faults.insert(endpoint, fault);
}

void FaultPlan::clear(const QString& endpoint)
{
    std::lock_guard lock(_mutex);
    _faults.remove(endpoint);
}

void FaultPlan::clearAll()
{
    std::lock_guard lock(_mutex);
    _faults.clear();
}

// Each request consumes at most one fault: the endpoint's own if present, otherwise the "*" one.
std::optional<Fault> FaultPlan::take(const QString& endpoint)
{
    std::lock_guard lock(_mutex);
    for (const QString& key : {endpoint, QStringLiteral("*")}) {
        auto it = _faults.find(key);
        if (it == _faults.end())
            continue;
        Fault fault = *it;
        // The copy returned is taken before the count drops. With remaining 2, the first take
        // returns 2 and stores 1, the second returns 1 and erases the entry, and the third falls
        // through to "*" or nullopt. A remaining of 0 or below is never counted down, so it
        // applies to every request.
        if (it->remaining > 0 && --it->remaining == 0)
            _faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

QString FaultPlan::kindName(FaultKind kind)
{
    for (const KindName& k : kKinds) {
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    }
    return {};
}

std::optional<FaultKind> FaultPlan::kindFromName(const QString& name)
{
    for (const KindName& k : kKinds) {
        // Case-insensitive, so "HTTP500" is accepted as Http500.
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    return std::nullopt;
}

QStringList FaultPlan::kindNames()
{
    QStringList names;
    for (const KindName& k : kKinds)
        names << QString::fromLatin1(k.name);
    return names;
}

// A function-local static, built on first call and shared by every caller after that.
const QStringList& FaultPlan::endpointNames()
{
    // The names the servers route under (ConfigServer, StaticDataServer, CityServer, PoiServer,
    // ReportServer, MapServer); a test keeps this list and the registered routes the same.
    static const QStringList names{
        QStringLiteral("StartFirst.ashx"),
        QStringLiteral("StartRecord.ashx"),
        QStringLiteral("AreaList.ashx"),
        QStringLiteral("SingleArea.ashx"),
        QStringLiteral("VersionCheck.ashx"),
        QStringLiteral("Notice.ashx"),
        QStringLiteral("FB_Submit.ashx"),
        QStringLiteral("FB_GetAllUnloadList.ashx"),
        QStringLiteral("FB_GetSingleUnloadList.ashx"),
        QStringLiteral("image"),
        QStringLiteral("page"),
        QStringLiteral("StaticBusData.json"),
        QStringLiteral("latestio.json"),
        QStringLiteral("search/line.json"),
        QStringLiteral("station.json"),
        QStringLiteral("search/station.json"),
        QStringLiteral("extend/station.json"),
        QStringLiteral("search/switch.json"),
        QStringLiteral("switch.json"),
        QStringLiteral("SinglePOI.ashx"),
        QStringLiteral("UserFeedbackAdd.ashx"),
        QStringLiteral("tiles"),
        QStringLiteral("geocode"),
        QStringLiteral("place"),
        QStringLiteral("walking"),
        QStringLiteral("offline/cities"),
        QStringLiteral("offline/package"),
        QStringLiteral("weather/sk"),
        QStringLiteral("weather/forecast"),
    };
    return names;
}

QString FaultPlan::endpointError(const QString& endpoint)
{
    if (endpoint == QLatin1String("*") || endpointNames().contains(endpoint))
        return {};
    // Reached only when there is no exact match. The case-insensitive pass only serves a hint:
    // "startfirst.ashx" is refused with a suggestion of "StartFirst.ashx".
    for (const QString& name : endpointNames()) {
        if (name.compare(endpoint, Qt::CaseInsensitive) == 0)
            return QStringLiteral("unknown endpoint \"%1\" (did you mean \"%2\"? names are case-sensitive)")
                .arg(endpoint, name);
    }
    return QStringLiteral("unknown endpoint \"%1\"; endpoints: %2, or * for all")
        .arg(endpoint, joined(endpointNames()));
}

// Example: "latestio.json=http500:250" splits at the first '=' into "latestio.json" and
// ["http500", "250"], giving Http500 with delayMs 250. No count can be given here, so remaining
// stays -1 for every request.
bool FaultPlan::parse(const QString& setting, QString* error)
{
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const int eq = setting.indexOf(QLatin1Char('='));
    // -1 means there is no '='; 0 means the endpoint is empty; both are refused.
    if (eq <= 0)
        return refuse(QStringLiteral("\"%1\" is not ENDPOINT=KIND[:MS]").arg(setting));
    const QString endpoint = setting.left(eq);
    const QString endpointProblem = endpointError(endpoint);
    if (!endpointProblem.isEmpty())
        return refuse(endpointProblem);
    const QStringList parts = setting.mid(eq + 1).split(QLatin1Char(':'));
    const auto kind = kindFromName(parts.value(0));
    if (!kind)
        return refuse(QStringLiteral("unknown fault kind \"%1\"; kinds: %2").arg(parts.value(0), joined(kindNames())));
    // The kind is checked before the number of parts, so "x=bogus:1:2" is reported as an unknown
    // kind.
    if (parts.size() > 2)
        return refuse(QStringLiteral("\"%1\" is not ENDPOINT=KIND[:MS]").arg(setting));
    Fault fault;
    fault.kind = *kind;
    if (parts.size() > 1) {
        bool ok = false;
        fault.delayMs = parts[1].toInt(&ok);
        if (!ok || fault.delayMs < 0)
            return refuse(QStringLiteral("the delay in \"%1\" is not a number of milliseconds").arg(setting));
    }
    set(endpoint, fault);
    return true;
}

// Message and count are left out, and the delay is shown only when positive. The list is sorted
// because QHash iteration order is not fixed.
QStringList FaultPlan::activeSettings() const
{
    std::lock_guard lock(_mutex);
    QStringList settings;
    for (auto it = _faults.cbegin(); it != _faults.cend(); ++it) {
        QString text = it.key() + QLatin1Char('=') + kindName(it->kind);
        if (it->delayMs > 0)
            text += QLatin1Char(':') + QString::number(it->delayMs);
        settings << text;
    }
    settings.sort();
    return settings;
}

// Keeps the first-noted order and drops repeats.
void FaultPlan::noteRoute(const QString& endpoint)
{
    std::lock_guard lock(_mutex);
    if (!_routed.contains(endpoint))
        _routed << endpoint;
}

QStringList FaultPlan::routedEndpoints() const
{
    std::lock_guard lock(_mutex);
    return _routed;
}

}  // namespace citysim

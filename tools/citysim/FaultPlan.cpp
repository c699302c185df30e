#include "tools/citysim/FaultPlan.h"

#include <array>

namespace citysim {
namespace {
struct KindName {
    FaultKind kind;
    const char* name;
};
constexpr std::array<KindName, 8> kKinds{{
    {FaultKind::None, "none"},
    {FaultKind::NoAnswer, "timeout"},
    {FaultKind::Http500, "http500"},
    {FaultKind::NotJson, "notjson"},
    {FaultKind::Failure, "failure"},
    {FaultKind::WrongTypes, "wrongtypes"},
    {FaultKind::Truncated, "truncated"},
    {FaultKind::Cut, "cut"},
}};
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

std::optional<Fault> FaultPlan::take(const QString& endpoint)
{
    std::lock_guard lock(_mutex);
    for (const QString& key : {endpoint, QStringLiteral("*")}) {
        auto it = _faults.find(key);
        if (it == _faults.end())
            continue;
        Fault fault = *it;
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
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    return std::nullopt;
}

bool FaultPlan::parse(const QString& setting)
{
    const int eq = setting.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString endpoint = setting.left(eq);
    const QStringList parts = setting.mid(eq + 1).split(QLatin1Char(':'));
    const auto kind = kindFromName(parts.value(0));
    if (!kind)
        return false;
    Fault fault;
    fault.kind = *kind;
    if (parts.size() > 1) {
        bool ok = false;
        fault.delayMs = parts[1].toInt(&ok);
        if (!ok || fault.delayMs < 0)
            return false;
    }
    set(endpoint, fault);
    return true;
}

}  // namespace citysim

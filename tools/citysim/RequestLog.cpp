/*
 * Holds the request entries of every server behind one mutex, in arrival order, and trims the
 * oldest beyond a fixed cap. append is the only writer that wakes waiters. waitFor blocks on the
 * condition variable and recounts matching entries each time it wakes, while entries, entriesFor
 * and toJson hand out copies taken under the lock.
 */
#include "tools/citysim/RequestLog.h"

#include <QJsonObject>
#include <chrono>

namespace citysim {
namespace {
// The cap on kept entries: the 10,001st append drops the oldest one.
constexpr int kKeep = 10000;

QJsonArray pairs(const QList<QPair<QString, QString>>& list)
{
    QJsonArray out;
    for (const auto& [k, v] : list)
        out.append(QJsonArray{k, v});
    return out;
}
}  // namespace

QString LogEntry::param(const QString& name) const
{
    for (const auto& [k, v] : params) {
        if (k == name)
            return v;
    }
    return {};
}

QString LogEntry::header(const QString& name) const
{
    for (const auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

void RequestLog::append(const LogEntry& entry)
{
    {
        std::lock_guard lock(_mutex);
        _entries.append(entry);
        if (_entries.size() > kKeep)
            _entries.remove(0, _entries.size() - kKeep);
    }
    // Notifying after the lock is released lets woken waiters take the mutex at once.
    _changed.notify_all();
}

QList<LogEntry> RequestLog::entries() const
{
    std::lock_guard lock(_mutex);
    return _entries;
}

QList<LogEntry> RequestLog::entriesFor(const QString& endpoint) const
{
    std::lock_guard lock(_mutex);
    QList<LogEntry> out;
    for (const LogEntry& e : _entries) {
        if (e.endpoint == endpoint)
            out.append(e);
    }
    return out;
}

void RequestLog::clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
}

bool RequestLog::waitFor(const QString& endpoint, int count, int timeoutMs) const
{
    std::unique_lock lock(_mutex);
    // Returns false when time runs out with too few matches; entries already trimmed away by the
    // cap no longer count.
    return _changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int n = 0;
        for (const LogEntry& e : _entries)
            n += e.endpoint == endpoint ? 1 : 0;
        return n >= count;
    });
}

QJsonArray RequestLog::toJson() const
{
    std::lock_guard lock(_mutex);
    QJsonArray out;
    for (const LogEntry& e : _entries) {
        out.append(QJsonObject{
            {QStringLiteral("server"), e.server},
            {QStringLiteral("endpoint"), e.endpoint},
            {QStringLiteral("method"), e.method},
            {QStringLiteral("path"), e.path},
            {QStringLiteral("query"), e.query},
            {QStringLiteral("params"), pairs(e.params)},
            {QStringLiteral("headers"), pairs(e.headers)},
            {QStringLiteral("status"), e.status},
            {QStringLiteral("verdict"), e.verdict},
            {QStringLiteral("fault"), e.fault},
        });
    }
    return out;
}

}  // namespace citysim

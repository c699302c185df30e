#pragma once

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>
#include <condition_variable>
#include <mutex>

namespace citysim {

// One request as a server saw it. The credential never appears: an "Authorization" header
// is kept as its scheme and "***".
struct LogEntry {
    QString server;    // "config", "static", "city", "poi", "report", "control"
    QString endpoint;  // the handler's name, as faults are named
    QString method;
    QString path;
    QString query;                           // the raw query text, as sent (still percent-encoded)
    QList<QPair<QString, QString>> params;   // decoded query and form fields, in order
    QList<QPair<QString, QString>> headers;  // in order, credential masked
    int status = 0;
    // "ok", or why the request was refused: "bad-sign", "bad-credential", ...; "held" for a
    // request held unanswered, "cancelled" for one whose client hung up during its delay (these
    // two are logged as far as their head: no form fields).
    QString verdict;
    QString fault;  // the fault applied, empty for none

    QString param(const QString& name) const;
    QString header(const QString& name) const;  // case-insensitive
};

// The requests of every server, in arrival order. Keeps the latest 10,000.
class RequestLog {
public:
    void append(const LogEntry& entry);
    QList<LogEntry> entries() const;
    QList<LogEntry> entriesFor(const QString& endpoint) const;
    void clear();

    // Waits (without an event loop) until at least `count` entries for `endpoint` are in.
    bool waitFor(const QString& endpoint, int count, int timeoutMs) const;

    QJsonArray toJson() const;

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    QList<LogEntry> _entries;
};

}  // namespace citysim

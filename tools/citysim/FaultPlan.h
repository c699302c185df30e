#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace citysim {

enum class FaultKind {
    None,        // answer normally (after the delay, if any)
    NoAnswer,    // hold the request and never answer; the client times out
    Http500,     // status 500 with a short text body
    NotJson,     // status 200 with an HTML body
    Failure,     // the envelope with "success" 0 and a message
    WrongTypes,  // the normal answer with numbers as texts, texts as numbers and lists as objects
    Truncated,   // the normal answer announced whole, half of it sent, then the connection closed
    // Downloads: a whole (200) answer announced whole, its first part sent (half, or keepBytes),
    // then the connection closed. A resumed download (206) is not cut, so a client that resumes
    // with Range gets the rest.
    Cut,
    Body,  // `body` as JSON in place of the answer, with `status` (the request still checked)
};

struct Fault {
    FaultKind kind = FaultKind::None;
    int delayMs = 0;     // before answering; for NoAnswer how long to hold (0: until stopped)
    QString message;     // for Failure; a default text when empty
    int remaining = -1;  // requests it still applies to; -1 for every request
    qint64 keepBytes = -1;  // for Cut: bytes sent before the cut; -1 for half
    QByteArray body = {};   // for Body
    int status = 200;       // for Body
};

// Misbehaviour on demand, per endpoint ("latestio.json", "StartFirst.ashx", ...; "*" for all).
// Thread-safe: the servers' threads take faults while tests and the control endpoint set them.
class FaultPlan {
public:
    void set(const QString& endpoint, const Fault& fault);
    void clear(const QString& endpoint);
    void clearAll();

    // The fault for one request to `endpoint` (its own before "*"), counting it down.
    std::optional<Fault> take(const QString& endpoint);

    static QString kindName(FaultKind kind);
    static std::optional<FaultKind> kindFromName(const QString& name);
    static QStringList kindNames();

    // Every endpoint name a fault can be set for, as the servers register them ("*" aside).
    static const QStringList& endpointNames();
    // Empty when `endpoint` is "*" or one of endpointNames(); otherwise why it is refused.
    static QString endpointError(const QString& endpoint);

    // "endpoint=kind[:delayMs]" as given on the command line. An unknown endpoint (names are
    // case-sensitive, as the servers match them) or kind is refused with the reason in `error`.
    bool parse(const QString& setting, QString* error = nullptr);

    // The faults set now, each as "endpoint=kind[:delayMs]", sorted.
    QStringList activeSettings() const;

    // The servers note each route's endpoint name here as they set up, so that a test can hold
    // endpointNames() to what is really served.
    void noteRoute(const QString& endpoint);
    QStringList routedEndpoints() const;

private:
    mutable std::mutex _mutex;
    QHash<QString, Fault> _faults;
    QStringList _routed;
};

}  // namespace citysim

/*
 * Appends each event as one compact JSON line to a file once started with a non-blank key. Every
 * member reads or writes the state under one mutex, so calls may come from several threads.
 */
#include "Platform/Share/LocalAnalyticsClient.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Clock.h"

LocalAnalyticsClient::LocalAnalyticsClient(const QString& filePath) : _filePath(filePath) {}

void LocalAnalyticsClient::startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId)
{
    QMutexLocker lock(&_mutex);
    // Only whether there is a key matters here; the key itself is not kept.
    _started = !appKey.trimmed().isEmpty();
    _reportPolicy = reportPolicy;
    _channelId = channelId;
}

void LocalAnalyticsClient::setAppVersion(const QString& version)
{
    QMutexLocker lock(&_mutex);
    _appVersion = version;
}

bool LocalAnalyticsClient::isStarted() const
{
    QMutexLocker lock(&_mutex);
    return _started;
}

int LocalAnalyticsClient::reportPolicy() const
{
    QMutexLocker lock(&_mutex);
    return _reportPolicy;
}

QString LocalAnalyticsClient::filePath() const
{
    QMutexLocker lock(&_mutex);
    return _filePath.isEmpty() ? AppPaths::libraryFile(QStringLiteral("analytics.jsonl")) : _filePath;
}

void LocalAnalyticsClient::recordEvent(const QString& eventId, const QVariantMap& attributes)
{
    // The path is read before locking, since filePath takes the same non-recursive mutex itself
    // and would block here.
    const QString path = filePath();
    QMutexLocker lock(&_mutex);
    // An empty event id is dropped too, not only events before a keyed start.
    if (!_started || eventId.isEmpty())
        return;
    QJsonObject line;
    line.insert(QStringLiteral("time"), Clock::shared().now().toString(Qt::ISODate));
    line.insert(QStringLiteral("event"), eventId);
    if (!attributes.isEmpty())
        line.insert(QStringLiteral("attributes"), QJsonObject::fromVariantMap(attributes));
    line.insert(QStringLiteral("version"), _appVersion);
    line.insert(QStringLiteral("channel"), _channelId);
    // The file is opened per event while the lock is held, so lines written from two threads never
    // interleave.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;  // a full or read-only disk loses the count, never the app
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
    // Compact JSON has no line breaks of its own, so each newline ends exactly one object.
    file.write("\n");
}

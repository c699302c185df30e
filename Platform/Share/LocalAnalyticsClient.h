#pragma once

#include <QMutex>

#include "Platform/Share/AnalyticsClient.h"

// Keeps the events in a file of the app's data folder, one JSON object per line (time, event,
// attributes, app version, channel), instead of sending them to a statistics service. The
// report policy is kept for the day there is a service to send to.
class LocalAnalyticsClient : public AnalyticsClient {
public:
    // The file defaults to "analytics.jsonl" in the app's Library folder, found at each event
    // so that a moved data folder (tests, a demo home) is followed.
    explicit LocalAnalyticsClient(const QString& filePath = QString());

    void startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId) override;
    void setAppVersion(const QString& version) override;

    bool isStarted() const;
    int reportPolicy() const;
    QString filePath() const;

protected:
    void recordEvent(const QString& eventId, const QVariantMap& attributes) override;

private:
    mutable QMutex _mutex;
    QString _filePath;
    bool _started = false;
    int _reportPolicy = 0;
    QString _channelId;
    QString _appVersion;
};

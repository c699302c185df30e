/*
 * An analytics client for tests that keeps what it is told in public fields instead of sending it,
 * so a test reads the start arguments and the event list afterwards.
 */
#pragma once

#include <QList>
#include <QPair>

#include "Platform/Share/AnalyticsClient.h"

// Records what the app tells the analytics client.
class FakeAnalyticsClient : public AnalyticsClient {
public:
    void startWithAppkey(const QString& appKey, int policy, const QString& channel) override
    {
        startedWithKey = appKey;
        reportPolicy = policy;
        channelId = channel;
        // Counted, so a test can tell a repeated start from a single one.
        ++startCount;
    }
    void setAppVersion(const QString& version) override { appVersion = version; }

    int startCount = 0;
    QString startedWithKey;
    // Stays -1 until startWithAppkey runs, which tells a client that was never started apart from
    // one started with policy 0.
    int reportPolicy = -1;
    QString channelId;
    QString appVersion;
    QList<QPair<QString, QVariantMap>> events;

protected:
    void recordEvent(const QString& eventId, const QVariantMap& attributes) override
    {
        events.append({eventId, attributes});
    }
};

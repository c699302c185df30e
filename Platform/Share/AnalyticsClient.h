#pragma once

#include <QString>
#include <QVariantMap>

// Counts what riders do (shares, opened pages, calls). Started once at launch with the app's
// key from the configuration; the key is never written anywhere.
class AnalyticsClient {
public:
    static constexpr int kReportPolicySendInterval = 6;

    static AnalyticsClient& shared();
    static void setShared(AnalyticsClient* replacement);  // nullptr: the local record again

    virtual ~AnalyticsClient() = default;

    // Events before the start, or after a start without a key, are dropped.
    virtual void startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId) = 0;
    virtual void setAppVersion(const QString& version) = 0;

    void event(const QString& eventId) { recordEvent(eventId, QVariantMap()); }
    void event(const QString& eventId, const QVariantMap& attributes) { recordEvent(eventId, attributes); }

protected:
    virtual void recordEvent(const QString& eventId, const QVariantMap& attributes) = 0;
};

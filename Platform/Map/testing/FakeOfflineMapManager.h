#pragma once

#include <QHash>
#include <QList>

#include "Platform/Map/OfflineMapManager.h"

// An offline map manager for tests: the catalogue and local maps are what the test sets; start,
// pause and remove are recorded; reports go out through the real delivery (main thread, later).
class FakeOfflineMapManager : public OfflineMapManager {
public:
    QList<OfflineCityRecord> catalogue;
    QList<OfflineUpdateElement> locals;
    QList<int> started;
    QList<int> paused;
    QHash<int, OfflineMapError> errors;
    QList<int> refused;  // cities whose start is refused
    int catalogueAsks = 0;

    QList<OfflineCityRecord> getOfflineCityList() const override { return catalogue; }
    QList<OfflineUpdateElement> getAllUpdateInfo() const override { return locals; }
    bool start(int cityId) override
    {
        if (refused.contains(cityId))
            return false;
        started.append(cityId);
        return true;
    }
    void ensureCatalogue() override { ++catalogueAsks; }
    bool pause(int cityId) override
    {
        paused.append(cityId);
        return true;
    }
    bool remove(int cityId) override
    {
        return locals.removeIf([cityId](const OfflineUpdateElement& e) { return e.cityID == cityId; }) > 0;
    }
    OfflineMapError errorOf(int cityId) const override { return errors.value(cityId, OfflineMapError::None); }

    // Sets the city's ratio (and status) and reports progress.
    void progress(int cityId, int ratio)
    {
        for (OfflineUpdateElement& e : locals) {
            if (e.cityID == cityId) {
                e.ratio = ratio;
                e.status = ratio >= 100 ? OfflineStatusFinished : OfflineStatusDownloading;
            }
        }
        report(OfflineReportProgress, cityId);
    }
    void sendReport(int type, int cityId) { report(type, cityId); }
};

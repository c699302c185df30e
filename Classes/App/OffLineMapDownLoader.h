#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "Platform/Map/OfflineMapManager.h"

// The process's owner of the offline maps: whether a city's map is on the phone, and starting
// or resuming its download, with the progress in the status bar and toasts at start and end.
// The class methods work on the shared instance; tests make their own.
class OffLineMapDownLoader : public QObject, public OfflineMapDelegate {
    Q_OBJECT
public:
    // With the kit's manager (a test's fake while one is installed).
    OffLineMapDownLoader();
    explicit OffLineMapDownLoader(std::unique_ptr<OfflineMapManager> offlineMap);
    ~OffLineMapDownLoader() override;

    static OffLineMapDownLoader* shareInstance();
    // A test's own loader in place of the process's (not owned); nullptr: the process's again.
    static void setShareInstance(OffLineMapDownLoader* replacement);

    static QList<OfflineUpdateElement> getLocalOfflineMap();
    static bool isDownloadedMapOfCityName(const QString& cityName);
    static bool isDownLoading();
    static void startDownLoadOffLineMap(const QString& cityName);

    // The same on this instance.
    bool isDownloadedMapOfCity(const QString& cityName) const;
    void startDownLoad(const QString& cityName);
    // Refused by the kit: not downloading, and the rider is told the map was not found.
    void startDownLoadMapWithCityId(int cityId);
    bool downLoading() const { return _downLoading; }
    OfflineMapManager* offlineMap() const { return _offlineMap.get(); }

    void onGetOfflineMapState(int type, int cityId) override;

private:
    // The first local map whose name contains the text; cityID 0 when none does.
    OfflineUpdateElement firstLocalMapNamed(const QString& cityName) const;
    void finish();

    std::unique_ptr<OfflineMapManager> _offlineMap;
    bool _downLoading = false;
};

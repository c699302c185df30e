/*
 * Drives the offline-map manager for the app. The static helpers forward to shareInstance(), which
 * is a loader that lives as long as the process unless a test installed its own. startDownLoad
 * looks for the city first among the local maps and then through the manager's search, and hands
 * the id to startDownLoadMapWithCityId. That method makes this loader the manager's delegate and
 * sets _downLoading. The manager reports back through onGetOfflineMapState. Reaching 100 percent,
 * or an error, calls finish(), which drops the delegate and clears the flag so that the next start
 * is accepted.
 */
#include "Classes/App/OffLineMapDownLoader.h"

#include "Classes/Widget/StringContains.h"
#include "Platform/UI/StatusBarProgress.h"
#include "Platform/UI/Toast.h"

OffLineMapDownLoader::OffLineMapDownLoader() : _offlineMap(OfflineMapManager::create()) {}

OffLineMapDownLoader::OffLineMapDownLoader(std::unique_ptr<OfflineMapManager> offlineMap)
    : _offlineMap(std::move(offlineMap))
{
}

OffLineMapDownLoader::~OffLineMapDownLoader()
{
    // Detaches only while the manager still points here, so a delegate that was set by another
    // object is left alone.
    if (_offlineMap && _offlineMap->delegate() == this)
        _offlineMap->setDelegate(nullptr);
}

namespace {
OffLineMapDownLoader* gReplacement = nullptr;
}

OffLineMapDownLoader* OffLineMapDownLoader::shareInstance()
{
    if (gReplacement)
        return gReplacement;
    // Never deleted, so the static helpers stay usable through shutdown.
    static OffLineMapDownLoader* shared = new OffLineMapDownLoader();  // lives as long as the process
    return shared;
}

void OffLineMapDownLoader::setShareInstance(OffLineMapDownLoader* replacement)
{
    gReplacement = replacement;
}

QList<OfflineUpdateElement> OffLineMapDownLoader::getLocalOfflineMap()
{
    return shareInstance()->offlineMap()->getAllUpdateInfo();
}

bool OffLineMapDownLoader::isDownloadedMapOfCityName(const QString& cityName)
{
    return shareInstance()->isDownloadedMapOfCity(cityName);
}

bool OffLineMapDownLoader::isDownLoading()
{
    return shareInstance()->downLoading();
}

void OffLineMapDownLoader::startDownLoadOffLineMap(const QString& cityName)
{
    shareInstance()->startDownLoad(cityName);
}

OfflineUpdateElement OffLineMapDownLoader::firstLocalMapNamed(const QString& cityName) const
{
    for (const OfflineUpdateElement& local : _offlineMap->getAllUpdateInfo()) {
        // Matching is by containment, in the manager's order, so a short name returns the first of
        // several local maps whose names contain it.
        if (isContainString(local.cityName, cityName))
            return local;
    }
    return {};
}

bool OffLineMapDownLoader::isDownloadedMapOfCity(const QString& cityName) const
{
    const OfflineUpdateElement local = firstLocalMapNamed(cityName);
    // cityID 0 is firstLocalMapNamed's value for "not found". Both a finished map and an updatable
    // one count as downloaded.
    return local.cityID != 0
        && (local.status == OfflineStatusFinished || local.status == OfflineStatusUpdatable);
}

void OffLineMapDownLoader::startDownLoad(const QString& cityName)
{
    // A catalogue that did not come at launch is asked for again: this start may not find the
    // city yet, the next one will.
    _offlineMap->ensureCatalogue();
    if (_downLoading) {
        Toast::showText(QStringLiteral("离线地图正在下载中"));
        return;
    }
    // Local maps come first. A finished one only tells the rider, and a map in any other state is
    // restarted by its id.
    if (!_offlineMap->getAllUpdateInfo().isEmpty()) {
        const OfflineUpdateElement local = firstLocalMapNamed(cityName);
        if (local.cityID != 0) {
            if (local.status == OfflineStatusFinished)
                Toast::showText(QStringLiteral("离线地图已下载完成"));
            else
                startDownLoadMapWithCityId(local.cityID);
            return;
        }
    }
    // Only the first search hit is started.
    const QList<OfflineCityRecord> hits = _offlineMap->searchCity(cityName);
    if (hits.isEmpty())
        Toast::showText(QStringLiteral("未找到该城市离线地图"));
    else
        startDownLoadMapWithCityId(hits.first().cityID);
}

void OffLineMapDownLoader::startDownLoadMapWithCityId(int cityId)
{
    // Becomes the delegate only when the manager has none.
    if (!_offlineMap->delegate())
        _offlineMap->setDelegate(this);
    if (!_offlineMap->start(cityId)) {
        // Refused (the catalogue does not know the city, or has not come): nothing runs, and a
        // loader left "downloading" would refuse every later start.
        finish();
        Toast::showText(QStringLiteral("未找到该城市离线地图"));
        return;
    }
    _downLoading = true;
    Toast::showText(QStringLiteral("正在下载离线地图"));
}

void OffLineMapDownLoader::finish()
{
    if (_offlineMap->delegate() == this)
        _offlineMap->setDelegate(nullptr);
    _downLoading = false;
}

void OffLineMapDownLoader::onGetOfflineMapState(int type, int cityId)
{
    switch (type) {
    case OfflineReportProgress: {
        const OfflineUpdateElement info = _offlineMap->getUpdateInfo(cityId);
        // Example: a ratio of 45 shows 0.45 in the status bar, while 100 or more ends the
        // download.
        if (info.ratio < 100) {
            StatusBarProgress::setProgress(info.ratio / 100.0);
            return;
        }
        finish();
        StatusBarProgress::setProgress(1);
        Toast::showText(QStringLiteral("离线地图已下载完成"));
        return;
    }
    case OfflineReportNewVersion:
        // The returned element is not used here.
        _offlineMap->getUpdateInfo(cityId);
        return;
    case OfflineReportError:
        // A failed download frees the loader: the next start is not refused.
        finish();
        StatusBarProgress::showError();
        return;
    default:
        return;
    }
}

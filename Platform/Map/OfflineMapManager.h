#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Map/MapServiceFactory.h"

// A city of the offline catalogue.
struct OfflineCityRecord {
    int cityID = 0;
    QString cityName;
    qint64 size = 0;  // bytes of its package
    QString version;
};

// Status numbers of a local map.
enum OfflineMapStatus {
    OfflineStatusUndefined = 0,
    OfflineStatusDownloading = 1,
    OfflineStatusWaiting = 2,
    OfflineStatusSuspended = 3,  // stopped part-way; a start resumes it
    OfflineStatusFinished = 4,   // complete and checked: the map uses it
    OfflineStatusFailed = 5,     // the download or its check failed; a start begins again
    OfflineStatusUpdatable = 10, // complete, and the catalogue has a newer version
};

// Kinds of report to the delegate (the second argument is the city id).
enum OfflineMapReport {
    OfflineReportProgress = 0,    // the city's ratio changed (100: complete and checked)
    OfflineReportNewVersion = 4,  // a newer package of a local map is in the catalogue
    OfflineReportError = 7,       // the download stopped: see errorOf(cityId)
    OfflineReportCatalogue = 8,   // the catalogue arrived (city id 0)
};

enum class OfflineMapError {
    None,
    Network,    // no connection, or the connection broke; a start resumes
    Damaged,    // the package did not pass its check; a start begins again
    NotFound,   // the catalogue does not know the city
    Storage,    // the package could not be written
};

// A local (downloaded or partly downloaded) map.
struct OfflineUpdateElement {
    int cityID = 0;
    QString cityName;
    qint64 size = 0;        // bytes on the phone
    qint64 serversize = 0;  // bytes of the whole package
    int ratio = 0;          // 0..100
    int status = OfflineStatusUndefined;
    bool update = false;    // a newer version is in the catalogue
    QString version;
};

class OfflineMapDelegate {
public:
    virtual ~OfflineMapDelegate() = default;
    virtual void onGetOfflineMapState(int type, int cityId) { (void)type, (void)cityId; }
};

// The offline maps: the catalogue of cities, the maps on the phone (in the order they were
// first started), and their downloads. Reports reach the delegate on the main thread, after the
// call that caused them returned.
class OfflineMapManager : public QObject {
public:
    static std::unique_ptr<OfflineMapManager> create();
    static void setFactory(MapServiceFactory<OfflineMapManager>::Factory factory);

    void setDelegate(OfflineMapDelegate* delegate) { _delegate = delegate; }
    OfflineMapDelegate* delegate() const { return _delegate.get(); }

    virtual QList<OfflineCityRecord> getOfflineCityList() const = 0;
    // Catalogue cities whose name contains the text.
    QList<OfflineCityRecord> searchCity(const QString& cityName) const;
    virtual QList<OfflineUpdateElement> getAllUpdateInfo() const = 0;
    // cityID 0 when the city has no local map.
    OfflineUpdateElement getUpdateInfo(int cityId) const;
    // Starts or resumes the city's download; false when the catalogue does not know the city
    // or its map is complete and current.
    virtual bool start(int cityId) = 0;
    virtual bool pause(int cityId) = 0;
    // Deletes the city's map and any part of it.
    virtual bool remove(int cityId) = 0;
    virtual OfflineMapError errorOf(int cityId) const = 0;
    // Asks the server for the catalogue when none has come from it yet (the last ask failed or
    // brought none); answers at once, the catalogue comes later with OfflineReportCatalogue.
    virtual void ensureCatalogue() {}

protected:
    // Tells the delegate later, on the main thread.
    void report(int type, int cityId);

private:
    DelegatePointer<OfflineMapDelegate> _delegate;
};

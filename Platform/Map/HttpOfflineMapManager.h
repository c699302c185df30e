#pragma once

#include <QFile>
#include <QHash>
#include <QUrl>
#include <memory>
#include <optional>

#include "Platform/Map/OfflineMapManager.h"
#include "Platform/Net/HttpClient.h"

class QJsonObject;
class TileSources;

// The offline maps of the map server: the catalogue ("offline/cities"), one MBTiles package a
// city ("offline/packages/<id>.mbtiles"). A package downloads into "<id>.mbtiles.part" in the
// app's data folder, asking with HTTP Range for what it lacks, so a broken download resumes where
// it stopped; once whole, its size and SHA-256 must equal the catalogue's and it must open as a
// package before it replaces the city's map and the map views use it. One download runs at a
// time; others wait their turn. The list of local maps is kept in "offline.json" beside them.
// Both the catalogue and the packages stream through the app's HTTP client; a transfer fails
// after 30 s without a byte.
class HttpOfflineMapManager : public OfflineMapManager {
public:
    explicit HttpOfflineMapManager(QUrl base = QUrl(), QString folder = QString(),
                                   std::shared_ptr<TileSources> sources = nullptr);
    ~HttpOfflineMapManager() override;

    QList<OfflineCityRecord> getOfflineCityList() const override;
    QList<OfflineUpdateElement> getAllUpdateInfo() const override;
    bool start(int cityId) override;
    bool pause(int cityId) override;
    bool remove(int cityId) override;
    OfflineMapError errorOf(int cityId) const override { return _errors.value(cityId, OfflineMapError::None); }

    // Asks for the catalogue again (also done once when made).
    void refreshCatalogue();
    void ensureCatalogue() override;
    QString folder() const { return _folder; }
    QString packagePath(int cityId) const;

private:
    struct Catalogued {
        OfflineCityRecord record;
        QString sha256;
        QString url;
    };
    struct Local {
        OfflineUpdateElement element;
        QString sha256;  // of the version on the phone or being fetched
    };

    static std::optional<Catalogued> cataloguedFrom(const QJsonObject& o);
    void catalogueArrived(const QByteArray& body, bool ok);
    void applyCatalogueToLocals();
    void next();
    void begin(int cityId);
    bool headArrived(const HttpReplyHead& head);
    bool bodyArrived(QByteArrayView data);
    void finished();
    void fail(int cityId, OfflineMapError error, int status);
    bool checkAndInstall(Local& local);
    void installPackage(int cityId);
    void load();
    void save() const;
    Local* localOf(int cityId);
    const Catalogued* catalogued(int cityId) const;

    QUrl _base;
    QString _folder;
    std::shared_ptr<TileSources> _sources;
    HttpClient::RequestId _catalogueRequest = 0;
    bool _catalogueRead = false;  // a catalogue came from the server since the manager was made
    QByteArray _catalogueBody;
    QList<Catalogued> _catalogue;
    QList<Local> _locals;  // in the order first started
    QHash<int, OfflineMapError> _errors;
    QList<int> _queue;
    int _running = 0;  // city id being fetched
    HttpClient::RequestId _request = 0;  // of the running download
    std::unique_ptr<QFile> _part;
    qint64 _offset = 0;
    bool _headerSeen = false;
};

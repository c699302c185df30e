/*
 * Keeps offline city map packages in step with the server's catalogue. It fetches the catalogue,
 * downloads packages one at a time into a part file with ranged requests that can resume, checks
 * each whole file, and hands it to the shared tile sources. The constructor reads offline.json,
 * reinstalls complete packages, then asks for the catalogue; catalogueArrived marks installed
 * cities whose hash changed as updatable. start queues a city and next moves the queue into begin,
 * whose streamed reply runs through headArrived, bodyArrived and finished; finished either
 * installs through checkAndInstall or calls fail, and both paths call next again. Changes to the
 * local list and catalogue are written back with save.
 */
#include "Platform/Map/HttpOfflineMapManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <utility>

#include "Platform/Core/AppPaths.h"
#include "Platform/Map/MBTilesPackage.h"
#include "Platform/Map/MapEndpoints.h"
#include "Platform/Map/MapReply.h"
#include "Platform/Map/TileSources.h"

namespace {

constexpr double kTransferTimeoutSeconds = 30.0;  // of silence
// Cap on the catalogue reply: the body receiver in refreshCatalogue returns false once the buffer
// grows past 1 MiB, so a reply of 1048577 bytes is refused.
constexpr qint64 kMaxCatalogueBytes = 1024 * 1024;

// Returns lower-case hex, the form that cataloguedFrom and load require. A file that cannot be
// opened gives an empty string, which never equals a 64-digit hash.
QString fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// "bytes 100-999/1000" -> 100
qint64 rangeStart(const QByteArray& contentRange)
{
    static const QRegularExpression re(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
    const auto m = re.match(QString::fromLatin1(contentRange).trimmed());
    // Returns -1 when the header is missing or malformed, so headArrived refuses that 206 reply.
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

}  // namespace

// Empty arguments fall back to the configured base URL, the app library's OfflineMaps folder and
// the process-wide tile sources.
HttpOfflineMapManager::HttpOfflineMapManager(QUrl base, QString folder, std::shared_ptr<TileSources> sources)
    : _base(base.isEmpty() ? MapEndpoints::baseUrl() : std::move(base)),
      _folder(folder.isEmpty() ? AppPaths::libraryFile(QStringLiteral("OfflineMaps")) : std::move(folder)),
      _sources(sources ? std::move(sources) : TileSources::shared())
{
    // The folder must exist before load reads offline.json, save writes it and downloads create
    // part files in it.
    QDir().mkpath(_folder);
    load();
    // Packages that are complete on disk go back to the tile sources at once. An updatable city
    // still has its old version installed, so it stays viewable until a new download replaces it.
    for (Local& local : _locals)
        if (local.element.status == OfflineStatusFinished || local.element.status == OfflineStatusUpdatable)
            installPackage(local.element.cityID);
    // The catalogue arrives later; until then start works from the catalogue that load restored.
    refreshCatalogue();
}

// Both in-flight requests hold callbacks that capture this, so they are cancelled here.
HttpOfflineMapManager::~HttpOfflineMapManager()
{
    if (_request != 0)
        HttpClient::mapKit().cancel(_request);
    if (_catalogueRequest != 0)
        HttpClient::mapKit().cancel(_catalogueRequest);
}

// Example: city 42 in folder F gives F/42.mbtiles; the download's part file adds .part to this
// path.
QString HttpOfflineMapManager::packagePath(int cityId) const
{
    return _folder + QStringLiteral("/%1.mbtiles").arg(cityId);
}

// ---------------------------------------------------------------- catalogue

void HttpOfflineMapManager::refreshCatalogue()
{
    const QUrl url = MapEndpoints::url(_base, QStringLiteral("offline/cities"));
    // Only one catalogue request runs at a time. With no base URL the url is empty and nothing is
    // sent.
    if (url.isEmpty() || _catalogueRequest != 0)
        return;
    HttpRequest request = HttpRequest::get(url);
    request.timeoutSeconds = kTransferTimeoutSeconds;
    _catalogueBody.clear();
    HttpStreamReceiver receiver;
    receiver.body = [this](QByteArrayView data) {
        _catalogueBody.append(data);
        return _catalogueBody.size() <= kMaxCatalogueBytes;
    };
    // The request id is cleared first so that a later refresh can start. The body is passed on
    // only for an HTTP 200 that did not fail; otherwise catalogueArrived gets empty data with ok
    // false and returns at once.
    _catalogueRequest = HttpClient::mapKit().sendStreamed(request, receiver, [this](const HttpResponse& response) {
        _catalogueRequest = 0;
        const bool ok = !response.failed && response.statusCode == 200;
        // std::exchange moves the buffer out and leaves it empty, so the buffer is not kept once
        // it has been handed over.
        const QByteArray body = ok ? std::exchange(_catalogueBody, {}) : QByteArray();
        _catalogueBody.clear();
        catalogueArrived(body, ok);
    });
}

// Yields nothing unless the entry has a positive id, a positive size and a 64-digit hex hash. The
// hash is lower-cased first, so upper-case hex is accepted.
std::optional<HttpOfflineMapManager::Catalogued> HttpOfflineMapManager::cataloguedFrom(const QJsonObject& o)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    Catalogued c;
    c.record.cityID = MapReply::intValue(o, "id");
    c.record.cityName = MapReply::text(o, "name");
    // JSON numbers are doubles, so the size is read as one and truncated; values up to 2^53 stay
    // exact.
    c.record.size = qint64(o.value(QLatin1String("size")).toDouble());
    c.record.version = MapReply::text(o, "version");
    c.sha256 = MapReply::text(o, "sha256").toLower();
    // Only packages the kit can check. The path is made from the id, never taken from a reply.
    if (c.record.cityID <= 0 || c.record.size <= 0 || !hex.match(c.sha256).hasMatch())
        return std::nullopt;
    // Example: id 7 gives offline/packages/7.mbtiles, which begin resolves against the base URL.
    c.url = QStringLiteral("offline/packages/%1.mbtiles").arg(c.record.cityID);
    return c;
}

void HttpOfflineMapManager::catalogueArrived(const QByteArray& body, bool ok)
{
    if (!ok)
        return;
    // MapReply::read works on a response, so a 200 reply is built around the body.
    HttpResponse response;
    response.statusCode = 200;
    response.responseData = body;
    QJsonObject result;
    if (MapReply::read(response, &result) != MapSearchNoError)
        return;
    // A reply without a list of cities, or whose list has none the kit can use, is no
    // catalogue: the one kept stays, and the next start asks again.
    const QJsonValue list = result.value(QLatin1String("cities"));
    if (!list.isArray())
        return;
    QList<Catalogued> cities;
    for (const QJsonValue& v : list.toArray())
        if (auto c = cataloguedFrom(v.toObject()))
            cities.append(*c);
    // An empty cities array is accepted and clears the catalogue. A non-empty array in which every
    // entry fails validation is ignored.
    if (cities.isEmpty() && !list.toArray().isEmpty())
        return;
    // Once set, this flag stops ensureCatalogue from asking again.
    _catalogueRead = true;
    _catalogue = cities;
    applyCatalogueToLocals();
    // Saving the new catalogue lets the next launch start downloads before its own refresh
    // returns.
    save();
    report(OfflineReportCatalogue, 0);
}

void HttpOfflineMapManager::applyCatalogueToLocals()
{
    for (Local& local : _locals) {
        const Catalogued* c = catalogued(local.element.cityID);
        if (!c)
            continue;
        // A finished city keeps the size of what is installed, because load compares the package
        // file against it; every other city takes the catalogue's size.
        local.element.serversize = local.element.status == OfflineStatusFinished ? local.element.serversize : c->record.size;
        // A hash that differs from the installed one means a new version: the city becomes
        // updatable and a new-version report is sent. Only finished cities are compared, so an
        // updatable city is not reported twice.
        const bool newer = local.element.status == OfflineStatusFinished && c->sha256 != local.sha256;
        if (newer) {
            local.element.status = OfflineStatusUpdatable;
            local.element.update = true;
            report(OfflineReportNewVersion, local.element.cityID);
        }
    }
}

QList<OfflineCityRecord> HttpOfflineMapManager::getOfflineCityList() const
{
    QList<OfflineCityRecord> out;
    for (const Catalogued& c : _catalogue)
        out.append(c.record);
    return out;
}

QList<OfflineUpdateElement> HttpOfflineMapManager::getAllUpdateInfo() const
{
    QList<OfflineUpdateElement> out;
    for (const Local& l : _locals)
        out.append(l.element);
    return out;
}

// Linear search. The pointer stays valid only until _catalogue is replaced or changed.
const HttpOfflineMapManager::Catalogued* HttpOfflineMapManager::catalogued(int cityId) const
{
    for (const Catalogued& c : _catalogue)
        if (c.record.cityID == cityId)
            return &c;
    return nullptr;
}

// Linear search. The pointer becomes invalid once _locals is appended to or filtered.
HttpOfflineMapManager::Local* HttpOfflineMapManager::localOf(int cityId)
{
    for (Local& l : _locals)
        if (l.element.cityID == cityId)
            return &l;
    return nullptr;
}

void HttpOfflineMapManager::ensureCatalogue()
{
    if (!_catalogueRead)
        refreshCatalogue();
}

// ---------------------------------------------------------------- downloads

bool HttpOfflineMapManager::start(int cityId)
{
    const Catalogued* c = catalogued(cityId);
    // A city must be in the catalogue to start; otherwise NotFound is recorded for errorOf and
    // false is returned.
    if (!c) {
        _errors.insert(cityId, OfflineMapError::NotFound);
        return false;
    }
    Local* local = localOf(cityId);
    // An installed current version needs no download.
    if (local && local->element.status == OfflineStatusFinished)
        return false;
    if (!local) {
        Local fresh;
        fresh.element.cityID = cityId;
        fresh.element.cityName = c->record.cityName;
        _locals.append(fresh);
        // The pointer into _locals is taken after the append.
        local = &_locals.last();
    }
    // Example: a part fetched for hash A while the catalogue now lists hash B is deleted, so a
    // Range request never joins bytes of two versions.
    if (local->sha256 != c->sha256 && local->element.status != OfflineStatusUpdatable) {
        // A part of an older version is of no use.
        QFile::remove(packagePath(cityId) + QStringLiteral(".part"));
    }
    // An update always starts from zero.
    if (local->element.status == OfflineStatusUpdatable)
        QFile::remove(packagePath(cityId) + QStringLiteral(".part"));
    // From here the local record describes the version being fetched; checkAndInstall compares the
    // finished part with this hash and size.
    local->sha256 = c->sha256;
    local->element.version = c->record.version;
    local->element.serversize = c->record.size;
    _errors.remove(cityId);
    // A city that is already running or queued returns true without being queued twice.
    if (_running == cityId || _queue.contains(cityId))
        return true;
    // An updatable city keeps that status while its new version downloads, since its old package
    // is still installed.
    if (local->element.status != OfflineStatusUpdatable)
        local->element.status = OfflineStatusWaiting;
    _queue.append(cityId);
    save();
    // next starts the download at once if nothing else is running.
    next();
    return true;
}

bool HttpOfflineMapManager::pause(int cityId)
{
    // A queued city simply leaves the queue and becomes suspended.
    if (_queue.removeAll(cityId) > 0) {
        if (Local* l = localOf(cityId))
            l->element.status = OfflineStatusSuspended;
        save();
        return true;
    }
    if (_running != cityId)
        return false;
    // The request id is cleared before the cancel. The part file is closed, and its bytes are kept
    // for a later ranged resume.
    if (_request != 0)
        HttpClient::mapKit().cancel(std::exchange(_request, 0));
    _running = 0;
    _part.reset();
    if (Local* l = localOf(cityId))
        l->element.status = OfflineStatusSuspended;
    save();
    next();
    return true;
}

bool HttpOfflineMapManager::remove(int cityId)
{
    // Pausing first stops the running download and closes its file before the files are deleted.
    if (_running == cityId)
        pause(cityId);
    _queue.removeAll(cityId);
    // Returns whether the city had a local record; its files are deleted either way.
    const bool had = localOf(cityId) != nullptr;
    _locals.removeIf([cityId](const Local& l) { return l.element.cityID == cityId; });
    // The package leaves the tile sources before its file is deleted.
    _sources->removePackage(cityId);
    QFile::remove(packagePath(cityId));
    QFile::remove(packagePath(cityId) + QStringLiteral(".part"));
    save();
    return had;
}

void HttpOfflineMapManager::next()
{
    // Only one download runs at a time.
    if (_running != 0 || _queue.isEmpty())
        return;
    begin(_queue.takeFirst());
}

void HttpOfflineMapManager::begin(int cityId)
{
    Local* local = localOf(cityId);
    const Catalogued* c = catalogued(cityId);
    // A city removed from the local list or the catalogue while queued is skipped, and the next
    // queued city is tried.
    if (!local || !c)
        return next();
    const QString partPath = packagePath(cityId) + QStringLiteral(".part");
    _part = std::make_unique<QFile>(partPath);
    // ReadWrite creates a missing part file and keeps the bytes of an existing one.
    if (!_part->open(QIODevice::ReadWrite)) {
        _part.reset();
        fail(cityId, OfflineMapError::Storage, OfflineStatusFailed);
        return;
    }
    // Resume point: the part's size, capped at the catalogue size. Example: a 700-byte part of a
    // 1000-byte package asks for bytes=700-; a part larger than the package is cut back to it.
    _offset = std::min(_part->size(), c->record.size);
    _part->resize(_offset);
    _part->seek(_offset);
    _running = cityId;
    _headerSeen = false;
    if (local->element.status != OfflineStatusUpdatable)
        local->element.status = OfflineStatusDownloading;
    local->element.size = _offset;
    // A part that is already whole goes straight to the check, without a request.
    if (_offset >= c->record.size) {
        finished();
        return;
    }
    // The client streams on the package's own server only, as it does for any streamed request.
    HttpRequest request = HttpRequest::get(MapEndpoints::url(_base, c->url));
    request.timeoutSeconds = kTransferTimeoutSeconds;
    if (_offset > 0) {
        request.headers.append({"Range", "bytes=" + QByteArray::number(_offset) + "-"});
        // If-Range carries the catalogue hash as an entity tag. A server whose copy has a
        // different tag answers 200 with the whole file, and headArrived then starts over.
        request.headers.append({"If-Range", "\"" + c->sha256.toLatin1() + "\""});
    }
    HttpStreamReceiver receiver;
    receiver.head = [this](const HttpReplyHead& head) { return headArrived(head); };
    receiver.body = [this](QByteArrayView data) { return bodyArrived(data); };
    // The completion callback does not look at the response; finished judges the download by how
    // many bytes arrived.
    _request = HttpClient::mapKit().sendStreamed(request, receiver, [this](const HttpResponse&) {
        _request = 0;
        finished();
    });
}

bool HttpOfflineMapManager::headArrived(const HttpReplyHead& head)
{
    // Only the first head is taken, and only while a part file is open.
    if (!_part || _headerSeen)
        return false;
    _headerSeen = true;
    if (head.statusCode == 200) {
        // The whole package (a server without ranges, or a new version): start over.
        _offset = 0;
        _part->resize(0);
        _part->seek(0);
        return true;
    }
    // Any status other than 200 or 206 refuses the body. A 206 counts only if its Content-Range
    // starts at the offset asked for; example: bytes 700-999/1000 for offset 700.
    return head.statusCode == 206 && rangeStart(head.header("Content-Range")) == _offset;
}

bool HttpOfflineMapManager::bodyArrived(QByteArrayView data)
{
    Local* local = localOf(_running);
    const Catalogued* c = catalogued(_running);
    if (!_part || !local || !c)
        return false;
    if (_offset + data.size() > c->record.size)
        return false;  // more than the catalogue announced: not the package we asked for
    if (_part->write(data.data(), data.size()) != data.size())
        return false;
    _offset += data.size();
    local->element.size = _offset;
    // Progress is capped at 99, so 100 appears only after the check. Example: 500 of 1000 bytes
    // gives 50. A report is sent only when the whole percentage changes.
    const int ratio = int(std::min<qint64>(99, _offset * 100 / c->record.size));
    if (ratio != local->element.ratio) {
        local->element.ratio = ratio;
        report(OfflineReportProgress, _running);
    }
    return true;
}

void HttpOfflineMapManager::finished()
{
    const int cityId = _running;
    Local* local = localOf(cityId);
    const Catalogued* c = catalogued(cityId);
    // The part is flushed and closed before checkAndInstall hashes and renames it.
    if (_part) {
        _part->flush();
        _part->close();
        _part.reset();
    }
    _running = 0;
    if (!local || !c) {
        next();
        return;
    }
    const bool complete = _offset == c->record.size;
    // A part short of the catalogue size, after a network drop, a refused reply or a cancel, ends
    // as suspended with a Network error.
    if (!complete) {
        // Keep what came: the next start asks only for the rest.
        fail(cityId, OfflineMapError::Network, OfflineStatusSuspended);
        return;
    }
    // A full-size part that fails the check is deleted, so the next start downloads from zero. An
    // update falls back to updatable and keeps its old package.
    if (!checkAndInstall(*local)) {
        QFile::remove(packagePath(cityId) + QStringLiteral(".part"));
        fail(cityId, OfflineMapError::Damaged, local->element.status == OfflineStatusUpdatable ? OfflineStatusUpdatable
                                                                                                 : OfflineStatusFailed);
        return;
    }
    save();
    report(OfflineReportProgress, cityId);
    next();
}

bool HttpOfflineMapManager::checkAndInstall(Local& local)
{
    const int cityId = local.element.cityID;
    const QString part = packagePath(cityId) + QStringLiteral(".part");
    // The part must match the size and hash that start recorded and must pass the MBTiles check
    // before anything installed is touched.
    if (QFileInfo(part).size() != local.element.serversize || fileSha256(part) != local.sha256
        || !MBTilesPackage::check(part))
        return false;
    _sources->removePackage(cityId);
    QFile::remove(packagePath(cityId));
    if (!QFile::rename(part, packagePath(cityId)))
        return false;
    // The new package is now the installed one, so progress reads 100 and the update flag clears.
    local.element.status = OfflineStatusFinished;
    local.element.update = false;
    local.element.ratio = 100;
    local.element.size = local.element.serversize;
    installPackage(cityId);
    return true;
}

// Registers the package with the tile sources under the city id. A file that will not open marks
// the city failed, and nothing is saved here.
void HttpOfflineMapManager::installPackage(int cityId)
{
    auto package = std::make_shared<MBTilesPackage>();
    if (package->open(packagePath(cityId))) {
        _sources->addPackage(cityId, package);
        return;
    }
    if (Local* local = localOf(cityId)) {
        local->element.status = OfflineStatusFailed;
        local->element.ratio = 0;
    }
}

void HttpOfflineMapManager::fail(int cityId, OfflineMapError error, int status)
{
    // Clears the running slot, stores the status and the error for errorOf, saves, reports, and
    // moves the queue on.
    _running = 0;
    if (Local* local = localOf(cityId))
        local->element.status = status;
    _errors.insert(cityId, error);
    save();
    report(OfflineReportError, cityId);
    next();
}

// ---------------------------------------------------------------- the list on disk

void HttpOfflineMapManager::load()
{
    QFile file(_folder + QStringLiteral("/offline.json"));
    // A missing or unreadable offline.json leaves both lists empty.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    for (const QJsonValue& v : root.value(QLatin1String("local")).toArray()) {
        const QJsonObject o = v.toObject();
        Local l;
        l.element.cityID = MapReply::intValue(o, "id");
        l.element.cityName = MapReply::text(o, "name");
        l.element.status = MapReply::intValue(o, "status");
        l.element.serversize = qint64(o.value(QLatin1String("size")).toDouble());
        l.element.version = MapReply::text(o, "version");
        l.sha256 = MapReply::text(o, "sha256");
        // Entries with a bad id or hash, or an id already loaded, are dropped. Unlike
        // cataloguedFrom, this does not lower-case the hash.
        if (l.element.cityID <= 0 || !hex.match(l.sha256).hasMatch() || localOf(l.element.cityID))
            continue;
        const bool complete = l.element.status == OfflineStatusFinished || l.element.status == OfflineStatusUpdatable;
        // A finished or updatable entry counts as installed only when its package file has exactly
        // the recorded size. Any other entry becomes suspended, with progress taken from the part
        // file; example: 300 of 1000 bytes gives 30.
        if (complete && QFileInfo(packagePath(l.element.cityID)).size() == l.element.serversize) {
            l.element.ratio = 100;
            l.element.size = l.element.serversize;
            l.element.update = l.element.status == OfflineStatusUpdatable;
        } else {
            // Whatever was running when the app stopped waits for a start to resume.
            l.element.status = OfflineStatusSuspended;
            l.element.size = QFileInfo(packagePath(l.element.cityID) + QStringLiteral(".part")).size();
            l.element.ratio = l.element.serversize > 0 ? int(std::min<qint64>(99, l.element.size * 100 / l.element.serversize)) : 0;
        }
        _locals.append(l);
    }
    // Each stored catalogue entry is validated again. _catalogueRead stays false, so
    // ensureCatalogue still asks the server.
    for (const QJsonValue& v : root.value(QLatin1String("catalogue")).toArray())
        if (auto c = cataloguedFrom(v.toObject()))
            _catalogue.append(*c);
}

void HttpOfflineMapManager::save() const
{
    QJsonArray locals, catalogue;
    for (const Local& l : _locals)
        locals.append(QJsonObject{{QStringLiteral("id"), l.element.cityID},
                                  {QStringLiteral("name"), l.element.cityName},
                                  {QStringLiteral("status"), l.element.status},
                                  {QStringLiteral("size"), double(l.element.serversize)},
                                  {QStringLiteral("version"), l.element.version},
                                  {QStringLiteral("sha256"), l.sha256}});
    for (const Catalogued& c : _catalogue)
        catalogue.append(QJsonObject{{QStringLiteral("id"), c.record.cityID},
                                     {QStringLiteral("name"), c.record.cityName},
                                     {QStringLiteral("size"), double(c.record.size)},
                                     {QStringLiteral("version"), c.record.version},
                                     {QStringLiteral("sha256"), c.sha256}});
    // QSaveFile replaces offline.json only on commit, so a write that stops partway leaves the
    // previous list in place.
    QSaveFile file(_folder + QStringLiteral("/offline.json"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("local"), locals}, {QStringLiteral("catalogue"), catalogue}})
                       .toJson(QJsonDocument::Compact));
        file.commit();
    }
}

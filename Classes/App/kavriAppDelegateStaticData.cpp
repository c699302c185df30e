#include "Classes/App/kavriAppDelegate.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include "Classes/App/LaunchRequests.h"
#include "Classes/App/LaunchRules.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/App/StaticDataImport.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/Dispatch.h"

// The city's static bus data: downloaded without blocking anything, imported on a thread of
// its own, and marked complete on the main thread when the import succeeded.

namespace {
constexpr double kStaticDataTimeoutSeconds = 60.0;
}  // namespace

void kavriAppDelegate::loadCityBusLineDataWithCity(const AreaDetail& city)
{
    _staticDataRetries = 0;
    startStaticDataDownload(city);
}

void kavriAppDelegate::startStaticDataDownload(const AreaDetail& city)
{
    _currentAreaDetail = city;
    const quint64 download = ++_staticDataDownload;
    const QUrl url(LaunchRequests::staticDataUrl(ServerAddress::staticDataBase(), city.code));
    // This drops a handshake still pending on the transport. The old object may be the one
    // whose callback is running now; it is let go once that callback has returned.
    if (_netWorkUtils) {
        _netWorkUtils->cancelRequest();
        std::shared_ptr<NetworkUtils> replaced(_netWorkUtils.release());
        Dispatch::toMainThread([replaced] {});
    }
    _netWorkUtils = std::make_unique<NetworkUtils>();
    // The city's document grows with its lines and stations: no reply limit applies to it.
    _netWorkUtils->setMaxReplyBytes(0);
    const QString authorization = QStringLiteral("Basic ") + Config::shared().value(Config::kStaticCredential);
    _netWorkUtils->requestWithUrl(
        url,
        [this, city, download](const NetworkRequest& request) { didFinishLoadCityBusLine(request, city, download); },
        [this, city, download](const NetworkRequest& request) {
            didFailLoadCityBusLine(request);
            retryStaticDataDownload(city, download);
        },
        this, nullptr, authorization, kStaticDataTimeoutSeconds, true);
}

void kavriAppDelegate::didFinishLoadCityBusLine(const NetworkRequest& request, const AreaDetail& city, quint64 download)
{
    // The bytes themselves: the document must be UTF-8, and text decoded by a guessed charset
    // would store names garbled.
    const QByteArray body = request.responseData;
    // A server error is a download that failed as well: whatever its body holds is no version
    // of the city's data, and it must not be stored under the city's checksum.
    if (!request.hasSuccessStatus()) {
        // The listener hears of its end as of any reply that imported nothing.
        didEndStaticDataImport(city, download, int(StaticDataImport::Outcome::NotComplete));
        return;
    }
    QPointer<kavriAppDelegate> guard(this);
    std::shared_ptr<std::atomic<int>> running = _importsRunning;
    std::shared_ptr<std::atomic<quint64>> newest = _newestImport;
    running->fetch_add(1);
    Dispatch::detachThread([guard, running, newest, body, city, download] {
        // Waiting imports get their turn in no set order: one that comes after the import of a
        // later download would put the older tables back under the later checksum.
        const StaticDataImport::Outcome outcome = StaticDataImport::importBody(body, city.code, [&] {
            if (download < newest->load())
                return false;
            newest->store(download);
            return true;
        });
        running->fetch_sub(1);
        Dispatch::toMainThread([guard, city, download, outcome] {
            if (!guard)
                return;
            // Empty lists are no version of the city either; only the listener is not told.
            if (outcome == StaticDataImport::Outcome::NothingToImport)
                guard->retryStaticDataDownload(city, download);
            else
                guard->didEndStaticDataImport(city, download, int(outcome));
        });
    });
}

bool kavriAppDelegate::waitForStaticDataImport(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isImporting() && !deadline.hasExpired())
        QThread::msleep(10);
    return !isImporting();
}

void kavriAppDelegate::didFailLoadCityBusLine(const NetworkRequest& request)
{
    Q_UNUSED(request);
}

void kavriAppDelegate::retryStaticDataDownload(const AreaDetail& city, quint64 download)
{
    // Until the next launch the city would stay without lines and stations. Tried again while
    // the app runs, with the growing pause of the launch's own requests, as long as no later
    // download has replaced this one and the city is still the current one. A replaced download
    // failing late says nothing of the one under way, which counts its own failures.
    if (download != _staticDataDownload)
        return;
    const int pauseMs = LaunchRules::handshakeRetryPauseMs(_staticDataRetries++);
    QPointer<kavriAppDelegate> guard(this);
    QTimer::singleShot(pauseMs, this, [guard, city, download] {
        if (!guard || download != guard->_staticDataDownload || guard->_currentCityCode != city.code)
            return;
        guard->startStaticDataDownload(city);
    });
}

void kavriAppDelegate::didEndStaticDataImport(const AreaDetail& city, quint64 download, int outcome)
{
    // A later download (another city, or this one again) decides for itself; this one must
    // not store its checksum over the one that download's caller has just blanked.
    if (outcome == int(StaticDataImport::Outcome::Complete) && download == _staticDataDownload) {
        CurrenCityDBManager().updateCurrentCityWithCity(city, city.static_data_md5);
        setIsNewDB(true);
    } else if (outcome != int(StaticDataImport::Outcome::Complete)) {
        // A reply that left the city without its lines (an error status, a body that is no
        // document, or one without lines) failed as a lost connection does, and is tried again.
        retryStaticDataDownload(city, download);
    }
    if (CallBackDelegate* listener = finishLoadlineStationDelegate.get())
        listener->callBack();
}

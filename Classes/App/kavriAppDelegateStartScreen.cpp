#include "Classes/App/kavriAppDelegate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QSemaphore>
#include <QUrl>
#include <chrono>

#include "Classes/Data/DB/StartScreenDBManager.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/WorkerThread.h"
#include "Platform/Net/HttpClient.h"

// The start-screen pictures: fetched and stored off the main thread, one job after the other.

namespace {

constexpr double kImageTimeoutSeconds = 20.0;
// Pictures are a few hundred kilobytes; anything much bigger is not one of ours.
constexpr qsizetype kMostImageBytes = 4 * 1024 * 1024;

const QString kDefBg = QStringLiteral("def_bg");
const QString kDefLogo = QStringLiteral("def_logo");
const QString kDefCopyright = QStringLiteral("def_copyright");

// A picture's address comes from the server: only web addresses are fetched.
bool isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// One GET from a worker thread, waiting for the answer the client hands to the main thread.
// Gives up at once when `stopping` is set (the app is going away), or when the answer never
// comes.
std::optional<QByteArray> fetchBlocking(const QUrl& url, const std::shared_ptr<StopSignal>& stopping)
{
    if (stopping->isStopped())
        return std::nullopt;
    HttpRequest request = HttpRequest::get(url);
    request.timeoutSeconds = kImageTimeoutSeconds;
    request.maxBodyBytes = kMostImageBytes;
    struct Answer {
        bool done = false;
        std::optional<QByteArray> body;
    };
    auto answer = std::make_shared<Answer>();
    const HttpClient::RequestId id
        = HttpClient::shared().send(request, [stopping, answer](const HttpResponse& response) {
              stopping->update([&] {
                  answer->done = true;
                  if (!response.failed && response.statusCode == 200)
                      answer->body = response.responseData;
              });
          });
    // A little longer than the client's own time-out, which answers first.
    const auto limit = std::chrono::milliseconds(int(kImageTimeoutSeconds * 1000) + 5000);
    if (stopping->waitFor(limit, [&] { return answer->done; })) {
        std::optional<QByteArray> body;
        stopping->update([&] { body = std::move(answer->body); });
        return body;
    }
    HttpClient::shared().cancel(id);
    return std::nullopt;
}

}  // namespace

void kavriAppDelegate::startScreenWithData(const StartScreen& startScreen, bool isReplace)
{
    // The queue ends (and waits for its jobs) before the delegate goes.
    _startScreenQueue->post([this, startScreen, isReplace] { runStartScreenJob(startScreen, isReplace); });
}

void kavriAppDelegate::waitForStartScreenJobs()
{
    QSemaphore drained;
    _startScreenQueue->post([&drained] { drained.release(); });
    while (!drained.tryAcquire(1, 20))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void kavriAppDelegate::runStartScreenJob(const StartScreen& startScreen, bool isReplace)
{
    const StartScreenDBManager backgrounds = StartScreenDBManager::initWithBG();
    const StartScreenDBManager logos = StartScreenDBManager::initWithLOGO();
    UserDefaults& defaults = UserDefaults::standard();
    if (isReplace) {
        defaults.removeObjectForKey(kDefBg);
        defaults.removeObjectForKey(kDefCopyright);
        backgrounds.deleteAllRecord();
    }
    defaults.setString(kDefCopyright,
                       startScreen.copyright.isEmpty() ? QStringLiteral("     ") : startScreen.copyright);
    if (isReplace) {
        defaults.removeObjectForKey(kDefLogo);
        logos.deleteAllRecord();
    }

    // A picture that could not be fetched stores nothing: no row without a file, and an earlier
    // row or default of the same picture stays as it was.
    auto store
        = [&](const QList<Bg_Logo>& pictures, int type, const QString& defaultKey, const StartScreenDBManager& table) {
              for (Bg_Logo picture : pictures) {
                  QString path = filePathWithLoadBgLogoAndSaveWithUrl(picture.url, picture._id, type);
                  if (path.isEmpty() && !_stopping->isStopped())
                      path = filePathWithLoadBgLogoAndSaveWithUrl(picture.url, picture._id, type);
                  if (_stopping->isStopped())
                      return;
                  if (path.isEmpty())
                      continue;
                  picture.path = path;
                  if (picture.end.isEmpty())
                      defaults.setString(defaultKey, path);
                  else
                      table.saveBglogo(picture, startScreen.copyright);
              }
          };
    store(startScreen.bg, 1, kDefBg, backgrounds);
    store(startScreen.logo, 2, kDefLogo, logos);
    defaults.synchronize();
}

QString kavriAppDelegate::filePathWithLoadBgLogoAndSaveWithUrl(const QString& url, int imgId, int imgType)
{
    const QString name
        = QStringLiteral("%1%2.png").arg(imgType == 1 ? QStringLiteral("bg") : QStringLiteral("logo")).arg(imgId);
    const QString path = AppPaths::documentFile(name);
    const QUrl address(url);
    if (!isFetchable(address))
        return QString();
    const std::optional<QByteArray> bytes = fetchBlocking(address, _stopping);
    if (!bytes)
        return QString();
    const QImage image = QImage::fromData(*bytes);
    if (image.isNull())
        return QString();
    QByteArray png;
    {
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return QString();
    }
    // The same picture fetched again leaves its file as it is: the launch keeps the background
    // as it drew it for as long as the file stays the same.
    QFile stored(path);
    if (stored.open(QIODevice::ReadOnly) && stored.size() == png.size() && stored.readAll() == png)
        return name;
    stored.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return QString();
    return name;
}

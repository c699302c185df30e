// The web view's engine: Qt WebEngine behind the WebPage seam. Built as a module of its own and
// loaded on first use; it links Qt WebEngine and nothing of the UI layer.
//
// What a page may do is kept small: http and https pages only (any other scheme, typed or
// followed, is refused and never handed to another program), no access to local files, no
// bridge between scripts and the app, no new windows, no downloads, nothing stored on disk.

#include <algorithm>

#include <QPointer>
#include <QVariant>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "Platform/UI/detail/WebPage.h"

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Parts of a page (images, scripts, frames) come from the web or from the page itself.
bool isPagePartScheme(const QString& scheme)
{
    return isWebScheme(scheme) || scheme == QLatin1String("data") || scheme == QLatin1String("blob")
        || scheme == QLatin1String("about");
}

class WebOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!isPagePartScheme(info.requestUrl().scheme().toLower()))
            info.block(true);
    }
};

// One profile for every page: in memory only, nothing written to disk.
QWebEngineProfile* sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile();  // no storage name: off the record
        profile->setUrlRequestInterceptor(new WebOnlyInterceptor(profile));
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings* s = profile->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    }
    return profile;
}

class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile* profile, QObject* parent, WebPageClient* client)
        : QWebEnginePage(profile, parent), _client(client)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        const QString scheme = url.scheme().toLower();
        if (isMainFrame ? isWebScheme(scheme) : isPagePartScheme(scheme))
            return true;
        if (isMainFrame)
            _client->webPageNavigationRefused(url);
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    WebPageClient* _client;
};

class EngineWebPage : public WebPage {
public:
    EngineWebPage(QWidget* parent, WebPageClient* client)
    {
        _view = new QWebEngineView(parent);
        _page = new GuardedPage(sharedProfile(), _view, client);
        _view->setPage(_page);
        _view->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(_page, &QWebEnginePage::loadingChanged, _page,
                         [this, client](const QWebEngineLoadingInfo& info) {
                             switch (info.status()) {
                             case QWebEngineLoadingInfo::LoadStartedStatus:
                                 // Each page is laid out at its own size first, then measured.
                                 if (_fit)
                                     _view->setZoomFactor(1.0);
                                 client->webPageLoadStarted();
                                 break;
                             case QWebEngineLoadingInfo::LoadSucceededStatus:
                                 fitToWidth();
                                 client->webPageLoadFinished(true, 0, QString());
                                 break;
                             case QWebEngineLoadingInfo::LoadStoppedStatus:
                                 client->webPageLoadFinished(false, 0, QString());
                                 break;
                             case QWebEngineLoadingInfo::LoadFailedStatus:
                                 client->webPageLoadFinished(false, info.errorCode(), info.errorString());
                                 break;
                             }
                         });
        QObject::connect(_page, &QWebEnginePage::featurePermissionRequested, _page,
                         [page = _page](const QUrl& origin, QWebEnginePage::Feature feature) {
                             page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                         });
    }
    ~EngineWebPage() override { delete _view.data(); }

    QWidget* widget() const override { return _view.data(); }
    QWidget* inputWidget() const override
    {
        if (!_view)
            return nullptr;
        return _view->focusProxy() ? _view->focusProxy() : _view.data();
    }
    void load(const QUrl& url) override { _view->load(url); }
    void goBack() override { _view->back(); }
    void goForward() override { _view->forward(); }
    void reload() override { _view->reload(); }
    void stop() override { _view->stop(); }
    bool canGoBack() const override { return _view && _view->history()->canGoBack(); }
    bool canGoForward() const override { return _view && _view->history()->canGoForward(); }
    QUrl url() const override { return _view ? _view->url() : QUrl(); }
    QString title() const override { return _view ? _view->title() : QString(); }
    // Run in a world of its own: the page's scripts can neither see nor replace what runs here.
    void scrollBy(double dx, double dy) override
    {
        _page->runJavaScript(QStringLiteral("window.scrollBy(%1,%2);").arg(dx).arg(dy),
                             QWebEngineScript::ApplicationWorld);
    }
    QPointF scrollPosition() const override { return _page->scrollPosition(); }
    void setScalesToFit(bool fit) override
    {
        _fit = fit;
        if (!fit)
            _view->setZoomFactor(1.0);
    }
    double zoomFactor() const override { return _view ? _view->zoomFactor() : 1.0; }

private:
    // Measures the page, laid out at its own size, then zooms it out to the widget's width. The
    // answer comes later; by then the page may have gone, or another may be loading.
    void fitToWidth()
    {
        if (!_fit || !_view)
            return;
        QPointer<QWebEngineView> view = _view;
        const QUrl measured = _view->url();
        _page->runJavaScript(QStringLiteral("Math.max(document.documentElement.scrollWidth,"
                                            " document.body ? document.body.scrollWidth : 0)"),
                             QWebEngineScript::ApplicationWorld, [view, measured](const QVariant& width) {
                                 const double content = width.toDouble();
                                 if (!view || view->url() != measured || content <= 0 || view->width() <= 0)
                                     return;
                                 // The engine zooms no further out than a quarter.
                                 view->setZoomFactor(std::clamp(view->width() / content, 0.25, 1.0));
                             });
    }

    bool _fit = false;
    QPointer<QWebEngineView> _view;
    GuardedPage* _page = nullptr;
};

}  // namespace

extern "C" Q_DECL_EXPORT WebPage* appCreateWebPage(QWidget* parent, WebPageClient* client)
{
    return new EngineWebPage(parent, client);
}

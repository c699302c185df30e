/*
 * Puts a browser page, made by a separately loaded engine module, inside a View. The constructor
 * asks a factory, looked up once, for a page and gives it a bridge. The bridge sends the engine's
 * load events to started, finished and refused, and from there to the delegate. Touch handlers
 * turn a finger either into page scrolling or into a synthetic mouse click, depending on whether
 * it moved past kTapSlop. loadRequest screens URLs before the engine sees them and reports a
 * refusal or a missing engine later, through the same delegate failure path. Without a page,
 * queries return empty or default values.
 */
#include "Platform/UI/WebView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "Platform/Core/AppModule.h"
#include "Platform/UI/detail/WebPage.h"

namespace {

WebPageFactory engineFactory()
{
    // A static local, so the module is looked up once per process; later calls reuse the result,
    // null included.
    static const auto factory = reinterpret_cast<WebPageFactory>(AppModule::entry(
        QStringLiteral(APP_WEBENGINE_MODULE_NAME), QStringLiteral(APP_WEBENGINE_MODULE), APP_WEB_PAGE_FACTORY));
    return factory;
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

// Hears the engine on behalf of the view; the engine never holds the view itself.
class WebViewBridge : public WebPageClient {
public:
    explicit WebViewBridge(WebView* view) : _view(view) {}
    void webPageLoadStarted() override
    {
        if (_view)
            _view->started();
    }
    void webPageLoadFinished(bool ok, int code, const QString& text) override
    {
        if (_view)
            _view->finished(ok, code, text);
    }
    void webPageNavigationRefused(const QUrl& url) override
    {
        if (_view)
            _view->refused(url.toString());
    }

private:
    // A QPointer, so engine events that arrive after the view is gone are dropped.
    QPointer<WebView> _view;
};

// _bridge is declared before _page, so it exists before the page is given it as a client.
WebView::WebView(const QRectF& frame) : View(frame), _bridge(std::make_unique<WebViewBridge>(this))
{
    setBackgroundColor(Color::whiteColor());
    if (WebPageFactory factory = engineFactory()) {
        _page.reset(factory(widget(), _bridge.get()));
        if (QWidget* page = _page->widget()) {
            // Sized to the initial frame here; layoutSubviews resizes it afterwards.
            page->setGeometry(0, 0, static_cast<int>(frame.width()), static_cast<int>(frame.height()));
            // Touches come through the window (see the touch handlers below), never straight
            // from the mouse: a drag must scroll, not select.
            page->setAttribute(Qt::WA_TransparentForMouseEvents);
            page->show();
        }
    }
}

WebView::~WebView()
{
    // The page goes first, while the bridge it reports to still exists.
    _page.reset();
}

bool WebView::isEngineAvailable()
{
    return engineFactory() != nullptr;
}

void WebView::layoutSubviews()
{
    if (_page && _page->widget())
        _page->widget()->setGeometry(0, 0, qRound(width()), qRound(height()));
}

void WebView::touchesBegan(const Touch& touch)
{
    _touchStart = touch.locationInView(this);
    _dragging = false;
}

void WebView::touchesMoved(const Touch& touch)
{
    const QPointF now = touch.locationInView(this);
    if (!_dragging) {
        const QPointF moved = now - _touchStart;
        // For example, a move of (5, 6) is 7.8 points, under 8, so it is still a tap; (6, 6) is
        // 8.5 points and starts a drag. Once dragging, every later move scrolls, however small.
        if (std::hypot(moved.x(), moved.y()) < kTapSlop)
            return;
        _dragging = true;
    }
    // The content follows the finger: a drag upwards scrolls down the page.
    const QPointF step = now - touch.previousLocationInView(this);
    // The step is measured from the previous location, not from the start. A finger moving up 10
    // points gives a step y of -10 and scrolls the page by +10.
    if (_page && !step.isNull())
        _page->scrollBy(-step.x(), -step.y());
}

void WebView::touchesEnded(const Touch& touch)
{
    // A release with no drag clicks where the finger lifted.
    if (!_dragging)
        clickPage(touch.locationInView(this));
    _dragging = false;
}

void WebView::touchesCancelled(const Touch&)
{
    _dragging = false;
}

// A press and a release at one point of the page: the page sees a click.
void WebView::clickPage(const QPointF& point)
{
    QWidget* input = _page ? _page->inputWidget() : nullptr;
    if (!input || !_page->widget())
        return;
    // Maps the point from the page widget, placed at (0, 0) in this view, into the engine's input
    // widget.
    const QPointF local = input->mapFrom(_page->widget(), point.toPoint());
    input->setFocus(Qt::MouseFocusReason);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press carries the left button as held and the release carries none, as a real click
        // does.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, local, input->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &event);
    }
}

void WebView::loadRequest(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isWebUrl(url)) {
        // Told after the caller has returned, as a load that fails is.
        QPointer<WebView> self(this);
        // With this as the timer's context, the call is also dropped if the view is destroyed
        // first.
        QTimer::singleShot(0, this, [self, text]() {
            if (self)
                self->refused(text);
        });
        return;
    }
    if (!_page) {
        QPointer<WebView> self(this);
        QTimer::singleShot(0, this, [self, text]() {
            if (self)
                self->fail(WebError::EngineUnavailable, QStringLiteral("no web engine"), text);
        });
        return;
    }
    _page->load(url);
}

void WebView::goBack()
{
    if (_page && _page->canGoBack())
        _page->goBack();
}

void WebView::goForward()
{
    if (_page && _page->canGoForward())
        _page->goForward();
}

void WebView::reload()
{
    if (_page)
        _page->reload();
}

void WebView::stopLoading()
{
    if (_page)
        _page->stop();
}

bool WebView::canGoBack() const
{
    return _page && _page->canGoBack();
}

bool WebView::canGoForward() const
{
    return _page && _page->canGoForward();
}

QString WebView::currentURL() const
{
    return _page ? _page->url().toString() : QString();
}

QPointF WebView::scrollPosition() const
{
    return _page ? _page->scrollPosition() : QPointF();
}

void WebView::setScalesPageToFit(bool fit)
{
    _scalesPageToFit = fit;
    if (_page)
        _page->setScalesToFit(fit);
}

double WebView::pageZoom() const
{
    // Without a page the zoom reads 1, the page's own size.
    return _page ? _page->zoomFactor() : 1.0;
}

QString WebView::title() const
{
    return _page ? _page->title() : QString();
}

void WebView::started()
{
    _loading = true;
    if (WebViewDelegate* d = _delegate.get())
        d->webViewDidStartLoad(this);
}

void WebView::finished(bool ok, int code, const QString& text)
{
    // Cleared before the delegate is told, so isLoading() is false inside its callbacks.
    _loading = false;
    if (ok) {
        if (WebViewDelegate* d = _delegate.get())
            d->webViewDidFinishLoad(this);
        return;
    }
    // An engine failure is reported with the page's current URL.
    fail(code, text, currentURL());
}

void WebView::refused(const QString& url)
{
    fail(WebError::UnsupportedURL, QStringLiteral("unsupported URL"), url);
}

void WebView::fail(int code, const QString& text, const QString& url)
{
    // With no delegate, failures are dropped.
    if (WebViewDelegate* d = _delegate.get())
        d->webViewDidFailLoadWithError(this, WebError{code, text, url});
}

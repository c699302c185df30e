#pragma once

#include <QPointF>
#include <QString>
#include <QUrl>

class QWidget;

// The seam between WebView and the browser engine, which lives in a library of its own that is
// loaded the first time a web view is made (so a run that shows no web page never loads it).
// Only pure interfaces cross it: the engine library links nothing of the UI layer.

// What the engine tells its web view.
class WebPageClient {
public:
    virtual void webPageLoadStarted() = 0;
    // Main-frame loads only. ok false: `errorCode` and `errorText` say why (0 and "" when the
    // load was stopped).
    virtual void webPageLoadFinished(bool ok, int errorCode, const QString& errorText) = 0;
    // The page tried to go to a URL of a scheme the view does not open; nothing was opened.
    virtual void webPageNavigationRefused(const QUrl& url) = 0;

protected:
    ~WebPageClient() = default;
};

// One page of the engine, with its history. Main thread only.
class WebPage {
public:
    virtual ~WebPage() = default;
    // The widget that shows the page and takes mouse and key events.
    virtual QWidget* widget() const = 0;
    virtual QWidget* inputWidget() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Scrolls the page's own window by (dx, dy) CSS pixels, as the page's script would; the page
    // hears nothing of it beyond its scroll event.
    virtual void scrollBy(double dx, double dy) = 0;
    // Where the page is scrolled to (CSS pixels from the top left).
    virtual QPointF scrollPosition() const = 0;
    // With `fit`, every page that has loaded is zoomed out until its width fits the widget
    // (never zoomed in); without, pages show at their own size.
    virtual void setScalesToFit(bool fit) = 0;
    // 1 at the page's own size.
    virtual double zoomFactor() const = 0;
};

// The engine library's one entry point, looked up by this name.
#define APP_WEB_PAGE_FACTORY "appCreateWebPage"
using WebPageFactory = WebPage* (*)(QWidget* parent, WebPageClient* client);

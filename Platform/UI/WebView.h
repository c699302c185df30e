#pragma once

#include <QString>
#include <memory>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/View.h"
#include "Platform/UI/WebViewDelegate.h"

class WebPage;
class WebViewBridge;

// A web page with its history (the in-app page of the More menu). Pages come only over http
// and https: any other URL, typed or followed from a page, is refused (the delegate hears of a
// failure with WebError::UnsupportedURL) and never handed to another program. Pages cannot
// read local files, reach the app through scripts, open windows or store anything on disk.
//
// The browser engine is loaded the first time a web view is made; until a page has loaded the
// view shows white. A tap reaches the page as a click (links, fields; typing then goes to the
// page); a drag scrolls the page and selects nothing.
class WebView : public View {
    Q_OBJECT
public:
    explicit WebView(const QRectF& frame = QRectF());
    ~WebView() override;

    // Whether the browser engine can be loaded here (loads it).
    static bool isEngineAvailable();

    // Starts loading the URL (text as typed or given by a server).
    void loadRequest(const QString& url);
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const { return _loading; }
    // The page shown (or being loaded) and its title.
    QString currentURL() const;
    QString title() const;
    // How far the page is scrolled, in the page's own pixels (0, 0 at the top).
    QPointF scrollPosition() const;
    // Pages wider than the view are shown zoomed out to its width once they have loaded.
    bool scalesPageToFit() const { return _scalesPageToFit; }
    void setScalesPageToFit(bool fit);
    // How the page is zoomed: 1 at its own size.
    double pageZoom() const;

    WebViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(WebViewDelegate* delegate) { _delegate = delegate; }

    void layoutSubviews() override;

    // Moves of less than this many points are still a tap.
    static constexpr double kTapSlop = 8.0;

protected:
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

private:
    friend class WebViewBridge;
    void started();
    void finished(bool ok, int code, const QString& text);
    void refused(const QString& url);
    void fail(int code, const QString& text, const QString& url);
    void clickPage(const QPointF& point);

    QPointF _touchStart;
    bool _dragging = false;

    std::unique_ptr<WebViewBridge> _bridge;
    std::unique_ptr<WebPage> _page;
    DelegateRef<WebViewDelegate> _delegate;
    bool _loading = false;
    bool _scalesPageToFit = false;
};

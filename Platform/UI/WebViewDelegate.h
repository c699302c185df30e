#pragma once

#include <QString>

class WebView;

// Why a page did not load.
struct WebError {
    // A URL of a scheme other than http and https: refused, nothing loaded or opened.
    static constexpr int UnsupportedURL = -1002;
    // The browser engine could not be loaded on this machine.
    static constexpr int EngineUnavailable = -1;

    int code = 0;  // UnsupportedURL, EngineUnavailable, or the engine's own (network) error code
    QString description;
    QString url;
};

// Optional callbacks of a web view (main-frame loads only).
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView*) {}
    virtual void webViewDidFinishLoad(WebView*) {}
    virtual void webViewDidFailLoadWithError(WebView*, const WebError&) {}
};

/*
 * Declares the web page controller. The URL and title are fixed at construction. The web view and
 * toolbar buttons are created in viewDidLoad and held through QPointer, so their getters return
 * null once those views are destroyed.
 */
#pragma once

#include <QPointer>
#include <QString>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/WebView.h"
#include "Platform/UI/WebViewDelegate.h"


// An in-app web page with a toolbar: back, forward (each enabled only while the page has
// history that way) and reload. Only http and https pages load (WebView).
class WebViewController : public BaseTitleClickableViewController, public WebViewDelegate {
    Q_OBJECT
public:
    // Used for both the web view's height and the toolbar's frame, so the page ends exactly where
    // the toolbar begins.
    static constexpr double kToolBarHeight = 44;

    WebViewController(const QString& strUrl, const QString& title);
    // Returns a new heap object that the caller takes ownership of.
    static WebViewController* initWithStrUrl(const QString& strUrl, const QString& title)
    {
        return new WebViewController(strUrl, title);
    }

    QString strUrl() const { return _strUrl; }
    QString menuTitle() const { return _menuTitle; }
    WebView* webView() const { return _webView; }
    Button* buttonGoBack() const { return _buttonGoBack; }
    Button* buttonGoForward() const { return _buttonGoForward; }

    void backButtonTouchUp();
    void forwardButtonTouchUp();
    void reloadButtonTouchUp();

    void webViewDidStartLoad(WebView* webView) override;
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoadWithError(WebView* webView, const WebError& error) override;

protected:
    void viewDidLoad() override;

private:
    void initToolBar();
    void loadWebPageWithString(const QString& url);
    void toggleBackForwardButtons();

    QString _strUrl;
    QString _menuTitle;
    QPointer<WebView> _webView;
    QPointer<View> _toolBar;
    QPointer<Button> _buttonGoBack;
    QPointer<Button> _buttonGoForward;
};

/*
 * Hosts a web page under a title, with a toolbar at the bottom. viewDidLoad sizes the web view to
 * leave room for the toolbar, starts the load and then builds the toolbar. Each button action and
 * each load start and finish re-reads the web view's history to enable or disable back and
 * forward. An activity indicator, when one exists, runs from the start of a load until it finishes
 * or fails.
 */
#include "Classes/Services/WebViewController.h"

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/WebView.h"

WebViewController::WebViewController(const QString& strUrl, const QString& title) : _strUrl(strUrl), _menuTitle(title)
{
}

void WebViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    initRightUIBarButtonItemWithButton(nullptr, false);
    setTitleViewWithTitleTextWithoutIcon(_menuTitle);
    // The page reaches down to the toolbar (the view already starts below the navigation bar).
    _webView = new WebView(QRectF(0, 0, view()->width(), view()->height() - kToolBarHeight));
    _webView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    _webView->setDelegate(this);
    _webView->setScalesPageToFit(true);
    view()->addSubview(_webView);
    // The load starts before the toolbar exists, so an early load callback finds null buttons,
    // which toggleBackForwardButtons skips.
    loadWebPageWithString(_strUrl);
    initToolBar();
}

void WebViewController::loadWebPageWithString(const QString& url)
{
    _webView->loadRequest(url);
}

void WebViewController::initToolBar()
{
    // The toolbar fills the bottom 44 points, and its flexible top margin keeps it there when the
    // view resizes.
    _toolBar = new View(QRectF(0, view()->height() - kToolBarHeight, view()->width(), kToolBarHeight));
    _toolBar->setBackgroundColor(Color::rgb(247, 247, 247));
    _toolBar->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    auto* line = new View(QRectF(0, 0, view()->width(), 0.5));
    line->setBackgroundColor(Color::rgb(200, 200, 200));
    line->setAutoresizingMask(AutoresizingFlexibleWidth);
    _toolBar->addSubview(line);

    // From the left: back, 30 points, forward; reload at the right edge.
    constexpr double kItem = 30;
    constexpr double kMargin = 12;
    auto makeItem = [this](double x, const char* image, void (WebViewController::*action)()) {
        // Buttons are centred vertically: (44 - 30) / 2 = 7.
        auto* button = new Button(QRectF(x, (kToolBarHeight - kItem) / 2, kItem, kItem));
        button->setImage(Image::named(QString::fromLatin1(image)));
        button->addTarget(this, action, ControlEventTouchUpInside);
        _toolBar->addSubview(button);
        return button;
    };
    _buttonGoBack = makeItem(kMargin, "back_icon.png", &WebViewController::backButtonTouchUp);
    // The forward button starts at 12 + 30 + 30 = 72.
    _buttonGoForward = makeItem(kMargin + kItem + 30, "forward_icon.png", &WebViewController::forwardButtonTouchUp);
    // Reload starts at width - 42, e.g. 278 in a 320-point view; its flexible left margin keeps it
    // at the right edge.
    Button* reload
        = makeItem(view()->width() - kMargin - kItem, "reload_icon.png", &WebViewController::reloadButtonTouchUp);
    reload->setAutoresizingMask(AutoresizingFlexibleLeftMargin);
    view()->addSubview(_toolBar);
    // Sets the starting enabled state from the web view's history.
    toggleBackForwardButtons();
}

void WebViewController::backButtonTouchUp()
{
    _webView->goBack();
    // The state is read again on the load callbacks that follow.
    toggleBackForwardButtons();
}

void WebViewController::forwardButtonTouchUp()
{
    _webView->goForward();
    toggleBackForwardButtons();
}

void WebViewController::reloadButtonTouchUp()
{
    _webView->reload();
    toggleBackForwardButtons();
}

void WebViewController::toggleBackForwardButtons()
{
    // The buttons are QPointers, so a destroyed button reads as null and is skipped.
    auto set = [](Button* button, bool enabled) {
        if (!button)
            return;
        button->setEnabled(enabled);
    };
    set(_buttonGoBack, _webView && _webView->canGoBack());
    set(_buttonGoForward, _webView && _webView->canGoForward());
}

void WebViewController::webViewDidStartLoad(WebView*)
{
    toggleBackForwardButtons();
    if (activityIndicator)
        activityIndicator->startAnimating();
}

void WebViewController::webViewDidFinishLoad(WebView*)
{
    toggleBackForwardButtons();
    if (activityIndicator)
        activityIndicator->stopAnimating();
}

void WebViewController::webViewDidFailLoadWithError(WebView*, const WebError&)
{
    // A failed load leaves the buttons as they were last set.
    if (activityIndicator)
        activityIndicator->stopAnimating();
}

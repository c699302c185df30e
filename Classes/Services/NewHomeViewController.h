#pragma once

#include <QList>
#include <QPointer>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Data/Model/HomeCell.h"
#include "Classes/Data/Model/Poi.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/WebView.h"

class GestureRecognizer;
class ImageView;

// A start screen of tiles: line search, station map and journey search on one page, a
// favourites button and a bar naming the nearest station within 2 km. A city record with a web
// address ("wap") shows that page instead, with a small browser bar. After a launch by another
// app, a back button returns to it once. It listens to the application delegate's position and
// city changes, and to nothing of them. It is the delegate of its pages and of its web page too,
// and nothing they report changes what it shows.
class NewHomeViewController : public BaseTitleClickableViewController,
                              public CallBackDelegate,
                              public ScrollViewDelegate,
                              public WebViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBottomViewTag = 80000;
    static constexpr int kTelAlertTag = 110392;

    NewHomeViewController();
    ~NewHomeViewController() override;

    const QList<QList<HomeCell>>& arrayCell() const { return _arrayCell; }
    int numberOfHomeCellPages() const { return static_cast<int>(_arrayCell.size()); }
    ScrollView* scrollView() const { return _scrollView; }
    View* bottomView() const { return _bottomView; }
    Label* labelNearby() const { return _labelNearby; }
    WebView* webView() const { return _webView; }
    bool isShowingWebPage() const { return _webView && _webView->superview(); }

    void refreshUI();
    void callBackOnGetNearbyStation(const Poi& nearby);
    void onTapEvent(GestureRecognizer* recognizer);
    void back2LauncherApp();
    void setBackBtn();

    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // The application delegate's listener calls: the screen shows nothing of them.
    void callBackLocation() override {}
    void callbackWithUpdateCurrentCity() override {}
    void callBackWithGeoCityName(const QString&) override {}

protected:
    // The pages of tiles: one page with the three built-in ones.
    virtual QList<QList<HomeCell>> initData() const;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The app that opened this one through the URL scheme, and forgetting it.
    virtual QString callerScheme() const;
    virtual void clearCaller();

private:
    void initBtns();
    void initLocationLayout();
    void initScrollView();
    void initScorllSubViewWithArray(const QList<HomeCell>& cells, int page);
    void initCell(const HomeCell& cell, View* backView, int page, int index);
    void showPicture(ImageView* imageView, const HomeCell& cell);
    void getNearestStation();
    void setNavigationBarItem();
    void listenToTheDelegate();
    void showWebView(const QString& address);
    void removeWebView();
    void showTelAlert(const QString& number);
    void push(ViewController* screen);

    QList<QList<HomeCell>> _arrayCell;
    QPointer<ScrollView> _scrollView;
    QPointer<View> _bottomView;
    QPointer<Label> _labelNearby;
    QPointer<View> _cityView;
    QPointer<WebView> _webView;
    QPointer<View> _backGround;
    QString _goHomeURL;
    QString _telNum;
    QString _currentCityName;
    quint64 _nearbyRequest = 0;
};

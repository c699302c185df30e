#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "Classes/App/BarButtonKind.h"
#include "Classes/Data/LineReplyReader.h"
#include "Classes/Data/Model/AreaDetail.h"
#include "Classes/Data/NetworkUtils.h"
#include "Classes/Widget/AlertRecorder.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ViewController.h"

class ActivityIndicator;
class BarButtonItem;
class Button;

// The base of every screen of the app: the grey background, the blue navigation bar with a
// back button that pops, a copy of the current city's record, bar buttons by kind number, the
// loading box, the alerts the screen shows, and the one request to the city's real-time server.
//
// A screen in short:
//
//   class LineScreen : public BaseTitleClickableViewController {
//   protected:
//       void viewDidLoad() override {
//           BaseTitleClickableViewController::viewDidLoad();     // always call the base first
//           setTitleViewWithTitleTextWithoutIcon(QStringLiteral("1路"));
//           setUpBarButtonWithType(BarButtonKindRefresh, &LineScreen::refresh);
//           setUpLoadingViewWithText();                          // the box, once
//           refresh();
//       }
//       void viewWillAppear(bool animated) override {
//           BaseTitleClickableViewController::viewWillAppear(animated);  // bar colour, back button
//       }
//   private:
//       void refresh() {      // without a city nothing is sent and netWorkRequestFail runs
//           const QString base = _currentAreaDetail ? _currentAreaDetail->api.url : QString();
//           startNetWorkWithUrl(QUrl(base + "latestio.json?lid=1"), &LineScreen::netWorkFinish);
//       }
//       void netWorkFinish(const NetworkRequest& request) {
//           const auto reply = checkedReply(request);  // also closes the loading box
//           if (!reply)
//               return;
//           const QJsonObject payload = ReplyCheck::payloadOf(*reply);   // ReplyCheck.h
//           ...
//       }
//   };
//
// Alerts: show them with DialogUtils and this screen as delegate; they are recorded here and
// put away, without a word to the screen, when the screen is destroyed. Tags 99 and 99999 make
// any button of the alert pop the screen (only while it is the top of its stack); 101 (the
// off-station alert) and others do nothing here. Heirs that override
// alertViewClickedButtonAtIndex call the base's for the popping.
//
// Leaving (taken off its navigation stack: the back button, Escape, a tag-99 alert's button)
// cancels the pending request, and from then on the screen sends none: its timers and the
// background keep-alive may still tick while it slides out, and an answer then could only open a
// dialog over the screen below. A screen covered by one pushed over it is not leaving: it comes
// back and asks again. Teardown (the destructor) cancels the pending request as well: no reply
// reaches a screen that is gone.
class BaseViewController : public ViewController, public AlertViewDelegate, public AlertRecorder {
    Q_OBJECT
public:
    static constexpr int kLoadingViewTag = 11111;
    static constexpr int kCollectButtonTag = 2323424;
    static constexpr int kPopAlertTag = 99;
    static constexpr int kPopAlertTagLong = 99999;
    static constexpr int kOffStationAlertTag = 101;
    // The bar colour of every screen.
    static constexpr const char* kBarTintHex = "#42b7ea";

    // Reads the current city's record (setUpCurrentCity).
    BaseViewController();
    ~BaseViewController() override;

    // ---- the current city
    // Keeps a fresh copy of the current city's record, none when there is no current city. Runs
    // when the screen is made and again when its view loads; a screen made before a city switch
    // keeps the old city until then.
    void setUpCurrentCity();
    const std::optional<AreaDetail>& currentAreaDetail() const { return _currentAreaDetail; }

    // ---- navigation bar
    using BarAction = std::function<void()>;
    // The button of a kind (BarButtonKind) on its side of the bar, calling `Action` when tapped.
    // Without an action the bar item of that side is removed instead. Kind 14 gives an empty
    // right button here; its two buttons come with the three-argument form.
    void setUpBarButtonWithType(int type, const BarAction& Action);
    template <class T>
    void setUpBarButtonWithType(int type, void (T::*Action)())
    {
        setUpBarButtonWithType(type, bindAction(Action));
    }
    // Kind 14 with both actions: settings (rightmost, `leftAction`) and the favourite button
    // (tag 2323424, `rightAction`). Any other kind, or a missing action, does nothing.
    void setUpBarButtonWithType(int type, const BarAction& leftAction, const BarAction& rightAction);
    template <class T>
    void setUpBarButtonWithType(int type, void (T::*leftAction)(), void (T::*rightAction)())
    {
        setUpBarButtonWithType(type, bindAction(leftAction), bindAction(rightAction));
    }
    // Shows the favourite button of kind 14 as chosen (a favourite) or not.
    void changeCollectImg(bool selected);
    // The right bar items become `item` (may be null) and, when SetUpLoadingView is false, a
    // 20 x 20 activity indicator left of it, kept as `activityIndicator` (hidden while stopped).
    void initRightUIBarButtonItemWithButton(BarButtonItem* item, bool SetUpLoadingView);
    // The left bar item: the back button (kind 2, vctrlBack), the system one hidden. Called on
    // every appearance; override to show another or none.
    virtual void selfNavigationBackItem();
    // Pops this screen, animated.
    virtual void vctrlBack();

    // ---- the request to the city server
    // GET `url` with the header "Authorization: Basic <credential>", the credential deciphered
    // from the kept city record. A new request cancels the pending one (which then reports
    // nothing). The finish action gets every complete reply (judge it with
    // baseNetWorkFinishSuccess); a failed exchange goes to netWorkRequestFail. Without a city
    // record or a credential that deciphers to a text fit for a header (no CR, LF or NUL),
    // nothing is sent and netWorkRequestFail runs soon after, as for a request that failed.
    // A screen that is leaving sends nothing, and hears of nothing.
    void startNetWorkWithUrl(const QUrl& url, const NetworkUtils::Action& finishAction);
    template <class T>
    void startNetWorkWithUrl(const QUrl& url, void (T::*finishAction)(const NetworkRequest&))
    {
        startNetWorkWithUrl(url, NetworkUtils::action(static_cast<T*>(this), finishAction));
    }
    // A refresh tick: the base request for `url`, unless a question of this screen is still on
    // its way. The tick never cancels it, whoever asked it: a question the rider asked (a pick, a
    // switch, the screen's first question) is the screen's newest, and only the rider's next
    // question replaces it; an earlier tick's asks what the screen shows now, and is waited for
    // up to its time-out. On a network slower than the tick, each tick would otherwise cancel the
    // answer before it, and the rider's pick would never land.
    template <class T>
    void refreshWithUrl(const QUrl& url, void (T::*finishAction)(const NetworkRequest&))
    {
        if (!isRequestOut())
            startNetWorkWithUrl(url, finishAction);
    }
    // The failure of the base request: closes the loading box.
    virtual void netWorkRequestFail(const NetworkRequest& request);

    // The reply check: closes the loading box, then true exactly when the body is a JSON object
    // whose "success" is not 0 (ReplyCheck). The flag and the text are not used; nothing is shown.
    bool baseNetWorkFinishSuccess(const NetworkRequest& request);
    bool baseNetWorkFinishSuccess(const NetworkRequest& request, bool isAlert);
    bool baseNetWorkFinishSuccessIsAlertMessgae(const NetworkRequest& request, bool isAlert, const QString& messgae);
    // The same check for a screen that reads the reply next: the body parsed once, and the reply
    // object only when it passed.
    std::optional<QJsonObject> checkedReply(const NetworkRequest& request);
    // The same for a line screen's reply (ReplyCheck::lineReplyObject).
    std::optional<LineReplyReader::Reply> checkedLineReply(const NetworkRequest& request);

    // ---- the loading box (tag 11111): a dark square with a spinner and a text over the view,
    // taking the touches meant for the screen. Only one at a time; a null text shows the
    // localised "Loading". The spinner is `activityIndicator` and is not started here.
    void setUpLoadingViewWithText(const QString& text = QString());
    void stopLoadingView();

    // ---- alerts
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    // Keeps an alert to put away at teardown (DialogUtils calls it).
    void recordAlert(AlertView* alert) override;

    // Every screen stays in portrait.
    virtual bool shouldAutorotate() const { return false; }
    // The side drawer these would set up does not exist in this app: they do nothing.
    void setUpPPRevealSide() {}
    void cancelPPRevealSide() {}

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    template <class T>
    BarAction bindAction(void (T::*action)())
    {
        if (!action)
            return {};
        QPointer<T> guard(static_cast<T*>(this));
        return [guard, action]() {
            if (guard)
                (guard.data()->*action)();
        };
    }

    // Taken off its navigation stack (set before an heir's viewWillDisappear runs on): what the
    // screen still has out or queued of its own goes now.
    bool isLeaving() const { return _leaving; }

    std::optional<AreaDetail> _currentAreaDetail;
    std::unique_ptr<NetworkUtils> baseNetworkUtils;
    QPointer<ActivityIndicator> activityIndicator;
    QList<QPointer<AlertView>> mBaseAlertView;

private:
    Button* makeBarButton(const QRectF& frame, const QString& normal, const QString& pressed, const BarAction& action);
    void failQuietly(const QUrl& url);
    // Cancels the pending request, and a quiet failure still on its way.
    void cancelPendingRequest();
    // This screen, or the screen it is part of, is no longer on the navigation stack it was in.
    bool isOffItsStack() const;
    // The base request was sent and has neither answered, failed nor been cancelled.
    bool isRequestOut() const;

    quint64 _requestNumber = 0;
    bool _leaving = false;
};
